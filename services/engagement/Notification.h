#pragma once
// What the reminders are made of: a notification to schedule, the channels they go out on,
// and the providers through which other code can supply notifications of its own.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "services/engagement/SerializableTimeSpan.h"

namespace Vantorel::LocalNotifications {

enum class NotificationStyle { None = 0, BigTextStyle = 2 };
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class NotificationLockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

// One notification to schedule; fields left empty take the manager's defaults.
struct Notification {
  std::optional<std::string> Title;  // none: the manager's GenericNotificationTitle
  std::optional<std::string> Text;
  Duration TimeToShow{0};  // from the moment it is scheduled
  int Badge = 1;
  std::optional<std::string> ChannelId;  // none: "default_channel"
  std::optional<std::string> SmallIcon;
  std::optional<std::string> LargeIcon;
  std::optional<glm::vec4> IconColor;
  NotificationStyle Style = NotificationStyle::BigTextStyle;
  std::optional<std::string> ThreadIdentifier;  // grouping; not passed on to the phone
  bool ShowInForeground = false;  // also scheduled while the game is in the foreground
};

// A channel registered with the phone: its name and description show in the settings.
struct NotificationChannel {
  static constexpr const char* DEFAULT_CHANNEL_ID = "default_channel";
  // "default_channel", "Default Channel", "Default notifications", all else as below.
  static const NotificationChannel& DEFAULT_CHANNEL();

  std::optional<std::string> Id;
  std::optional<std::string> Name;
  NotificationImportance Importance = NotificationImportance::Default;
  std::optional<std::string> Description;
  bool CanShowBadge = true;
  bool EnableLights = true;
  bool EnableVibration = true;
  NotificationLockScreenVisibility LockScreen = NotificationLockScreenVisibility::Public;
};

class ILocalNotificationProvider {
 public:
  virtual ~ILocalNotificationProvider() = default;
  // The notifications to schedule now, in order.
  virtual std::vector<Notification> GetNotifications() = 0;
};

}  // namespace Vantorel::LocalNotifications
