/*
 * Keeps the platform's scheduled notifications in step with whether the player is in the app. Each
 * pass cancels everything, then asks the registered providers again, so a pass replaces the one
 * before it. In the foreground only notifications marked for it are scheduled; on pause or quit
 * all of them are, followed by generic reminders whose texts and delays may come from remote
 * configuration. Fire times are checked in one place, which skips and logs unusable delays. One
 * instance holds the shared slot, and the lifecycle callbacks of any other do nothing.
 */
#include "services/engagement/LocalNotificationsManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "platform/notifications/LocalNotificationService.h"
#include "services/engagement/ListExtensions.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Vantorel::LocalNotifications {
namespace {

using RemoteConfig::RemoteConfigManager;

constexpr const char* kGenericNotificationsThreadId = "genericNotifications";

// Whether `a` and `b` are at most `window` apart; exact, and free of overflow for any two.
bool Within(Duration a, Duration b, Duration window) {
  // A negative window matches nothing; cast to unsigned it would turn into a huge one and match
  // nearly any pair.
  if (window < Duration::zero()) return false;
  const auto x = static_cast<std::uint64_t>(a.count());
  const auto y = static_cast<std::uint64_t>(b.count());
  // Subtracting the smaller from the larger in unsigned arithmetic wraps to the true distance: for
  // a = 5 and b = -3, y is 2^64 - 3 and x - y is 8. A signed difference could overflow for values
  // far apart.
  return (a >= b ? x - y : y - x) <= static_cast<std::uint64_t>(window.count());
}

eng::Ref<LocalNotificationsManager>& TheInstance() {
  static eng::Ref<LocalNotificationsManager> instance;
  return instance;
}

}  // namespace

const NotificationChannel& NotificationChannel::DEFAULT_CHANNEL() {
  static const NotificationChannel channel = [] {
    NotificationChannel c;
    c.Id = DEFAULT_CHANNEL_ID;
    c.Name = "Default Channel";
    c.Description = "Default notifications";
    return c;
  }();
  return channel;
}

LocalNotificationsManager* LocalNotificationsManager::Instance() { return TheInstance().Get(); }

const std::vector<SerializableTimeSpan>&
LocalNotificationsManager::DefaultGenericNotificationTimes() {
  static const std::vector<SerializableTimeSpan> times = [] {
    std::vector<SerializableTimeSpan> list;
    for (const char* text : {"12h", "1d", "3d", "7d", "11d", "14d", "21d", "28d"}) {
      list.emplace_back(std::string(text));
    }
    return list;
  }();
  return times;
}

void LocalNotificationsManager::RegisterNotificationChannel(const NotificationChannel& channel) {
  plat::NotificationChannelSettings settings;
  // The platform settings take plain strings, so an absent field is sent as an empty one.
  settings.id = channel.Id.value_or("");
  settings.name = channel.Name.value_or("");
  settings.importance = static_cast<int>(channel.Importance);
  settings.description = channel.Description.value_or("");
  settings.canShowBadge = channel.CanShowBadge;
  settings.enableLights = channel.EnableLights;
  settings.enableVibration = channel.EnableVibration;
  settings.lockScreenVisibility = static_cast<int>(channel.LockScreen);
  plat::LocalNotificationService::RegisterChannel(settings);
}

void LocalNotificationsManager::DeleteNotificationChannel(const std::string& channelId) {
  plat::LocalNotificationService::DeleteChannel(channelId);
}

void LocalNotificationsManager::RegisterNotificationProvider(
    std::shared_ptr<ILocalNotificationProvider> provider) {
  if (!provider) return;
  // Compared by pointer. A provider listed twice would be asked twice in each pass, and its
  // notifications would be sent twice.
  if (std::find(_notificationProviders.begin(), _notificationProviders.end(), provider) !=
      _notificationProviders.end()) {
    return;
  }
  _notificationProviders.push_back(std::move(provider));
}

void LocalNotificationsManager::UnregisterNotificationProvider(
    const std::shared_ptr<ILocalNotificationProvider>& provider) {
  // Does nothing for a provider that is not registered. What it already scheduled stays until the
  // next pass cancels it.
  std::erase(_notificationProviders, provider);
}

void LocalNotificationsManager::ScheduleForegroundNotifications() {
  // Also removes the reminders that the pause or quit pass left, so they do not fire while the
  // player is in the app.
  ClearAllNotifications();
  for (const auto& provider : _notificationProviders) {
    for (const Notification& notification : provider->GetNotifications()) {
      if (notification.ShowInForeground) ScheduleNotification(notification);
    }
  }
}

void LocalNotificationsManager::ScheduleAllNotifications() {
  ClearAllNotifications();
  // Delays of the providers' notifications, gathered for the crowding test on the reminders below.
  std::vector<Duration> providerTimes;
  for (const auto& provider : _notificationProviders) {
    for (const Notification& notification : provider->GetNotifications()) {
      providerTimes.push_back(notification.TimeToShow);
      ScheduleNotification(notification);
    }
  }
  // A remote list that cannot be read ends the pass before the reminders.
  if (!ReadRemoteLists()) return;
  // Runs after the remote read, so the built-in delays serve only when neither the remote list nor
  // the manager's own gave any.
  if (GenericNotificationTimes.empty()) {
    GenericNotificationTimes = DefaultGenericNotificationTimes();
  }

  // Only a copy of the texts is shuffled. The delays keep their order, so a pass pairs the same
  // delays with different texts.
  const std::vector<std::string> texts =
      ListExtensions::Shuffled(GenericNotifications, GetEngine().GetRandom());
  // Texts and delays pair up by index and the longer list's tail is left out: five texts with the
  // eight default delays use 12h, 1d, 3d, 7d and 11d.
  const std::size_t n = std::min(texts.size(), GenericNotificationTimes.size());
  const Duration window = NoGenericNotificationWindow.TimeSpan();
  for (std::size_t i = 0; i < n; ++i) {
    const Duration t = GenericNotificationTimes[i].TimeSpan();
    // Only a check: ScheduleNotification works out the fire time itself. Testing here lets the log
    // name the delay as written, where the shuffled text would make a new message for LogOnce from
    // pass to pass.
    if (!FireTime(t, "the reminder delay \"" + GenericNotificationTimes[i].TimeSpanText() + "\"")) {
      continue;
    }
    // A provider's notification close to this delay (both ends included) takes its place.
    const bool crowded = std::any_of(providerTimes.begin(), providerTimes.end(),
                                     [&](Duration p) { return Within(p, t, window); });
    // With a window of one hour, a provider's notification at 23h drops the 1d reminder, while one
    // at 22h leaves it. The text paired with a dropped delay is not moved to another one.
    if (crowded) continue;
    Notification reminder;
    reminder.Title = GenericNotificationTitle;
    reminder.Text = texts[i];
    reminder.TimeToShow = t;
    reminder.Badge = 1;
    reminder.Style = NotificationStyle::BigTextStyle;
    reminder.ThreadIdentifier = kGenericNotificationsThreadId;
    ScheduleNotification(reminder);
  }
}

bool LocalNotificationsManager::ReadRemoteLists() {
  const RemoteConfigManager& remote = Remote();
  try {
    std::optional<std::vector<std::string>> texts;
    // An absent, null or empty remote list keeps the texts in memory, so remote configuration can
    // replace the texts but not remove them.
    if (remote.TryGet(RemoteConfigManager::kNotificationsGenericTexts, texts) && texts &&
        !texts->empty()) {
      GenericNotifications = std::move(*texts);
    }
    // Read after the texts have been stored: when this list fails, the new texts stay in place
    // although the pass schedules no reminders.
    std::optional<std::vector<std::string>> times;
    if (remote.TryGet(RemoteConfigManager::kNotificationsGenericTimes, times) && times &&
        !times->empty()) {
      // Read whole before it replaces anything: a bad entry leaves the list as it was.
      std::vector<SerializableTimeSpan> read;
      for (std::string& text : *times) read.emplace_back(std::move(text));
      GenericNotificationTimes = std::move(read);
    }
    return true;
  } catch (const std::exception& e) {
    // The caller stops on false, but the providers' notifications were sent before this read and
    // stay scheduled.
    LogOnce(true, std::string("Reminders: no reminders are scheduled: ") + e.what());
    return false;
  }
}

std::optional<eng::WallTime> LocalNotificationsManager::FireTime(Duration delay,
                                                                 const std::string& what) {
  const std::string standard = " (" + SerializableTimeSpan::StandardText(delay) + ")";
  // Zero counts as not ahead, so a notification cannot be used to show something at once.
  if (delay <= Duration::zero()) {
    LogOnce(false, "Reminders: " + what + standard + " is not ahead; skipped");
    return std::nullopt;
  }
  // In UTC: a change of the local clock (summer time) moves no fire time.
  const eng::WallTime now = eng::Application::Now();
  // Compared in seconds: the clock's own unit differs between toolchains (nanoseconds,
  // microseconds), and converting the room left to ticks could overflow.
  using Seconds = std::chrono::duration<double>;
  // Turns away a delay that would carry the sum below past the last time the clock can hold; a
  // delay that just reaches it is refused too.
  if (Seconds(delay) >= Seconds(eng::WallTime::max() - now)) {
    LogOnce(false, "Reminders: " + what + standard + " is too far ahead; skipped");
    return std::nullopt;
  }
  // The cast drops any part of the delay finer than the clock's unit.
  return now + std::chrono::duration_cast<eng::WallTime::duration>(delay);
}

void LocalNotificationsManager::ScheduleNotification(const Notification& notification) {
  // The delay counts from this call, so a pass that schedules the same notification again starts
  // its wait anew.
  const auto fireTime = FireTime(notification.TimeToShow,
                                 "the notification \"" + notification.Text.value_or("") + "\"");
  if (!fireTime) return;
  plat::NotificationContent content;
  // The defaults stand in for absent fields only; a title or icon set to an empty string is sent
  // as it is.
  content.title = notification.Title.value_or(GenericNotificationTitle);
  content.text = notification.Text.value_or("");
  content.fireTime = *fireTime;
  content.number = notification.Badge;
  content.style = static_cast<int>(notification.Style);
  content.colour = notification.IconColor.value_or(DefaultIconColor);
  content.smallIcon = notification.SmallIcon.value_or(DefaultSmallIconIdentifier);
  content.largeIcon = notification.LargeIcon.value_or(DefaultLargeIconIdentifier);
  plat::LocalNotificationService::Send(
      content, notification.ChannelId.value_or(NotificationChannel::DEFAULT_CHANNEL_ID));
}

void LocalNotificationsManager::ClearDisplayedNotifications() {
  plat::LocalNotificationService::CancelDisplayed();
}

void LocalNotificationsManager::ClearScheduledNotifications() {
  plat::LocalNotificationService::CancelScheduled();
}

void LocalNotificationsManager::ClearAllNotifications() {
  plat::LocalNotificationService::CancelAll();
}

void LocalNotificationsManager::OnCreated() {
  // The first instance keeps the slot; a later one gives up its owner and leaves the slot alone.
  if (Instance()) {
    GetEngine().Destroy(Owner());
    return;
  }
  TheInstance() = this;
  // The manager must outlive scene changes, or the pause and quit callbacks that schedule the
  // reminders would be lost with the scene.
  GetEngine().KeepAcrossLoads(Owner());
}

void LocalNotificationsManager::OnFirstFrame() {
  if (Instance() != this) return;
  // Old channels go first, so an id found in both lists ends up registered.
  for (const std::string& id : DeprecatedNotificationChannels) DeleteNotificationChannel(id);
  for (const NotificationChannel& channel : NotificationChannels) {
    RegisterNotificationChannel(channel);
  }
  // Clears what the last session left scheduled on pause or quit.
  ScheduleForegroundNotifications();
}

void LocalNotificationsManager::OnAppPaused(bool paused) {
  if (Instance() != this) return;
  // Once in the background the app may not run again, so the whole set is handed to the platform
  // now and withdrawn on return.
  if (paused) {
    ScheduleAllNotifications();
  } else {
    ScheduleForegroundNotifications();
  }
}

void LocalNotificationsManager::OnAppQuit() {
  // A quit that follows a pause sends no doubles, since the pass cancels the earlier set first.
  if (Instance() == this) ScheduleAllNotifications();
}

void LocalNotificationsManager::LogOnce(bool error, const std::string& message) {
  // The whole message is the key, so passes that meet the same problem log it once, while a
  // changed delay or text counts as new.
  if (!reported_.insert(message).second) return;
  if (error) {
    eng::Log::Error(message);
  } else {
    eng::Log::Warning(message);
  }
}

RemoteConfigManager& LocalNotificationsManager::Remote() const {
  // A manager without its own configuration reads the shared one.
  return remoteConfig ? *remoteConfig : RemoteConfigManager::Instance();
}

}  // namespace Vantorel::LocalNotifications
