/*
 * Keeps the notification schedule in one in-memory state and mirrors it to a storage as JSON. The
 * calls that change channels or notifications edit that state and then call Save, which writes the
 * whole schedule again. Open discards the state and loads the stored schedule, so it belongs
 * before the other calls. It is also the one place that moves pending notifications to the shown
 * ones; during a run they stay pending after their time. Read parses through the same ReadSchedule
 * but leaves the state alone.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/ServiceFileStorage.h"
#include "platform/ServiceFiles.h"
#include "platform/StandInReset.h"

namespace plat {
namespace {

// The plain (sorted) form: the file is read by key, and the browser build has only this reader.
using Json = nlohmann::json;

// Only the channels, the two lists and `nextId` are stored; `storage` and `saveFailing` belong to
// this run.
struct ServiceState {
  std::unique_ptr<eng::PreferencesStorage> storage;  // none: the data folder's file
  std::vector<NotificationChannelSettings> channels;
  std::vector<NotificationRecord> pending;
  std::vector<NotificationRecord> shown;
  int nextId = 1;
  bool saveFailing = false;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&LocalNotificationService::ResetForTests};

Json ChannelJson(const NotificationChannelSettings& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"importance", c.importance},
          {"description", c.description},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"lockScreenVisibility", c.lockScreenVisibility}};
}

// Each field is required: `at` throws on a missing key, and the whole schedule then counts as
// damaged. A field added here without a fallback would do that to schedules stored earlier.
NotificationChannelSettings ChannelFrom(const Json& j) {
  NotificationChannelSettings c;
  c.id = j.at("id").get<std::string>();
  c.name = j.at("name").get<std::string>();
  c.importance = j.at("importance").get<int>();
  c.description = j.at("description").get<std::string>();
  c.canShowBadge = j.at("canShowBadge").get<bool>();
  c.enableLights = j.at("enableLights").get<bool>();
  c.enableVibration = j.at("enableVibration").get<bool>();
  c.lockScreenVisibility = j.at("lockScreenVisibility").get<int>();
  return c;
}

Json RecordJson(const NotificationRecord& r) {
  const NotificationContent& n = r.content;
  // Lists of pairs that start with a string become JSON objects, the four colour numbers an array.
  // RecordFrom takes the moment from `fireTimeUtc` and ignores `fireTimeLocal`.
  return {{"id", r.id},
          {"channel", r.channel},
          {"title", n.title},
          {"text", n.text},
          {"fireTimeUtc", eng::FormatUtcTime(n.fireTime)},
          {"fireTimeLocal", eng::FormatLocalTime(n.fireTime)},
          {"delaySeconds", r.delaySeconds},
          {"fields",
           {{"number", n.number},
            {"style", n.style},
            {"colour", {n.colour.r, n.colour.g, n.colour.b, n.colour.a}},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon}}}};
}

NotificationRecord RecordFrom(const Json& j) {
  NotificationRecord r;
  r.id = j.at("id").get<int>();
  r.channel = j.at("channel").get<std::string>();
  NotificationContent& n = r.content;
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  const std::string fireTime = j.at("fireTimeUtc").get<std::string>();
  const auto moment = eng::ParseUtcTime(fireTime);
  if (!moment) throw std::runtime_error("the fire time \"" + fireTime + "\" is no UTC time");
  n.fireTime = *moment;
  r.delaySeconds = j.at("delaySeconds").get<double>();
  const Json& fields = j.at("fields");
  n.number = fields.at("number").get<int>();
  n.style = fields.at("style").get<int>();
  const Json& colour = fields.at("colour");
  // Without the size check, an index past the end of a const array would be undefined behaviour,
  // not an exception.
  if (!colour.is_array() || colour.size() != 4) throw std::runtime_error("a colour is not RGBA");
  n.colour = {colour[0].get<float>(), colour[1].get<float>(), colour[2].get<float>(),
              colour[3].get<float>()};
  n.smallIcon = fields.at("smallIcon").get<std::string>();
  n.largeIcon = fields.at("largeIcon").get<std::string>();
  return r;
}

Json ScheduleJson(const ServiceState& s) {
  Json channels = Json::array(), pending = Json::array(), shown = Json::array();
  for (const auto& c : s.channels) channels.push_back(ChannelJson(c));
  for (const auto& r : s.pending) pending.push_back(RecordJson(r));
  for (const auto& r : s.shown) shown.push_back(RecordJson(r));
  return {{"nextId", s.nextId}, {"channels", channels}, {"pending", pending}, {"shown", shown}};
}

// Reads a kept schedule into `into`; throws with the reason when it is no schedule.
void ReadSchedule(const std::string& text, ServiceState& into) {
  // A throw part way leaves `into` half filled, so callers pass a fresh state and drop it on
  // failure.
  const Json j = Json::parse(text);
  if (!j.is_object()) throw std::runtime_error("it is not an object");
  into.nextId = j.at("nextId").get<int>();
  for (const Json& c : j.at("channels")) into.channels.push_back(ChannelFrom(c));
  for (const Json& r : j.at("pending")) into.pending.push_back(RecordFrom(r));
  for (const Json& r : j.at("shown")) into.shown.push_back(RecordFrom(r));
  if (into.nextId < 1) throw std::runtime_error("nextId is below 1");
}

eng::PreferencesStorage& Storage() {
  // Held here so that the returned reference outlives the call. When no storage is set, each call
  // replaces the object, so a reference from an earlier call dangles after the next one, and Save
  // makes such a call.
  static std::unique_ptr<eng::PreferencesStorage> dataFolder;
  if (State().storage) return *State().storage;
  // The data folder of the moment (tests and the runner point it elsewhere).
  dataFolder = LocalNotificationService::DataFolderStorage();
  return *dataFolder;
}

// Every change is kept at once; a failure is logged once until a save works again.
void Save() {
  ServiceState& s = State();
  std::string error;
  eng::PreferencesStorage& storage = Storage();
  if (storage.Save(ScheduleJson(s).dump(2), error)) {
    if (s.saveFailing) eng::Log::Info("Notifications: saved to " + storage.Describe() + " again");
    s.saveFailing = false;
  } else if (!s.saveFailing) {
    s.saveFailing = true;
    eng::Log::Error("Notifications: the schedule could not be saved to " + storage.Describe() +
                    ": " + error);
  }
}

}  // namespace

void LocalNotificationService::RegisterChannel(const NotificationChannelSettings& channel) {
  auto& channels = State().channels;
  auto it = std::find_if(channels.begin(), channels.end(),
                         [&](const auto& c) { return c.id == channel.id; });
  if (it != channels.end()) {
    *it = channel;
  } else {
    channels.push_back(channel);
  }
  Save();
}

void LocalNotificationService::DeleteChannel(std::string_view channelId) {
  auto& channels = State().channels;
  const auto before = channels.size();
  std::erase_if(channels, [&](const auto& c) { return c.id == channelId; });
  // An unknown id changes nothing and writes nothing. Notifications already sent on a deleted
  // channel stay.
  if (channels.size() != before) Save();
}

int LocalNotificationService::Send(const NotificationContent& content, std::string_view channel) {
  ServiceState& s = State();
  const bool known = std::any_of(s.channels.begin(), s.channels.end(),
                                 [&](const auto& c) { return c.id == channel; });
  // Only a warning: the notification is scheduled and gets an id all the same.
  if (!known) {
    eng::Log::Warning("Notifications: channel '" + std::string(channel) +
                      "' is not registered; a phone would not show \"" + content.title + "\"");
  }
  NotificationRecord record;
  record.id = s.nextId++;
  record.channel = std::string(channel);
  record.content = content;
  // To the millisecond: the sender read the clock a moment before, and "21600" reads better
  // than "21599.99999".
  const auto delay =
      std::chrono::round<std::chrono::milliseconds>(content.fireTime - eng::Application::Now());
  // A fire time already past gives a negative delay: 1.5 seconds ago is stored as -1.5.
  record.delaySeconds = std::chrono::duration<double>(delay).count();
  s.pending.push_back(std::move(record));
  Save();
  return s.pending.back().id;
}

void LocalNotificationService::CancelAll() {
  // `nextId` is left alone, so a later notification does not reuse a cancelled id.
  State().pending.clear();
  State().shown.clear();
  Save();
}

void LocalNotificationService::CancelDisplayed() {
  State().shown.clear();
  Save();
}

void LocalNotificationService::CancelScheduled() {
  State().pending.clear();
  Save();
}

void LocalNotificationService::Open(std::unique_ptr<eng::PreferencesStorage> storage) {
  ServiceState& s = State();
  // The reset comes first, as it also clears `storage`. A null argument then makes Storage fall
  // back to the data folder's file.
  s = ServiceState{};
  s.storage = std::move(storage);
  eng::PreferencesStorage& where = Storage();
  std::optional<std::string> text;
  std::string error;
  if (!where.Load(text, error)) {
    eng::Log::Error("Notifications: the schedule in " + where.Describe() + " cannot be read (" +
                    error + "); starting from none");
    // No Save here: the unreadable schedule stays in place until the next change is saved.
    return;
  }
  if (!text) return;
  // Parsed into a separate state so that a failure part way leaves the lists in `s` empty.
  ServiceState read;
  try {
    ReadSchedule(*text, read);
  } catch (const std::exception& e) {
    std::string asideError;
    // Done before the Save below, which overwrites the damaged text with an empty schedule.
    const std::string aside = where.KeepAside(*text, asideError);
    eng::Log::Error(
        "Notifications: the schedule in " + where.Describe() + " is damaged (" + e.what() + "); " +
        (aside.empty() ? "it could not be kept aside: " + asideError : "kept as " + aside) +
        "; starting from none");
    Save();
    return;
  }
  // Moved field by field: assigning `read` whole would drop the storage just set.
  s.channels = std::move(read.channels);
  s.pending = std::move(read.pending);
  s.shown = std::move(read.shown);
  s.nextId = read.nextId;
  // While the game was away the phone showed the ones whose time came.
  const eng::WallTime now = eng::Application::Now();
  // Notifications still to come go to the front, and both groups keep their order. At 12:00,
  // pending 09:00, 15:00, 10:00 becomes 15:00, 09:00, 10:00, and the last two move to `shown`. A
  // fire time equal to now counts as passed.
  auto passed = std::stable_partition(s.pending.begin(), s.pending.end(),
                                      [&](const auto& r) { return r.content.fireTime > now; });
  if (passed == s.pending.end()) return;
  s.shown.insert(s.shown.end(), passed, s.pending.end());
  s.pending.erase(passed, s.pending.end());
  Save();
}

const std::vector<NotificationChannelSettings>& LocalNotificationService::Channels() {
  return State().channels;
}
const std::vector<NotificationRecord>& LocalNotificationService::Pending() {
  return State().pending;
}
const std::vector<NotificationRecord>& LocalNotificationService::Shown() { return State().shown; }

// The same indent as in Save, so this is the text a save would write now.
std::string LocalNotificationService::ScheduleText() { return ScheduleJson(State()).dump(2); }

bool LocalNotificationService::Read(eng::PreferencesStorage& storage,
                                    std::vector<NotificationRecord>& pending,
                                    std::vector<NotificationRecord>& shown, std::string& error) {
  std::optional<std::string> text;
  if (!storage.Load(text, error)) return false;
  // Nothing stored is a success and leaves the caller's lists as they were.
  if (!text) return true;
  ServiceState read;
  try {
    ReadSchedule(*text, read);
  } catch (const std::exception& e) {
    error = storage.Describe() + " is damaged: " + e.what();
    return false;
  }
  // Reached only after a complete parse. Notifications whose time has passed can still be listed
  // as pending here, since only Open moves them.
  pending = std::move(read.pending);
  shown = std::move(read.shown);
  return true;
}

std::unique_ptr<eng::PreferencesStorage> LocalNotificationService::DataFolderStorage() {
  return std::make_unique<ServiceFileStorage>(ServiceFilePath(kFileName));
}

// Clears memory only; the stored schedule stays in its storage until the next save.
void LocalNotificationService::ResetForTests() { State() = ServiceState{}; }

}  // namespace plat
