#pragma once
// One "generation" of saved progress, as the writer child saves it every frame: every key's
// value follows from the generation number, so a reader can tell whether a store holds one
// whole generation, and which.

#include <string>

#include "engine/prefs/Preferences.h"

namespace zxreliability {

inline constexpr int kCounterKeys = 6;

inline std::string CounterKey(int index) { return "QB_counter" + std::to_string(index); }

// A text whose length changes with the generation, so that a cut-off write shows.
inline std::string Padding(int generation) {
  return std::string(static_cast<std::size_t>(200 + generation % 300), 'a' + generation % 26);
}

inline void WriteGeneration(eng::Preferences& store, int generation) {
  store.SetInt("generation", generation);
  for (int index = 0; index < kCounterKeys; ++index) {
    store.SetInt(CounterKey(index), generation * 10 + index);
  }
  store.SetString("QB_mymotos", "0, " + std::to_string(generation));
  store.SetString("QB_padding", Padding(generation));
  // A key that comes and goes: deletes must be as atomic as writes.
  if (generation % 2 == 1) {
    store.SetInt("QB_odd", generation);
  } else {
    store.DeleteKey("QB_odd");
  }
}

// Empty when `store` holds exactly generation `generation` (0: nothing saved yet), else
// what is wrong.
inline std::string CheckGeneration(const eng::Preferences& store, int& generation) {
  generation = store.GetInt("generation");
  if (generation == 0) {
    return store.All().empty() ? "" : "keys without a generation";
  }
  eng::Preferences expected;
  WriteGeneration(expected, generation);
  if (store.All() == expected.All()) return "";
  std::string problem = "not one whole generation " + std::to_string(generation) + ":";
  for (const auto& [key, value] : expected.All()) {
    auto it = store.All().find(key);
    if (it == store.All().end()) {
      problem += " lost " + key + ";";
    } else if (it->second != value) {
      problem += " " + key + " from another generation;";
    }
  }
  if (store.All().size() != expected.All().size()) problem += " unexpected keys;";
  return problem;
}

}  // namespace zxreliability
