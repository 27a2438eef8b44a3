#pragma once
// One reset for every outside-service stand-in. ResetStandIns() puts each back to the state a
// new process finds it in: nothing recorded, every setting at its default, no listener, no
// ad network installed, no engine attached to the overlay; and it drops the main-thread
// tasks still waiting, the stand-ins' answers among them. The services tests and the
// fuzzer start from it, and a game session ends with it, so that the next session in the
// same process begins where a new program would.
//
// The reset names no stand-in: each one that keeps process-wide state enrols its own reset
// beside that state, with a StandInReset object of its source file. So a program links
// only the stand-ins it uses (the browser's has no ad network), and the reset still reaches
// every one that could have been touched.
//
// The engine's own process-wide state (object ids, the log, the application's settings,
// the start-up hooks) belongs to the process, not to a stand-in, and is left as it is.

namespace plat {

void ResetStandIns();

// Enrols `reset` in ResetStandIns. Made at static initialisation, one per stand-in:
//   const StandInReset kReset{&CloudBackend::ResetForTests};
class StandInReset {
 public:
  explicit StandInReset(void (*reset)());
  StandInReset(const StandInReset&) = delete;
  StandInReset& operator=(const StandInReset&) = delete;

 private:
  friend void ResetStandIns();
  void (*reset_)();
  const StandInReset* next_;
};

}  // namespace plat
