/*
 * Drives jobs of weighted steps slice by slice until they are done and checks how the work was
 * shared out. RecordedJob builds a job whose steps just note the range they were handed, so a test
 * can go through the calls afterwards and compare them with what the job itself reports. The
 * parameterised test does this for several mixes of counts, weights and budgets; the plain tests
 * take an iteration heavier than the budget, and sample buffers from their request to the result.
 */
#include "content/sound/SynthJob.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using content::synth::Job;
using content::synth::Samples;

// A job of steps that record the ranges they are asked to do.
struct RecordedJob {
  struct Range {
    int step;
    std::size_t from, to;
  };
  // Each step captures `this`, so a RecordedJob has to stay where it was built: the steps of a
  // copied or moved one would still write to the old object's `ranges`.
  RecordedJob(std::vector<std::size_t> counts, std::vector<double> weights)
      : counts(counts), weights(weights) {
    for (std::size_t s = 0; s < counts.size(); ++s) {
      job.Add(counts[s], weights[s], [this, s](std::size_t from, std::size_t to) {
        ranges.push_back({static_cast<int>(s), from, to});
      });
    }
  }
  // The work of the ranges recorded from `first` on.
  double WorkSince(std::size_t first) const {
    double work = 0.0;
    for (std::size_t r = first; r < ranges.size(); ++r) {
      work += weights[ranges[r].step] * static_cast<double>(ranges[r].to - ranges[r].from);
    }
    return work;
  }

  std::vector<std::size_t> counts;
  std::vector<double> weights;
  Job job;
  std::vector<Range> ranges;
};

struct SliceCase {
  const char* name;
  std::vector<std::size_t> counts;
  std::vector<double> weights;
  double budget;
};

// With weight 3 and budget 100 a slice has room for 33 iterations (99), as a 34th makes 102. So
// 1000 of them need 31 slices, and the limit checked at the end is 30 + 1 + 1 = 32.
const SliceCase kSliceCases[] = {
    {"ManyLightSteps", {100, 7, 0, 55}, {1.0, 3.0, 1.0, 0.5}, 10.0},
    {"ABudgetThatSplitsNoIterationEvenly", {1000}, {3.0}, 100.0},
    {"StepsSmallerThanASlice", {3, 3, 3, 3}, {1.0, 1.0, 1.0, 1.0}, 7.0},
    {"EmptyStepsBetween", {0, 5, 0, 0, 5, 0}, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 2.0},
};

class JobSlices : public ::testing::TestWithParam<SliceCase> {};

TEST_P(JobSlices, DoEveryIterationOnceInOrderWithinTheBudget) {
  const SliceCase& c = GetParam();
  RecordedJob recorded(c.counts, c.weights);
  double work = 0.0;
  for (std::size_t s = 0; s < c.counts.size(); ++s) work += c.counts[s] * c.weights[s];
  EXPECT_DOUBLE_EQ(recorded.job.Work(), work);
  int slices = 0;
  bool done = false;
  while (!done) {
    const std::size_t first = recorded.ranges.size();
    const double before = recorded.job.WorkDone();
    done = recorded.job.Slice(c.budget);
    ++slices;
    // Asserted, not expected, so that a slice that does nothing ends the test here and not after
    // 10000 rounds.
    ASSERT_GT(recorded.ranges.size(), first) << "every slice does something";
    EXPECT_LE(recorded.WorkSince(first), c.budget) << "slice " << slices;
    EXPECT_DOUBLE_EQ(recorded.job.WorkDone() - before, recorded.WorkSince(first));
    ASSERT_LT(slices, 10000);
  }
  EXPECT_TRUE(recorded.job.Done());
  EXPECT_DOUBLE_EQ(recorded.job.WorkDone(), recorded.job.Work());
  // The ranges of each step follow each other from 0 to its count, and the steps come in
  // their order.
  std::vector<std::size_t> next(c.counts.size(), 0);
  int lastStep = -1;
  for (const RecordedJob::Range& range : recorded.ranges) {
    EXPECT_GE(range.step, lastStep);
    lastStep = range.step;
    EXPECT_EQ(range.from, next[range.step]);
    EXPECT_LT(range.from, range.to);
    next[range.step] = range.to;
  }
  // A step of count 0 may have no range, as `from` must be below `to`; its entry stays 0, which
  // equals its count.
  EXPECT_EQ(next, c.counts);
  // Slices as full as the budget allows: no more than one short of work per step.
  EXPECT_LE(slices, static_cast<int>(recorded.job.Work() / c.budget) + 1 +
                        static_cast<int>(c.counts.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, JobSlices, ::testing::ValuesIn(kSliceCases),
                         [](const ::testing::TestParamInfo<SliceCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(Job, AnIterationHeavierThanTheBudgetIsDoneAloneInASlice) {
  // The first two iterations weigh 2 together; the next would make it 52, over the budget of 10,
  // so the first slice stops before it.
  RecordedJob recorded({2, 1, 4}, {1.0, 50.0, 1.0});
  EXPECT_FALSE(recorded.job.Slice(10.0));  // the two light ones; the heavy one waits
  ASSERT_EQ(recorded.ranges.size(), 1u);
  EXPECT_FALSE(recorded.job.Slice(10.0));  // the heavy one alone
  ASSERT_EQ(recorded.ranges.size(), 2u);
  EXPECT_EQ(recorded.ranges[1].step, 1);
  EXPECT_TRUE(recorded.job.Slice(10.0));
  EXPECT_EQ(recorded.ranges.size(), 3u);
}

TEST(Job, BuffersAreSilentOnceTheirStepsRanAndHoldTheResult) {
  Job job;
  // `first` is still used after the second AddBuffer, so adding a buffer must leave earlier
  // references valid.
  Samples& first = job.AddBuffer(1000);
  Samples& second = job.AddBuffer(300);
  EXPECT_EQ(job.SizeOf(first), 1000u);
  EXPECT_EQ(job.SizeOf(second), 300u);
  EXPECT_TRUE(first.empty()) << "made silent by a step, not at once";
  // The result equals i only if `first` was filled with zeros before this step ran.
  job.Add(300, 1.0, [&first, &second](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) second[i] = first[i] + static_cast<float>(i);
  });
  job.SetResult(second);
  while (!job.Slice(64.0)) {
  }
  EXPECT_TRUE(first.empty()) << "let go of by the job's last steps";
  const Samples result = job.TakeResult();
  ASSERT_EQ(result.size(), 300u);
  for (std::size_t i = 0; i < result.size(); ++i) EXPECT_EQ(result[i], static_cast<float>(i));
}

}  // namespace
