// What the outside-service stand-ins themselves promise.

#include <limits>

#include "platform/JsonRecords.h"
#include "platform/ServiceFiles.h"
#include "platform/backend/CloudBackend.h"
#include "platform/backend/CrashReporting.h"
#include "tests/services/ServicesFixture.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class StandIns : public zxtest::ServicesTest {};

TEST_F(StandIns, DependencyStatusNamesReadBack) {
  for (auto status : {plat::DependencyStatus::Available, plat::DependencyStatus::Missing,
                      plat::DependencyStatus::Outdated, plat::DependencyStatus::Updating,
                      plat::DependencyStatus::Disabled, plat::DependencyStatus::NoPermission,
                      plat::DependencyStatus::Invalid, plat::DependencyStatus::Other}) {
    // Starts as Other, so in the Other round only the returned true shows that the name was
    // recognised.
    plat::DependencyStatus read = plat::DependencyStatus::Other;
    ASSERT_TRUE(plat::ParseDependencyStatus(plat::DependencyStatusName(status), read));
    EXPECT_EQ(read, status);
  }
  plat::DependencyStatus unchanged = plat::DependencyStatus::Missing;
  // The enumerator's spelling is not a name the parser knows. A failed parse must return false and
  // leave the output as it was.
  EXPECT_FALSE(plat::ParseDependencyStatus("Available", unchanged));
  EXPECT_EQ(unchanged, plat::DependencyStatus::Missing);
}

TEST_F(StandIns, TheCheckReportsOnTheFrameItIsSetTo) {
  plat::CloudBackend::SetCheckFrames(3);
  plat::CloudBackend::SetDependencyStatus(plat::DependencyStatus::Updating);
  // The callback writes here through a reference, so this has to live until the frame on which the
  // check reports.
  std::optional<plat::DependencyStatus> reported;
  plat::CloudBackend::CheckAndFixDependencies(
      [&](plat::Outcome<plat::DependencyStatus> outcome) { reported = outcome.Get(); });
  plat::CloudBackend::SetDependencyStatus(plat::DependencyStatus::Available);  // too late
  // With the check set to 3 frames, nothing may arrive after two; the next frame delivers the
  // status that was set when the check began.
  Frames(2);
  EXPECT_FALSE(reported);
  Frames();
  EXPECT_EQ(reported, plat::DependencyStatus::Updating);
}

// A repeated name keeps its first position but takes the last value, so "i8" stays in front with 4
// instead of -3. The uint64 is the largest there is and must not pass through a signed or floating
// type. JSON has no number for infinity, so it is written as a string.
TEST_F(StandIns, ValuesAreRecordedWithTheirKinds) {
  const plat::ValueMap map{{"i8", std::int8_t{-3}},
                           {"u64", std::uint64_t{18446744073709551615u}},
                           {"f", 0.5f},
                           {"inf", std::numeric_limits<double>::infinity()},
                           {"none", nullptr},
                           {"obj", plat::OtherObject{"9.99"}},
                           {"i8", std::int8_t{4}}};
  EXPECT_EQ(
      plat::ValueMapToJson(map).dump(),
      R"([{"name":"i8","type":"int8","value":4},)"
      R"({"name":"u64","type":"uint64","value":18446744073709551615},)"
      R"({"name":"f","type":"float","value":0.5},{"name":"inf","type":"double","value":"Infinity"},)"
      R"({"name":"none","type":"nothing","value":null},{"name":"obj","type":"object","value":"9.99"}])");
}

TEST_F(StandIns, AnUnwritableRecordFileIsReportedOnceAndTheGameGoesOn) {
  // An ordinary file stands where the path needs a directory, so both appends below fail, and only
  // the first may log an error.
  WriteFile(DataFile("blocker"), "");
  const auto file = data_ / "blocker" / "analytics.jsonl";
  plat::AppendServiceLine(file, "{}");
  plat::AppendServiceLine(file, "{}");
  EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, file.string()));
}

// The byte 0xff cannot occur in valid UTF-8, and a raw newline would split one record over two
// lines. The analytics record must still parse as JSON, and the crash log turns its newline into a
// space.
TEST_F(StandIns, RecordsWithBrokenTextStayOneValidLine) {
  plat::GeneralAnalytics::LogEvent("bad\xff\nname");
  plat::CrashReporting::Log("two\nlines");
  EXPECT_TRUE(nlohmann::json::accept(plat::GeneralAnalytics::Lines().back()));
  EXPECT_EQ(ReadFile(DataFile(plat::CrashReporting::kFileName)), "two lines\n");
}

}  // namespace
