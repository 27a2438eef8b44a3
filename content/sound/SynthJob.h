#pragma once
// A sound made in steps, so that it can be made a slice at a time (a share of one frame) or
// whole, with the same samples either way: both run the same steps in the same order.
//
// A step is a loop of `count` iterations that may stop after any of them and go on later:
// `run(from, to)` does iterations [from, to), and is called with ranges that follow each
// other from 0 to `count`. An iteration's `weight` is its work, so that a slice of a given
// work takes about the same time whatever it holds. Work is counted in nanoseconds of a
// desktop, about (measured): a sample of a tone four, of a chord's voice three and a half, of
// a filter over noise five to twenty, of a pass that adds two buffers less than one.
//
// The job keeps each step's callable, at one address, for its life: a `mutable` lambda may
// keep its own state (a filter, a noise) from one range to the next. A step is called through
// a plain function pointer, not a std::function: the browser downloads every kind of step.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "content/sound/Synth.h"

namespace content::synth {

class Job {
 public:
  Job() = default;
  ~Job() { Release(); }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // `run(from, to)` does iterations [from, to) of a step of `count`.
  template <class Run>
  void Add(std::size_t count, double weight, Run run) {
    Run& kept = Keep<Run>(std::move(run));
    steps_.push_back(Step{count, weight, &Call<Run>, &kept});
  }
  // A step done in one go: `run()` is one iteration of `weight`.
  template <class Run>
  void AddWhole(double weight, Run run) {
    Add(1, weight, [run = std::move(run)](std::size_t, std::size_t) mutable { run(); });
  }
  // A buffer of `size` silent samples for the steps to write, made silent by a step of its
  // own (so that even that is spread over slices). Kept, at the same address, for the job's
  // life.
  Samples& AddBuffer(std::size_t size);
  // The size a buffer of the job has once its step has run (0 for one it does not hold).
  std::size_t SizeOf(const Samples& buffer) const;
  // Keeps state that several steps share (a filter, a running sum) for the job's life.
  template <class T, class... Args>
  T& Keep(Args&&... args) {
    kept_.reserve(kept_.size() + 1);  // so that what is made below is always kept
    T* state = new T(std::forward<Args>(args)...);
    kept_.push_back(Kept{state, &Delete<T>});
    return *state;
  }

  // Does the next iterations, as many as `budget` work allows and one at least (so one
  // heavier than the budget is done alone). True once every step is done.
  bool Slice(double budget);
  // Does what is left.
  void Finish();
  bool Done() const { return step_ == steps_.size(); }
  // The work of the whole job, and of what is done so far.
  double Work() const;
  double WorkDone() const { return workDone_; }

  // The buffer that holds the sound once the job is done (one of the job's buffers). The last
  // call in making a job: it adds the steps that let go of the other buffers.
  void SetResult(Samples& buffer);
  // The sound, once the job is done; the job gives it up, and what its steps held.
  Samples TakeResult();

 private:
  // What the job keeps, with the one function that knows its type: no vtable, no type
  // information, for each of the many kinds of step.
  struct Kept {
    void* state;
    void (*remove)(void* state);
  };
  template <class T>
  static void Delete(void* state) {
    delete static_cast<T*>(state);
  }
  template <class Run>
  static void Call(void* run, std::size_t from, std::size_t to) {
    (*static_cast<Run*>(run))(from, to);
  }
  struct Step {
    std::size_t count;
    double weight;
    void (*call)(void* run, std::size_t from, std::size_t to);
    void* run;
  };
  void SkipFinishedSteps();
  void Release();

  std::vector<Step> steps_;
  std::size_t step_ = 0;  // the step under way
  std::size_t done_ = 0;  // its iterations done
  double workDone_ = 0.0;
  struct Buffer {
    Samples* samples;  // kept
    std::size_t size;
  };
  std::vector<Buffer> buffers_;
  std::vector<Kept> kept_;
  Samples* result_ = nullptr;
};

// The buffer passes and notes of Synth.h as steps of a job, over buffers of the job
// (AddBuffer): the same samples as the functions of the same names.

// The work of a sample of a tone whose frequency costs nothing (a steady one).
inline constexpr double kToneWork = 4.0;

// AddTone, written a run of samples at a time. `weight` is the work of a sample: more than
// kToneWork for a frequency that costs a function a sample (a glide's power).
template <class Envelope, class Frequency>
void AddTone(Job& job, Samples& out, int rate, double start, double seconds, const Wavetable& table,
             float gain, Envelope envelope, Frequency hz, bool wrap = false,
             double weight = kToneWork) {
  ToneWriter<Envelope, Frequency> tone(rate, start, seconds, table, gain, envelope, hz, wrap);
  const std::size_t count = tone.Count();
  job.Add(count, weight,
          [&out, tone](std::size_t from, std::size_t to) mutable { tone.Write(out, from, to); });
}
// Mix, a run of `source`'s samples at a time; `source` is a buffer of the job.
void AddMix(Job& job, Samples& out, const Samples& source, std::size_t start, float gain,
            bool wrap);
// `samples` = the sum of `buses`, sample by sample, in their order.
void AddSum(Job& job, Samples& samples, std::vector<const Samples*> buses);
// FilterLoop: `step` keeps its own state, and must be copyable.
template <class Step>
void AddFilterLoop(Job& job, Samples& samples, Step step, std::size_t warm, double weight);
void AddEchoLoop(Job& job, Samples& samples, std::size_t delay, float feedback);
void AddFadeEdges(Job& job, Samples& samples, int rate, double fadeIn, double fadeOut);
void AddRemoveMean(Job& job, Samples& samples);
void AddScaleToPeak(Job& job, Samples& samples, float peak);

template <class Step>
void AddFilterLoop(Job& job, Samples& samples, Step step, std::size_t warm, double weight) {
  Step& filter = job.Keep<Step>(std::move(step));
  const std::size_t n = job.SizeOf(samples);
  const std::size_t first = n - std::min(warm, n);
  job.Add(n - first, weight, [&samples, &filter, first](std::size_t from, std::size_t to) {
    for (std::size_t i = first + from; i < first + to; ++i) filter(samples[i]);
  });
  job.Add(n, weight, [&samples, &filter](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) samples[i] = filter(samples[i]);
  });
}

}  // namespace content::synth
