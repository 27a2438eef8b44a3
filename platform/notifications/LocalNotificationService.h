#pragma once
// The phone's local notification service, locally: channels, and notifications that fire
// at a moment of the wall clock while the game is in the background or closed.
//
// The schedule lives in "notifications.json" in the persistent data folder (or in the
// storage set with UseStorage: the browser's local storage), rewritten whole, in one step,
// on every change:
//
//   { "nextId": 3,
//     "channels": [ { "id": "default_channel", "name": "Default Channel", ... } ],
//     "pending": [ { "id": 1, "channel": "default_channel", "title": "...", "text": "...",
//                    "fireTimeUtc": "2025-03-02T00:00:00Z",
//                    "fireTimeLocal": "2025-03-02T01:00:00+01:00", "delaySeconds": 43200,
//                    "fields": { "number": 1, "style": 2, "colour": [1, 1, 1, 1],
//                                "smallIcon": "", "largeIcon": "" } } ],
//   "shown": [ ... the same, for notifications whose time came ... ] }
//
// Open reads it at the start of a launch; pending notifications whose time has passed
// then move to the shown ones, as the phone has shown them meanwhile. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/UtcTime.h"
#include "engine/prefs/Preferences.h"

namespace plat {

struct NotificationChannelSettings {
  std::string id;
  std::string name;         // shown in the phone's settings
  int importance = 3;       // 0 none, 2 low, 3 default, 4 high
  std::string description;  // shown in the phone's settings
  bool canShowBadge = true;
  bool enableLights = true;
  bool enableVibration = true;
  int lockScreenVisibility = 1;  // -1 secret, 0 private, 1 public
  bool operator==(const NotificationChannelSettings&) const = default;
};

// What a notification shows, and when.
struct NotificationContent {
  std::string title;
  std::string text;
  eng::WallTime fireTime;  // UTC
  int number = 1;          // the badge number
  int style = 2;           // 0 none, 2 big text
  glm::vec4 colour{1.0f};  // accent colour, RGBA
  std::string smallIcon;
  std::string largeIcon;
};

struct NotificationRecord {
  int id = 0;
  std::string channel;
  NotificationContent content;
  double delaySeconds = 0.0;  // from the moment it was sent to its fire time
};

class LocalNotificationService {
 public:
  static constexpr const char* kFileName = "notifications.json";

  // Adds the channel, or replaces the one with its id.
  static void RegisterChannel(const NotificationChannelSettings& channel);
  static void DeleteChannel(std::string_view channelId);
  // Schedules `content` on `channel`; returns its id. A channel that is not registered gets
  // a warning (a phone would not show the notification).
  static int Send(const NotificationContent& content, std::string_view channel);
  // Cancels every notification, the shown ones, or the pending ones.
  static void CancelAll();
  static void CancelDisplayed();
  static void CancelScheduled();

  // --- Stand-in: the program, the dump, the listing, tests ---

  // Reads the kept schedule at the start of a launch (none: notifications.json in the data
  // folder) and moves passed notifications to the shown ones. A damaged schedule is kept
  // aside, logged as an error, and replaced by an empty one.
  static void Open(std::unique_ptr<eng::PreferencesStorage> storage = nullptr);
  static const std::vector<NotificationChannelSettings>& Channels();
  static const std::vector<NotificationRecord>& Pending();  // in the order sent
  static const std::vector<NotificationRecord>& Shown();
  // The schedule's JSON text, as kept.
  static std::string ScheduleText();
  // Reads the schedule in `storage` without changing it; false, with the reason, when it
  // cannot be read.
  static bool Read(eng::PreferencesStorage& storage, std::vector<NotificationRecord>& pending,
                   std::vector<NotificationRecord>& shown, std::string& error);
  // notifications.json in the data folder as a storage.
  static std::unique_ptr<eng::PreferencesStorage> DataFolderStorage();
  // Nothing kept, nothing registered, the data folder's file (tests).
  static void ResetForTests();
};

}  // namespace plat
