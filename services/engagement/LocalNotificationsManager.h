#pragma once
// Reminders that invite the player back while the game is in the background or closed:
// short texts at fixed delays from the moment the player left (by default 12 hours, then
// 1, 3, 7, 11, 14, 21 and 28 days), paired with the delays anew, at random, on every
// scheduling. Each pause and quit replaces them with a fresh set timed from that moment;
// each start and resume cancels them all. Other code can add notifications of its own
// through providers; the game registers none.
//
// One manager per program run, on an object that survives scene loads: a second copy (the
// game scene loaded again) destroys itself when created. Remote values may replace the
// texts ("notifications_generic_texts") and the delays ("notifications_generic_times"),
// each a JSON array of texts, for the rest of the run.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/UtcTime.h"
#include "services/engagement/Notification.h"
#include "services/engagement/SerializableTimeSpan.h"

namespace Vantorel::RemoteConfig {
class RemoteConfigManager;
}

namespace Vantorel::LocalNotifications {

class LocalNotificationsManager : public eng::Component {
 public:
  // The one manager of the program run; none before it is created or once it is gone.
  static LocalNotificationsManager* Instance();

  // --- Scene data ---
  std::string GenericNotificationTitle;                        // the title of the reminders
  std::vector<std::string> GenericNotifications;               // the reminder texts
  std::vector<SerializableTimeSpan> GenericNotificationTimes;  // empty: the default delays
  // A reminder is dropped when a provider's notification falls within this of its delay.
  SerializableTimeSpan NoGenericNotificationWindow{std::string("2h")};
  std::string DefaultSmallIconIdentifier;
  std::string DefaultLargeIconIdentifier;
  glm::vec4 DefaultIconColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<NotificationChannel> NotificationChannels{NotificationChannel::DEFAULT_CHANNEL()};
  std::vector<std::string> DeprecatedNotificationChannels{"default_channel_id"};
  // Where the remote values come from; none: RemoteConfigManager::Instance() (tests set one).
  RemoteConfig::RemoteConfigManager* remoteConfig = nullptr;

  // The delays used when none are set: 12h, 1d, 3d, 7d, 11d, 14d, 21d, 28d.
  static const std::vector<SerializableTimeSpan>& DefaultGenericNotificationTimes();

  static void RegisterNotificationChannel(const NotificationChannel& channel);
  static void DeleteNotificationChannel(const std::string& channelId);
  // Appends the provider unless it is registered already.
  void RegisterNotificationProvider(std::shared_ptr<ILocalNotificationProvider> provider);
  void UnregisterNotificationProvider(const std::shared_ptr<ILocalNotificationProvider>& provider);

  // Cancels everything, then schedules every provider's notifications and the reminders.
  void ScheduleAllNotifications();
  // Cancels everything, then schedules the providers' notifications marked ShowInForeground.
  void ScheduleForegroundNotifications();
  void ClearDisplayedNotifications();
  void ClearScheduledNotifications();
  void ClearAllNotifications();

  // Called when created: the first copy becomes Instance and survives scene loads; a later
  // one destroys its object.
  void OnCreated() override;
  // Called on the first frame: deletes the deprecated channels, registers the channels,
  // then schedules the foreground notifications.
  void OnFirstFrame() override;
  // Called on pause (schedules everything) and resume (the foreground ones only).
  void OnAppPaused(bool paused) override;
  // Called when the game quits: schedules everything.
  void OnAppQuit() override;

 private:
  void ScheduleNotification(const Notification& notification);
  // Now plus `delay`, in UTC; none (logged once, naming `what`) for a delay not ahead or
  // beyond the clock.
  std::optional<eng::WallTime> FireTime(Duration delay, const std::string& what);
  // Reads the remote lists into the fields; false (logged) when one cannot be read, and
  // then the fields keep what they held.
  bool ReadRemoteLists();
  // Logs a problem the first time it is seen in this run (every pass would repeat it).
  void LogOnce(bool error, const std::string& message);
  RemoteConfig::RemoteConfigManager& Remote() const;

  std::vector<std::shared_ptr<ILocalNotificationProvider>> _notificationProviders;
  std::set<std::string> reported_;
};

}  // namespace Vantorel::LocalNotifications
