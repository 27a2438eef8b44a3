// The backend gate: queued actions, the dependency check's outcomes, the crash note.

#include <stdexcept>

#include "platform/app/ApplicationEvents.h"
#include "platform/backend/CloudBackend.h"
#include "platform/backend/CrashReporting.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/CrashReportingInitializer.h"
#include "tests/services/ServicesFixture.h"

namespace {

using Vantorel::BackendInitializer;

class BackendGate : public zxtest::ServicesTest {
 protected:
  // Starts the check and runs the frame on which it reports; returns the completion's error.
  std::exception_ptr InitializeNow() {
    // The completion writes to these locals by reference, so the frame that calls it has to run
    // before this method returns.
    bool completed = false;
    std::exception_ptr error;
    backend_.Initialize([&](std::exception_ptr e) {
      completed = true;
      error = e;
    });
    EXPECT_FALSE(completed) << "the check reports on a later frame, not inside the call";
    Frames();
    EXPECT_TRUE(completed);
    return error;
  }

  BackendInitializer backend_;
  // Actions append a letter when they run, so this one string shows both which of them ran and in
  // what order.
  std::string order_;
};

TEST_F(BackendGate, QueuedActionsRunInOrderOnceInitialized) {
  for (char name : {'A', 'B', 'C'}) {
    backend_.RunOnInitialized([this, name] {
      EXPECT_TRUE(backend_.IsInitialized());
      order_ += name;
    });
  }
  EXPECT_EQ(order_, "");
  EXPECT_EQ(InitializeNow(), nullptr);
  EXPECT_EQ(order_, "ABC");
  EXPECT_EQ(backend_.QueuedCount(), 0u);
  backend_.RunOnInitialized([this] { order_ += 'D'; });  // now at once
  EXPECT_EQ(order_, "ABCD");
}

TEST_F(BackendGate, AnActionHandedInWhileTheQueueRunsRunsAtOnce) {
  backend_.RunOnInitialized([this] {
    order_ += 'A';
    // The inner action lands between A and the dot because the gate already counts as initialized
    // while it works through its queue. Had it been queued instead, the result would be "A.Ba".
    backend_.RunOnInitialized([this] { order_ += 'a'; });
    order_ += '.';
  });
  backend_.RunOnInitialized([this] { order_ += 'B'; });
  InitializeNow();
  EXPECT_EQ(order_, "Aa.B");
}

TEST_F(BackendGate, EmptyActionsAreIgnored) {
  backend_.RunOnInitialized({});
  EXPECT_EQ(backend_.QueuedCount(), 0u);
  InitializeNow();
  // After initialization an action is run at once instead of queued, so this covers the second
  // path, where an empty one must be skipped rather than called.
  EXPECT_NO_THROW(backend_.RunOnInitialized({}));
}

TEST_F(BackendGate, AnyOtherStatusFailsForTheLaunchAndIsLoggedByName) {
  for (auto status : {plat::DependencyStatus::Missing, plat::DependencyStatus::Outdated,
                      plat::DependencyStatus::Updating, plat::DependencyStatus::Disabled,
                      plat::DependencyStatus::NoPermission, plat::DependencyStatus::Invalid,
                      plat::DependencyStatus::Other}) {
    // A fresh gate for each status, so that the queue starts from 0 and the count of 2 below holds
    // in each pass.
    BackendInitializer backend;
    log_.Clear();
    plat::CloudBackend::SetDependencyStatus(status);
    bool ran = false;
    backend.RunOnInitialized([&] { ran = true; });
    // Starts as a non-null error, so finding null afterwards proves that the completion was
    // called, and called without an error: a bad status is logged, not handed on.
    std::exception_ptr error = std::make_exception_ptr(0);
    backend.Initialize([&](std::exception_ptr e) { error = e; });
    Frames();
    const std::string name = plat::DependencyStatusName(status);
    EXPECT_EQ(error, nullptr) << name;
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u) << name;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "failed to initialize: " + name)) << name;
    backend.RunOnInitialized([&] { ran = true; });
    Frames(5);
    EXPECT_FALSE(backend.IsInitialized()) << name;
    EXPECT_FALSE(ran) << name;
    EXPECT_EQ(backend.QueuedCount(), 2u) << name;
  }
}

TEST_F(BackendGate, ACheckThatRaisesEndsTheOperationWithItsError) {
  plat::CloudBackend::SetCheckError("no backend client");
  bool ran = false;
  backend_.RunOnInitialized([&] { ran = true; });
  const std::exception_ptr error = InitializeNow();
  ASSERT_NE(error, nullptr);
  EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
  EXPECT_FALSE(backend_.IsInitialized());
  EXPECT_FALSE(ran);
  // That log line belongs to a status the check reports. A check that raises hands its error to
  // the completion instead.
  EXPECT_FALSE(log_.Contains(eng::LogLevel::Error, "failed to initialize"));
}

TEST_F(BackendGate, AQueuedActionThatRaisesStopsTheRestAndKeepsTheQueue) {
  backend_.RunOnInitialized([this] { order_ += 'A'; });
  backend_.RunOnInitialized([] { throw std::runtime_error("action failed"); });
  backend_.RunOnInitialized([this] { order_ += 'C'; });
  // A runs, the second action raises, and C is not reached. The queue keeps its 3 entries, the
  // finished A among them. The gate is open by then all the same, so D runs at once without
  // running C first, which gives "AD".
  const std::exception_ptr error = InitializeNow();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(order_, "A");
  EXPECT_TRUE(backend_.IsInitialized());
  EXPECT_EQ(backend_.QueuedCount(), 3u);
  backend_.RunOnInitialized([this] { order_ += 'D'; });
  EXPECT_EQ(order_, "AD");
}

TEST_F(BackendGate, TheStartupHookLogsAnErrorItsOperationEndsWith) {
  plat::CloudBackend::SetCheckError("device check crashed");
  // The hook starts the check itself and takes no completion, so an error has nowhere to go but
  // the log.
  BackendInitializer::RuntimeInitialize(backend_);
  EXPECT_EQ(plat::CloudBackend::CheckCount(), 1);
  Frames();
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "Unhandled error: device check crashed"));
  EXPECT_FALSE(backend_.IsInitialized());
}

TEST_F(BackendGate, LowMemoryNotesReachTheCrashLogOnlyOnceTheBackendIsReady) {
  Vantorel::CrashReportingInitializer::RuntimeInitialize(backend_);
  // This first note comes too early and is dropped rather than held back: three are raised in
  // total, yet two lines are expected at the end.
  plat::ApplicationEvents::RaiseLowMemory();
  EXPECT_TRUE(plat::CrashReporting::Lines().empty());
  InitializeNow();
  plat::ApplicationEvents::RaiseLowMemory();
  plat::ApplicationEvents::RaiseLowMemory();
  EXPECT_EQ(plat::CrashReporting::Lines(),
            (std::vector<std::string>{"Warning: Low memory!", "Warning: Low memory!"}));
  EXPECT_EQ(ReadFile(DataFile(plat::CrashReporting::kFileName)),
            "Warning: Low memory!\nWarning: Low memory!\n");
}

}  // namespace
