// The phone's notification service, locally: channels, the schedule kept whole in
// notifications.json on every change, cancelling, and what a new start finds.
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/UtcTime.h"
#include "platform/notifications/LocalNotificationService.h"
#include "tests/services/ServicesFixture.h"

namespace {

using plat::LocalNotificationService;
using namespace std::chrono;

// Sets the id and name and leaves the other settings at their defaults, so a test that cares about
// importance or description sets those itself.
plat::NotificationChannelSettings Channel(const std::string& id, const std::string& name) {
  plat::NotificationChannelSettings channel;
  channel.id = id;
  channel.name = name;
  return channel;
}

// Pins the wall clock to a known moment for each test, so that fire times written as start_ plus
// an offset give exact delays. The destructor clears the setting again, because it is static and
// would otherwise outlive the test.
class NotificationService : public zxtest::ServicesTest {
 protected:
  NotificationService() { eng::Application::SetClockStart(start_); }
  ~NotificationService() override { eng::Application::SetClockStart(std::nullopt); }

  plat::NotificationContent Content(const std::string& text, eng::WallTime fireTime) const {
    plat::NotificationContent content;
    content.title = "Zephyrax";
    content.text = text;
    content.fireTime = fireTime;
    return content;
  }
  // Reads and parses the file anew on each call, so a check made through it sees what was written
  // to disk and not what the service holds in memory. Text that is not JSON makes parse throw,
  // which fails the test.
  nlohmann::json Kept() const {
    return nlohmann::json::parse(ReadFile(DataFile(LocalNotificationService::kFileName)));
  }

  // Member initialisers run before the constructor body, so start_ already has its value when the
  // constructor hands it to SetClockStart.
  const eng::WallTime start_ = *eng::ParseUtcTime("2025-03-01T12:00:00Z");
};

TEST_F(NotificationService, KeepsEveryFieldOfASentNotificationInTheFile) {
  LocalNotificationService::Open();
  plat::NotificationChannelSettings channel = Channel("rides", "Rides");
  channel.importance = 4;
  channel.description = "Ride reminders";
  LocalNotificationService::RegisterChannel(channel);
  plat::NotificationContent content = Content("Ride again", start_ + hours(12));
  content.number = 3;
  content.style = 0;
  content.colour = {1.0f, 0.5f, 0.25f, 1.0f};
  content.smallIcon = "icon_small";
  content.largeIcon = "icon_large";
  // Ids count up from 1 in a fresh schedule: this send gets 1 and the next gets 2, which leaves 3
  // as the nextId checked at the end.
  EXPECT_EQ(LocalNotificationService::Send(content, "rides"), 1);
  EXPECT_EQ(LocalNotificationService::Send(Content("Later", start_ + days(1)), "rides"), 2);

  const auto kept = Kept();
  ASSERT_EQ(kept["channels"].size(), 1u);
  EXPECT_EQ(kept["channels"][0]["id"], "rides");
  EXPECT_EQ(kept["channels"][0]["importance"], 4);
  EXPECT_EQ(kept["channels"][0]["description"], "Ride reminders");
  // The test never sets this field, so the 1 is a default that must reach the file too.
  EXPECT_EQ(kept["channels"][0]["lockScreenVisibility"], 1);
  ASSERT_EQ(kept["pending"].size(), 2u);
  const auto& first = kept["pending"][0];
  EXPECT_EQ(first["id"], 1);
  EXPECT_EQ(first["channel"], "rides");
  EXPECT_EQ(first["title"], "Zephyrax");
  EXPECT_EQ(first["text"], "Ride again");
  // Noon UTC plus 12 hours is midnight of the next day, and 12 * 3600 gives the 43200 seconds
  // checked below.
  EXPECT_EQ(first["fireTimeUtc"], "2025-03-02T00:00:00Z");
  // The local time depends on the time zone of the machine running the test, so only its presence
  // is checked.
  EXPECT_FALSE(first["fireTimeLocal"].get<std::string>().empty());
  EXPECT_EQ(first["delaySeconds"], 43200.0);
  EXPECT_EQ(first["fields"]["number"], 3);
  EXPECT_EQ(first["fields"]["style"], 0);
  // These components are exact in binary, so the floats compare equal to the doubles parsed from
  // the text.
  EXPECT_EQ(first["fields"]["colour"], nlohmann::json::parse("[1.0, 0.5, 0.25, 1.0]"));
  EXPECT_EQ(first["fields"]["smallIcon"], "icon_small");
  EXPECT_EQ(first["fields"]["largeIcon"], "icon_large");
  EXPECT_TRUE(kept["shown"].empty());
  EXPECT_EQ(kept["nextId"], 3);
}

// The delay is kept to the millisecond: the sender reads the clock a moment before the send.
TEST_F(NotificationService, TheDelayIsKeptToTheMillisecond) {
  LocalNotificationService::Open();
  LocalNotificationService::RegisterChannel(Channel("rides", "Rides"));
  // The first two lie 0.3 ms either side of six hours, and both must come out as 21600.0. Cutting
  // off instead of rounding would turn 21599.9997 into 21599.999.
  for (const auto fireTime : {start_ + hours(6) + microseconds(300),
                              start_ + hours(6) - microseconds(300), start_ + milliseconds(1500)}) {
    LocalNotificationService::Send(Content("Ride again", fireTime), "rides");
  }
  const auto kept = Kept();
  std::vector<double> delays;
  for (const auto& entry : kept["pending"]) delays.push_back(entry["delaySeconds"]);
  EXPECT_EQ(delays, (std::vector<double>{21600.0, 21600.0, 1.5}));
}

TEST_F(NotificationService, ChannelsAreReplacedByIdAndDeleted) {
  LocalNotificationService::Open();
  LocalNotificationService::RegisterChannel(Channel("a", "A"));
  LocalNotificationService::RegisterChannel(Channel("b", "B"));
  LocalNotificationService::RegisterChannel(Channel("a", "A again"));
  ASSERT_EQ(LocalNotificationService::Channels().size(), 2u);
  // Registering an id again overwrites the entry where it stands: "a" is still first and the count
  // is still two.
  EXPECT_EQ(LocalNotificationService::Channels()[0].name, "A again");
  LocalNotificationService::DeleteChannel("a");
  // Deleting an id that was never registered changes nothing.
  LocalNotificationService::DeleteChannel("never");
  ASSERT_EQ(Kept()["channels"].size(), 1u);
  EXPECT_EQ(Kept()["channels"][0]["id"], "b");
  // Sending on a channel that is not there still records it, with a warning.
  LocalNotificationService::Send(Content("x", start_ + hours(1)), "a");
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Warning, "channel 'a' is not registered"));
}

TEST_F(NotificationService, CancelsAllShownOrPending) {
  // Two notifications from an earlier launch: one has fired since.
  LocalNotificationService::Open();
  LocalNotificationService::Send(Content("soon", start_ + hours(1)), "default_channel");
  LocalNotificationService::Send(Content("later", start_ + days(2)), "default_channel");
  // Moving the clock and opening again plays a later launch. "soon" was due one hour after start_,
  // so at two hours it moves to the shown list, while "later", due at 48 hours, stays pending.
  eng::Application::SetClockStart(start_ + hours(2));
  LocalNotificationService::Open();
  ASSERT_EQ(LocalNotificationService::Shown().size(), 1u);
  EXPECT_EQ(LocalNotificationService::Shown()[0].content.text, "soon");
  ASSERT_EQ(LocalNotificationService::Pending().size(), 1u);
  EXPECT_EQ(Kept()["shown"].size(), 1u);  // the move is kept at once

  // The two cancels are separate: this one empties the shown list and leaves the pending one
  // alone, and CancelScheduled does the reverse.
  LocalNotificationService::CancelDisplayed();
  EXPECT_TRUE(LocalNotificationService::Shown().empty());
  EXPECT_EQ(LocalNotificationService::Pending().size(), 1u);
  LocalNotificationService::CancelScheduled();
  EXPECT_TRUE(LocalNotificationService::Pending().empty());
  // This third send takes id 3, although both earlier notifications are cancelled and the service
  // was reopened in between. That is why nextId ends at 4.
  LocalNotificationService::Send(Content("again", start_ + days(3)), "default_channel");
  LocalNotificationService::CancelAll();
  EXPECT_TRUE(Kept()["pending"].empty());
  EXPECT_TRUE(Kept()["shown"].empty());
  EXPECT_EQ(Kept()["nextId"], 4);  // ids are never given twice
}

TEST_F(NotificationService, ADamagedScheduleIsKeptAsideAndReplaced) {
  // Each text fails at a deeper level: not JSON, JSON that is not an object, an object without its
  // lists, and a pending entry with nothing but an id.
  for (const char* text : {"not json", "[]", R"({"nextId": 1})",
                           R"({"nextId":1,"channels":[],"pending":[{"id":1}],"shown":[]})"}) {
    WriteFile(DataFile(LocalNotificationService::kFileName), text);
    LocalNotificationService::Open();
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "is damaged")) << text;
    EXPECT_TRUE(LocalNotificationService::Pending().empty());
    EXPECT_TRUE(Kept()["pending"].empty()) << text;  // a good, empty schedule in its place
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(data_.Path())) {
      const std::string name = entry.path().filename().string();
      // Only the start of the name is compared, so whatever follows "damaged" in it is left open.
      keptAside = keptAside || name.find("notifications.json.damaged") == 0;
    }
    EXPECT_TRUE(keptAside) << text;
    // Without this, the error logged for one text would satisfy the check for the next.
    log_.Clear();
  }
}

}  // namespace
