// The reminders: what a pause and a quit schedule, what a start and a resume cancel, the
// remote lists that replace the texts and delays (and the bad ones that do not), providers'
// notifications and the window around them, and the shuffle on the seeded generator.
#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/UtcTime.h"
#include "platform/notifications/LocalNotificationService.h"
#include "services/engagement/ListExtensions.h"
#include "services/engagement/LocalNotificationsManager.h"
#include "services/remoteconfig/RemoteConfigManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using plat::LocalNotificationService;
using Vantorel::LocalNotifications::Duration;
using Vantorel::LocalNotifications::ILocalNotificationProvider;
using Vantorel::LocalNotifications::LocalNotificationsManager;
using Vantorel::LocalNotifications::Notification;
using Vantorel::LocalNotifications::SerializableTimeSpan;
using Vantorel::RemoteConfig::RemoteConfigManager;
namespace ListExtensions = Vantorel::LocalNotifications::ListExtensions;
using namespace std::chrono;

// Ten texts against eight default delays: there are enough for a pass to use no text twice, and
// two are left over each time.
const std::vector<std::string> kTenTexts = {"one", "two",   "three", "four", "five",
                                            "six", "seven", "eight", "nine", "ten"};

// Returns a copy of a public list, so a test decides what is provided by filling the list before
// the manager runs a scheduling pass.
class Provider : public ILocalNotificationProvider {
 public:
  std::vector<Notification> GetNotifications() override { return notifications; }
  std::vector<Notification> notifications;
};

// Title, channel, badge and icons keep their defaults; a test that needs them sets them on the
// result.
Notification At(Duration delay, const std::string& text, bool foreground = false) {
  Notification n;
  n.Text = text;
  n.TimeToShow = delay;
  n.ShowInForeground = foreground;
  return n;
}

// Opens the notification service under a pinned clock before any manager exists, since a manager's
// start already cancels notifications and changes channels there. A test that needs remote values
// calls Remote first and Manager second: Manager hands over the pointer as it is at that moment,
// and a later Remote replaces the object behind it.
class Reminders : public zxtest::ServicesTest {
 protected:
  Reminders() {
    eng::Application::SetClockStart(start_);
    LocalNotificationService::Open();
  }
  ~Reminders() override { eng::Application::SetClockStart(std::nullopt); }

  // A manager with the ten texts, its first frame run.
  LocalNotificationsManager& Manager(std::uint64_t seed = 1) {
    // Replacing the engine ends the previous one together with its objects, so a manager reference
    // from an earlier call must not be used after this.
    engine_ = std::make_unique<eng::Engine>(seed);
    auto& manager = engine_->CreateObject("LocalNotificationsManager")
                        .AddComponent<LocalNotificationsManager>();
    manager.GenericNotificationTitle = "Zephyrax";
    manager.GenericNotifications = kTenTexts;
    manager.remoteConfig = remote_.get();
    // The manager's start runs in this step, so the title, texts and remote configuration have to
    // be set before it.
    engine_->Step();
    return manager;
  }
  // Remote values, as a new launch's remote configuration delivers them.
  void Remote(const nlohmann::json& values) {
    // The service is static and would otherwise carry its state over from an earlier Remote call
    // in the same test.
    plat::RemoteConfigService::ResetForTests();
    WriteRemoteConfig(values);
    remote_ = std::make_unique<RemoteConfigManager>();
    remote_->SetCacheExpirationTime(milliseconds(0));  // every launch reads the file
    remote_->InitializeAsync();
    Frames(5);
    // A failed ASSERT leaves only this helper, not the test that called it. It also requires a
    // function that returns void.
    ASSERT_TRUE(remote_->AllValues());
  }

  // Pending delays in hours, in the order sent.
  static std::vector<double> PendingHours() {
    std::vector<double> hours;
    for (const auto& r : LocalNotificationService::Pending()) {
      // Whole hours divide exactly, for example 43200 / 3600 = 12, so the results can be compared
      // with ==.
      hours.push_back(r.delaySeconds / 3600);
    }
    return hours;
  }
  static std::vector<std::string> PendingTexts() {
    std::vector<std::string> texts;
    for (const auto& r : LocalNotificationService::Pending()) texts.push_back(r.content.text);
    return texts;
  }

  const eng::WallTime start_ = *eng::ParseUtcTime("2025-03-01T12:00:00Z");
  // Declared before engine_ and therefore destroyed after it: the manager inside the engine holds
  // a plain pointer to this object.
  std::unique_ptr<RemoteConfigManager> remote_ = std::make_unique<RemoteConfigManager>();
  std::unique_ptr<eng::Engine> engine_;
};

// In days: a half, 1, 3, 7, 11, 14, 21 and 28.
const std::vector<double> kDefaultHours = {12, 24, 72, 168, 264, 336, 504, 672};

// Runs the whole cycle through the engine's application events instead of calling the manager, so
// it also covers that the manager listens to them.
TEST_F(Reminders, APauseSchedulesTheEightDefaultRemindersAndAResumeCancelsThem) {
  auto& manager = Manager();
  // The start registered the default channel and dropped the deprecated one.
  ASSERT_EQ(LocalNotificationService::Channels().size(), 1u);
  EXPECT_EQ(LocalNotificationService::Channels()[0].id, "default_channel");
  EXPECT_EQ(LocalNotificationService::Channels()[0].name, "Default Channel");
  EXPECT_EQ(LocalNotificationService::Channels()[0].description, "Default notifications");

  engine_->SendAppPaused(true);
  EXPECT_EQ(PendingHours(), kDefaultHours);
  std::set<std::string> texts;
  for (const auto& r : LocalNotificationService::Pending()) {
    // insert reports false for a text already in the set, so this fails as soon as one pass uses a
    // text twice.
    EXPECT_TRUE(texts.insert(r.content.text).second) << "twice: " << r.content.text;
    EXPECT_EQ(r.content.title, "Zephyrax");
    EXPECT_EQ(r.channel, "default_channel");
    EXPECT_EQ(r.content.number, 1);
    EXPECT_EQ(r.content.style, 2);
    // The one-argument vec4 fills all four components, which makes this opaque white.
    EXPECT_EQ(r.content.colour, glm::vec4(1.0f));
    // In UTC, from the moment of the pause (one frame after the start).
    EXPECT_EQ(r.content.fireTime - eng::Application::Now(),
              duration_cast<system_clock::duration>(duration<double>(r.delaySeconds)));
  }
  // The fixture sets no delays, so these eight are the manager's own.
  EXPECT_EQ(manager.GenericNotificationTimes.size(), 8u);
  engine_->SendAppPaused(false);
  EXPECT_TRUE(LocalNotificationService::Pending().empty());
  // A quit schedules them again, from its own moment.
  engine_->Step();
  engine_->SendAppQuit();
  EXPECT_EQ(PendingHours(), kDefaultHours);
}

// Three texts against eight delays give three reminders, and they take the first three delays: 12,
// 24 and 72 hours.
TEST_F(Reminders, TheNumberOfRemindersIsTheSmallerOfTextsAndDelays) {
  auto& manager = Manager();
  manager.GenericNotifications = {"a", "b", "c"};
  manager.ScheduleAllNotifications();
  EXPECT_EQ(PendingHours(), (std::vector<double>{12, 24, 72}));
  auto texts = PendingTexts();
  // Which text goes with which delay is random, so the texts are sorted before they are compared.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));

  manager.GenericNotifications.clear();
  manager.ScheduleAllNotifications();
  // The three reminders of the previous pass are gone as well: a pass replaces what is pending
  // even when it has nothing to schedule.
  EXPECT_TRUE(LocalNotificationService::Pending().empty());
}

TEST_F(Reminders, TheTextsArePairedAnewOnEveryPassFromTheSeededGenerator) {
  // Each call builds a new engine from the seed, so its generator starts over, while the passes
  // within one call go on drawing from the same generator. The first gives equal results for equal
  // seeds, the second gives different pairings from pass to pass.
  auto pairing = [&](std::uint64_t seed, int passes) {
    auto& manager = Manager(seed);
    std::vector<std::vector<std::string>> drawn;
    for (int i = 0; i < passes; ++i) {
      manager.ScheduleAllNotifications();
      drawn.push_back(PendingTexts());
    }
    return drawn;
  };
  const auto first = pairing(7, 3);
  EXPECT_EQ(pairing(7, 3), first);  // the same seed, the same draws
  EXPECT_NE(pairing(8, 3), first);
  EXPECT_NE(first[0], first[1]);  // each pass draws anew
}

// Three items have 3! = 6 orders, so 6000 shuffles should give each about 1000. The standard
// deviation is sqrt(6000 * 1/6 * 5/6), about 29, which puts the tolerance of 120 at roughly four
// deviations. The fixed seed makes the counts the same on each run.
TEST(ListExtensions, ShuffleDrawsEveryOrderAlikeAndShuffledLeavesTheInput) {
  eng::Random random(42);
  std::map<std::vector<int>, int> seen;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> list{1, 2, 3};
    ListExtensions::Shuffle(list, random);
    ++seen[list];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 120);

  const std::vector<int> input{1, 2, 3, 4, 5};
  const auto copy = ListExtensions::Shuffled(input, random);
  EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(std::is_permutation(copy.begin(), copy.end(), input.begin()));
  // A single item is the edge case with nothing to swap; it must come back as it was.
  std::vector<int> one{9};
  ListExtensions::Shuffle(one, random);
  EXPECT_EQ(one, std::vector<int>{9});
}

// The remote values are strings that themselves hold JSON lists. Two delays against three texts
// give two reminders, at 6 and 48 hours, with any two of the three texts.
TEST_F(Reminders, RemoteDelaysAndTextsReplaceTheSceneListsForTheRun) {
  Remote({{"notifications_generic_times", R"(["6h", "2d"])"},
          {"notifications_generic_texts", R"(["Ride!", "Come back", "Go"])"}});
  auto& manager = Manager();
  manager.ScheduleAllNotifications();
  EXPECT_EQ(PendingHours(), (std::vector<double>{6, 48}));
  for (const std::string& text : PendingTexts()) {
    EXPECT_TRUE(text == "Ride!" || text == "Come back" || text == "Go") << text;
  }
  ASSERT_EQ(manager.GenericNotificationTimes.size(), 2u);
  // The entry still gives back the text it was read from, "2d", and not a converted form such as
  // 48 hours.
  EXPECT_EQ(manager.GenericNotificationTimes[1].TimeSpanText(), "2d");
  EXPECT_EQ(manager.GenericNotifications.size(), 3u);
}

// Both a JSON null and an empty list count as no value. If the empty list were taken over, no
// reminders would be left, as the smaller count decides.
TEST_F(Reminders, AbsentNullOrEmptyRemoteListsChangeNothing) {
  for (const char* value : {"null", "[]"}) {
    Remote({{"notifications_generic_times", value}, {"notifications_generic_texts", value}});
    auto& manager = Manager();
    manager.ScheduleAllNotifications();
    EXPECT_EQ(PendingHours(), kDefaultHours) << value;
    EXPECT_EQ(manager.GenericNotifications, kTenTexts);
  }
}

TEST_F(Reminders, ABadRemoteListIsLoggedOnceAndSchedulesNoReminders) {
  // In order: one bad entry after a good one, a thousands separator, a bare number, numbers
  // instead of strings, broken JSON, and a string that is not in a list.
  for (const char* value : {R"(["6h", "soon"])", R"(["1,000h"])", "5", "[1, 2]", "{", "\"6h\""}) {
    log_.Clear();
    Remote({{"notifications_generic_times", value}});
    auto& manager = Manager();
    // A recognisable list of one entry, so the checks below can tell that neither the remote list
    // nor its readable part, such as the "6h" of the first value, has replaced it.
    manager.GenericNotificationTimes = {SerializableTimeSpan(std::string("5h"))};
    auto provider = std::make_shared<Provider>();
    provider->notifications = {At(hours(9), "from a provider")};
    manager.RegisterNotificationProvider(provider);
    // The bad list must not throw out of the application's event handling, where it would also
    // stop the provider's notifications.
    EXPECT_NO_THROW(engine_->SendAppPaused(true));
    EXPECT_NO_THROW(engine_->SendAppQuit());
    // The provider's notification stays; no reminder joins it.
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"from a provider"}) << value;
    // The list it had stays, not a half-read one.
    ASSERT_EQ(manager.GenericNotificationTimes.size(), 1u) << value;
    EXPECT_EQ(manager.GenericNotificationTimes[0].TimeSpanText(), "5h") << value;
    // The pause and the quit each ran a pass over the same bad list, yet only one error may be
    // logged.
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 1u) << value;
    EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "notifications_generic_times") ||
                log_.Contains(eng::LogLevel::Error, "cannot be read"))
        << value;
  }
}

TEST_F(Reminders, DelaysNotAheadOrBeyondTheClockAreSkippedWithAWarning) {
  Remote({{"notifications_generic_times", R"(["0h", "-1d", "6h", "100000d"])"}});
  auto& manager = Manager();
  manager.ScheduleAllNotifications();
  manager.ScheduleAllNotifications();
  // 100000 days is beyond a wall clock that counts nanoseconds (natively: about 292 years from
  // 1970); one that counts microseconds (the browser's) holds it.
  using Seconds = duration<double>;
  // In nanoseconds, the clock ends near 9.22e18 and the pinned moment is near 1.74e18, which
  // leaves about 7.48e18. 100000 days are 8.64e18, so they do not fit there.
  const bool fits = Seconds(days(100000)) < Seconds(eng::WallTime::max() - eng::Application::Now());
  const std::vector<double> expected =
      fits ? std::vector<double>{6, 2400000} : std::vector<double>{6};
  EXPECT_EQ(PendingHours(), expected);
  // "0h" and "-1d" give one warning each, and the long delay adds a third where it does not fit.
  // Two passes ran, so a warning per pass would double these numbers.
  EXPECT_EQ(log_.Count(eng::LogLevel::Warning), fits ? 2u : 3u);  // once each, not once a pass
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Warning, "\"0h\" (00:00:00) is not ahead"));
  EXPECT_EQ(log_.Contains(eng::LogLevel::Warning, "too far ahead"), !fits);
}

// A reminder is dropped when its delay differs from any provided delay by no more than the window.
// With "2h" and 25 hours, the 24-hour reminder is 1 hour away and goes, while 12 and 72 are 13 and
// 47 away and stay. With "1d" and 48 hours, both 24 and 72 are exactly 24 away and go.
TEST_F(Reminders, AProviderNotificationTakesThePlaceOfRemindersWithinTheWindow) {
  constexpr Duration kTick(1);  // the finest step a delay has
  const std::vector<double> all = kDefaultHours;
  const struct {
    const char* window;
    std::vector<Duration> provided;  // one provider each, in registration order
    std::vector<double> reminders;
  } cases[] = {
      {"2h", {hours(25)}, {12, 72, 168, 264, 336, 504, 672}},  // 1 day is within 2 hours
      {"2h", {hours(14)}, {24, 72, 168, 264, 336, 504, 672}},  // the upper end is included
      {"2h", {hours(10)}, {24, 72, 168, 264, 336, 504, 672}},  // and so is the lower end
      {"2h", {hours(14) + kTick}, all},                        // one tick past either end
      {"2h", {hours(10) - kTick}, all},
      {"2h", {hours(25), hours(170)}, {12, 72, 264, 336, 504, 672}},  // every provider counts
      {"1d", {hours(48)}, {12, 168, 264, 336, 504, 672}},      // both ends of one window at once
      {"0s", {hours(24)}, {12, 72, 168, 264, 336, 504, 672}},  // only the very same delay
      {"0s", {hours(24) + kTick}, all},
      {"-2h", {hours(12)}, all},  // a window below zero holds nothing
      // A delay that cannot be scheduled still counts, and one that far apart does not overflow.
      {"2h", {Duration::min()}, all},
      {"2h", {hours(12) - Duration::max()}, all},
  };
  for (const auto& c : cases) {
    // Each case gets a new manager, so providers registered for an earlier case have no say in
    // this one.
    auto& manager = Manager();
    manager.NoGenericNotificationWindow = SerializableTimeSpan(std::string(c.window));
    std::vector<std::shared_ptr<Provider>> providers;
    for (Duration delay : c.provided) {
      providers.push_back(std::make_shared<Provider>());
      providers.back()->notifications = {At(delay, "provided")};
      manager.RegisterNotificationProvider(providers.back());
      manager.RegisterNotificationProvider(providers.back());  // once only
    }
    manager.ScheduleAllNotifications();
    std::vector<double> reminders;
    for (const auto& r : LocalNotificationService::Pending()) {
      // The provided notifications are pending too and are left out here, so that only the
      // surviving reminders are compared.
      if (r.content.text != "provided") reminders.push_back(r.delaySeconds / 3600);
    }
    // The tick count is part of the label because several cases share a window and differ only in
    // the delay.
    const std::string name = std::string(c.window) + " " + std::to_string(c.provided[0].count());
    EXPECT_EQ(reminders, c.reminders) << name;
    const auto texts = PendingTexts();
    // Each provider's own notification is sent once, unless its delay is not ahead.
    const auto sent = std::count_if(c.provided.begin(), c.provided.end(),
                                    [](Duration d) { return d > Duration::zero(); });
    // The delays built from Duration::min() and Duration::max() are negative, so those cases
    // expect 0. Elsewhere the count also shows that registering a provider twice does not send its
    // notification twice.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "provided"), sent) << name;
  }
}

// The pause schedules the reminders and both provided notifications. The resume cancels them all
// and then schedules only what has ShowInForeground set, which leaves "in front". Its own title,
// channel, badge, colour and icon must reach the service unchanged.
TEST_F(Reminders, InTheForegroundOnlyProviderNotificationsMarkedForItAreScheduled) {
  auto& manager = Manager();
  auto provider = std::make_shared<Provider>();
  Notification custom = At(hours(3), "in front", true);
  custom.Title = "Own title";
  custom.ChannelId = "rides";
  custom.Badge = 4;
  custom.IconColor = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
  custom.SmallIcon = "small";
  provider->notifications = {custom, At(hours(4), "behind")};
  manager.RegisterNotificationProvider(provider);
  engine_->SendAppPaused(true);
  engine_->SendAppPaused(false);
  ASSERT_EQ(PendingTexts(), std::vector<std::string>{"in front"});
  const auto& r = LocalNotificationService::Pending()[0];
  EXPECT_EQ(r.content.title, "Own title");
  EXPECT_EQ(r.channel, "rides");
  EXPECT_EQ(r.content.number, 4);
  EXPECT_EQ(r.content.colour, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(r.content.smallIcon, "small");
  manager.UnregisterNotificationProvider(provider);
  // With the provider gone, this pass has nothing to send, but it still clears the "in front" left
  // from the resume.
  manager.ScheduleForegroundNotifications();
  EXPECT_TRUE(LocalNotificationService::Pending().empty());
}

TEST_F(Reminders, OneManagerPerRunAndItsStartCancelsWhatAnEarlierRunLeft) {
  plat::NotificationContent old;
  old.text = "left from the last run";
  old.fireTime = start_ + days(2);
  // Sent straight to the service before any manager exists, just as an earlier run would have left
  // it.
  LocalNotificationService::Send(old, "default_channel");
  plat::NotificationChannelSettings deprecated;
  deprecated.id = "default_channel_id";
  LocalNotificationService::RegisterChannel(deprecated);
  auto& manager = Manager();
  EXPECT_EQ(LocalNotificationsManager::Instance(), &manager);
  EXPECT_TRUE(LocalNotificationService::Pending().empty());
  ASSERT_EQ(LocalNotificationService::Channels().size(), 1u);
  EXPECT_EQ(LocalNotificationService::Channels()[0].id, "default_channel");

  auto& second = engine_->CreateObject("Copy").AddComponent<LocalNotificationsManager>();
  // Taken before the step because the object may be gone afterwards. The Ref can still be tested
  // then, whereas the plain reference second cannot be used.
  const eng::Ref<eng::SceneObject> copy(second.Owner());
  // The second manager's start runs here, finds that there is already an instance, and destroys
  // its own object without taking the first one's place.
  engine_->Step();
  EXPECT_FALSE(copy);  // destroyed itself
  EXPECT_EQ(LocalNotificationsManager::Instance(), &manager);
  engine_->SendAppPaused(true);
  EXPECT_EQ(LocalNotificationService::Pending().size(), 8u);  // the one manager scheduled
}

}  // namespace
