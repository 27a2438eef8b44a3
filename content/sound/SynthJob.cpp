/*
 * Runs synthesis as a queue of weighted steps that can stop between any two iterations. The Add
 * functions only plan: they register lambdas over a range [from, to), which Slice later calls in
 * order, so sizes come from SizeOf while the buffers are still empty. Whatever must survive from
 * one slice to the next lives in the job or in a lambda's own state. TakeResult ends the job by
 * moving the result out and dropping the rest.
 */
#include "content/sound/SynthJob.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content::synth {

// The returned buffer stays empty until its step has run, so the planned size is recorded beside
// it. Steps that use the buffer must be added after this call; growing within the reserved
// capacity never moves the samples.
Samples& Job::AddBuffer(std::size_t size) {
  Samples& buffer = Keep<Samples>();
  buffer.reserve(size);  // only reserved: the pages are touched by the step that fills them
  buffers_.push_back(Buffer{&buffer, size});
  // Making silence costs mostly the first touch of the pages.
  Add(size, 2.5, [&buffer](std::size_t, std::size_t to) { buffer.resize(to, 0.0f); });
  return buffer;
}

// Matches by address, not content; a buffer the job doesn't hold counts as 0, which leaves its
// steps without iterations.
std::size_t Job::SizeOf(const Samples& buffer) const {
  for (const Buffer& held : buffers_) {
    if (held.samples == &buffer) return held.size;
  }
  return 0;
}

// Call this after adding the last step that reads another buffer, because the steps added here
// empty them all except the result.
void Job::SetResult(Samples& buffer) {
  result_ = &buffer;
  // Each a step of its own: giving many pages back at once takes a millisecond or more.
  constexpr double kReleaseWork = 0.6;  // a sample: the longest loop's bus within a slice
  for (const Buffer& held : buffers_) {
    if (held.samples == &buffer) continue;
    Samples& other = *held.samples;
    Add(1, kReleaseWork * static_cast<double>(held.size),
        [&other](std::size_t, std::size_t) { Samples().swap(other); });
  }
}

bool Job::Slice(double budget) {
  double spent = 0.0;
  bool didAny = false;
  SkipFinishedSteps();
  while (step_ < steps_.size()) {
    const Step& step = steps_[step_];
    const std::size_t left = step.count - done_;
    std::size_t n = left;
    // With budget 100, weight 2.5 and 1000 iterations left, 40 run. An infinite budget fails this
    // test and takes all that is left, so infinity is never converted to an integer.
    if (step.weight * static_cast<double>(left) > budget - spent) {
      n = budget > spent ? static_cast<std::size_t>((budget - spent) / step.weight) : 0;
      if (n == 0) {
        if (didAny) break;
        n = 1;  // one iteration at least, even one heavier than the budget
      }
    }
    step.call(step.run, done_, done_ + n);
    done_ += n;
    spent += step.weight * static_cast<double>(n);
    didAny = true;
    SkipFinishedSteps();
    if (spent >= budget) break;
  }
  workDone_ += spent;
  return Done();
}

// A loop, because steps with no iterations, such as a fade of zero length, may follow each other.
void Job::SkipFinishedSteps() {
  while (step_ < steps_.size() && done_ == steps_[step_].count) {
    ++step_;
    done_ = 0;
  }
}

void Job::Finish() {
  while (!Slice(std::numeric_limits<double>::infinity())) {
  }
}

double Job::Work() const {
  double work = 0.0;
  for (const Step& step : steps_) work += step.weight * static_cast<double>(step.count);
  return work;
}

// The samples must be moved out before Release() destroys the buffer that held them. A second call
// returns an empty buffer.
Samples Job::TakeResult() {
  Samples result = result_ != nullptr ? std::move(*result_) : Samples{};
  result_ = nullptr;
  buffers_.clear();
  steps_.clear();
  step_ = 0;
  done_ = 0;
  Release();
  return result;
}

void Job::Release() {
  for (const Kept& kept : kept_) kept.remove(kept.state);
  kept_.clear();
}

void AddMix(Job& job, Samples& out, const Samples& source, std::size_t start, float gain,
            bool wrap) {
  job.Add(
      job.SizeOf(source), 1.0,
      [&out, &source, start, gain, wrap, cut = false](std::size_t from, std::size_t to) mutable {
        if (out.empty()) return;
        for (std::size_t i = from; i < to && !cut; ++i) {
          std::size_t at = start + i;
          if (at >= out.size()) {
            // Kept in the lambda between slices, so once an unwrapped mix passes the end, later
            // runs write nothing.
            cut = !wrap;
            if (cut) break;
            at %= out.size();
          }
          out[at] += gain * source[i];
        }
      });
}

void AddSum(Job& job, Samples& samples, std::vector<const Samples*> buses) {
  if (buses.empty()) return;
  // Taken before the lambda moves the list away.
  const double weight = static_cast<double>(buses.size());
  job.Add(job.SizeOf(samples), weight,
          [&samples, buses = std::move(buses)](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
              float sum = (*buses[0])[i];
              for (std::size_t b = 1; b < buses.size(); ++b) sum += (*buses[b])[i];
              samples[i] = sum;
            }
          });
}

void AddEchoLoop(Job& job, Samples& samples, std::size_t delay, float feedback) {
  const std::size_t n = job.SizeOf(samples);
  if (n == 0 || delay == 0 || delay >= n) return;
  // Its fill step is queued before the copy below, which writes into existing samples.
  Samples& dry = job.AddBuffer(n);
  job.Add(n, 0.5, [&dry, &samples](std::size_t from, std::size_t to) {
    std::copy(samples.begin() + from, samples.begin() + to, dry.begin() + from);
  });
  // Two passes round the loop, as EchoLoop does: the second sees the echoes that the first
  // left at the loop's end.
  for (int pass = 0; pass < 2; ++pass) {
    job.Add(n, 1.0, [&dry, &samples, n, delay, feedback](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) {
        // A slice may begin on either side of `delay`, so each sample chooses: with n = 10 and
        // delay = 3, sample 1 reads 8 and sample 5 reads 2.
        const std::size_t back = i < delay ? n - delay + i : i - delay;
        samples[i] = dry[i] + feedback * samples[back];
      }
    });
  }
}

void AddFadeEdges(Job& job, Samples& samples, int rate, double fadeIn, double fadeOut) {
  const std::size_t n = job.SizeOf(samples);
  const std::size_t in = std::min(SampleCount(fadeIn, rate), n);
  const std::size_t out = std::min(SampleCount(fadeOut, rate), n);
  // One step for both ends, as FadeEdges: the fade-in's samples, then the fade-out's.
  job.Add(in + out, 1.0, [&samples, n, in, out](std::size_t from, std::size_t to) {
    for (std::size_t j = from; j < to; ++j) {
      if (j < in) {
        samples[j] *= static_cast<float>(j) / in;
      } else {
        // With n = 100, in = 10 and out = 20, j = 10 silences sample 99 and j = 29 scales sample
        // 80 by 0.95.
        const std::size_t i = j - in;
        samples[n - 1 - i] *= static_cast<float>(i) / out;
      }
    }
  });
}

void AddRemoveMean(Job& job, Samples& samples) {
  const std::size_t n = job.SizeOf(samples);
  if (n == 0) return;
  // Held by the job because the total builds up over many slices; the second step starts only once
  // it is complete.
  double& sum = job.Keep<double>(0.0);
  job.Add(n, 0.75, [&samples, &sum](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) sum += samples[i];
  });
  job.Add(n, 0.75, [&samples, &sum, n](std::size_t from, std::size_t to) {
    const auto mean = static_cast<float>(sum / static_cast<double>(n));
    for (std::size_t i = from; i < to; ++i) samples[i] -= mean;
  });
}

void AddScaleToPeak(Job& job, Samples& samples, float peak) {
  const std::size_t n = job.SizeOf(samples);
  float& current = job.Keep<float>(0.0f);
  job.Add(n, 0.75, [&samples, &current](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) current = std::max(current, std::fabs(samples[i]));
  });
  job.Add(n, 0.75, [&samples, &current, peak](std::size_t from, std::size_t to) {
    // Silence stays as it is, as no gain could bring it to the peak.
    if (current <= 0.0f) return;
    const float gain = peak / current;
    for (std::size_t i = from; i < to; ++i) samples[i] *= gain;
  });
}

}  // namespace content::synth
