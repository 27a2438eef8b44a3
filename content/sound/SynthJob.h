#pragma once
// A sound made in steps, so that it can be made a slice at a time (a share of one frame) or
// whole, with the same samples either way: both run the same steps in the same order.
//
// A step is a loop of `count` iterations that may stop after any of them and go on later:
// `run(from, to)` does iterations [from, to), and is called with ranges that follow each
// other from 0 to `count`. An iteration's `weight` is its work, so that a slice of a given
// work takes about the same time whatever it holds. Work is counted in samples of one voice
// of a tone (about a nanosecond each on a desktop): a chord of six voices weighs six a
// sample, a filter over noise five to fifteen, a pass that adds two buffers less than one.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "content/sound/Synth.h"

namespace content::synth {

class Job {
 public:
  using Run = std::function<void(std::size_t from, std::size_t to)>;

  Job() = default;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  void Add(std::size_t count, double weight, Run run);
  // A step done in one go: `run()` is one iteration of `weight`.
  void AddWhole(double weight, std::function<void()> run);
  // A buffer of `size` silent samples for the steps to write, made silent by a step of its
  // own (so that even that is spread over slices). Kept, at the same address, for the job's
  // life.
  Samples& AddBuffer(std::size_t size);
  // The size a buffer of the job has once its step has run (0 for one it does not hold).
  std::size_t SizeOf(const Samples& buffer) const;
  // Keeps state that several steps share (a filter, a running sum) for the job's life.
  template <class T, class... Args>
  T& Keep(Args&&... args) {
    auto kept = std::make_shared<T>(std::forward<Args>(args)...);
    T& state = *kept;
    kept_.push_back(std::move(kept));
    return state;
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

  // The buffer that holds the sound once the job is done (one of the job's buffers).
  void SetResult(Samples& buffer) { result_ = &buffer; }
  // The sound, once the job is done; the job gives it up.
  Samples TakeResult();

 private:
  struct Step {
    std::size_t count;
    double weight;
    Run run;
  };
  void SkipFinishedSteps();

  std::vector<Step> steps_;
  std::size_t step_ = 0;  // the step under way
  std::size_t done_ = 0;  // its iterations done
  double workDone_ = 0.0;
  struct Buffer {
    std::unique_ptr<Samples> samples;
    std::size_t size;
  };
  std::vector<Buffer> buffers_;
  std::vector<std::shared_ptr<void>> kept_;
  Samples* result_ = nullptr;
};

// The buffer passes of Synth.h as steps of a job, over buffers of the job (AddBuffer).

// `samples` = the sum of `buses`, sample by sample, in their order.
void AddSum(Job& job, Samples& samples, std::vector<const Samples*> buses);
// FilterLoop: `step` keeps its own state, and must be copyable.
template <class Step>
void AddFilterLoop(Job& job, Samples& samples, Step step, std::size_t warm, double weight);
void AddEchoLoop(Job& job, Samples& samples, std::size_t delay, float feedback);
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
