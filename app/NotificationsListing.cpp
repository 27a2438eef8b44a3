/*
 * Prints the stored notification schedule as a text table, soonest first, followed by the totals.
 * The records are read from the data folder's storage, those already due are counted as shown, and
 * the rest are sorted and laid out in columns. The exit code is 1 when the storage cannot be read,
 * otherwise 0, even with nothing pending.
 */
#include "app/NotificationsListing.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "platform/notifications/LocalNotificationService.h"

namespace zx {
namespace {

// "3d 4h", "11h 59m", "5m", "40s": how long until a notification fires.
std::string TimeUntil(std::chrono::seconds left) {
  // Gives the two largest units at most and cuts off the rest: 97200 s is 1 day and 10800 s over,
  // so "1d 3h", while 3599 s is "59m".
  const long long s = left.count();
  char text[32];
  if (s >= 86400) {
    std::snprintf(text, sizeof text, "%lldd %lldh", s / 86400, s % 86400 / 3600);
  } else if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lldh %lldm", s / 3600, s % 3600 / 60);
  } else if (s >= 60) {
    std::snprintf(text, sizeof text, "%lldm", s / 60);
  } else {
    std::snprintf(text, sizeof text, "%llds", s);
  }
  return text;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

int PrintNotifications(std::FILE* out) {
  const auto storage = plat::LocalNotificationService::DataFolderStorage();
  std::vector<plat::NotificationRecord> pending, shown;
  std::string error;
  if (!plat::LocalNotificationService::Read(*storage, pending, shown, error)) {
    std::fprintf(stderr, "zephyrax: the notifications cannot be read: %s\n", error.c_str());
    return 1;
  }
  const eng::WallTime now = eng::Application::Now();
  // What is due has been shown by now, as the next start of the game will record.
  auto due = std::stable_partition(pending.begin(), pending.end(),
                                   [&](const auto& r) { return r.content.fireTime > now; });
  // Counted before the erase, which invalidates `due`. With five pending, two of them due, and
  // three shown, the totals become three pending and five shown.
  const std::size_t shownCount = shown.size() + static_cast<std::size_t>(pending.end() - due);
  pending.erase(due, pending.end());
  // Stable, like the partition above, so notifications firing at the same time stay in their
  // stored order.
  std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
    return a.content.fireTime < b.content.fireTime;
  });

  std::fprintf(out, "Notifications in %s at %s:\n", storage->Describe().c_str(),
               eng::FormatUtcTime(std::chrono::floor<std::chrono::seconds>(now)).c_str());
  if (pending.empty()) {
    std::fprintf(out, "none pending, %zu shown\n", shownCount);
    return 0;
  }
  struct Row {
    std::string id, fires, in, channel, title, text;
  };
  // The headings are a row like the others, so they count towards the column widths too.
  std::vector<Row> rows{{"id", "fires (local time)", "in", "channel", "title", "text"}};
  for (const auto& r : pending) {
    // Only times after `now` are left, so the difference is positive; under a second it is floored
    // to "0s".
    rows.push_back({std::to_string(r.id), eng::FormatLocalTime(r.content.fireTime),
                    TimeUntil(std::chrono::floor<std::chrono::seconds>(r.content.fireTime - now)),
                    r.channel, r.content.title, r.content.text});
  }
  // Five widths for six columns: the text comes last and needs no padding.
  std::size_t widths[5] = {};
  for (const Row& row : rows) {
    const std::string* cells[5] = {&row.id, &row.fires, &row.in, &row.channel, &row.title};
    for (int i = 0; i < 5; ++i) widths[i] = std::max(widths[i], cells[i]->size());
  }
  for (const Row& row : rows) {
    std::fprintf(out, "  %s  %s  %s  %s  %s  %s\n", Padded(row.id, widths[0]).c_str(),
                 Padded(row.fires, widths[1]).c_str(), Padded(row.in, widths[2]).c_str(),
                 Padded(row.channel, widths[3]).c_str(), Padded(row.title, widths[4]).c_str(),
                 row.text.c_str());
  }
  std::fprintf(out, "%zu pending, %zu shown\n", pending.size(), shownCount);
  return 0;
}

}  // namespace zx
