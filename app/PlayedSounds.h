#pragma once
// The record of the sounds the game started, for dumps: the ids of the last kKept, in the
// order they started, and how many started in all. Its size is fixed, so a long session
// (the autopilot's hours, a day in a browser tab) neither grows it nor allocates for it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

class PlayedSounds {
 public:
  static constexpr std::size_t kKept = 256;

  PlayedSounds() {
    // Room for any of the game's ids, so that recording one never allocates.
    for (std::string& slot : slots_) slot.reserve(kIdRoom);
  }

  void Add(std::string_view id) {
    slots_[static_cast<std::size_t>(total_ % kKept)].assign(id);
    ++total_;
  }
  // How many sounds started in all.
  std::uint64_t Total() const { return total_; }
  // The last kKept ids (fewer at first), oldest first.
  std::vector<std::string> Last() const {
    std::vector<std::string> ids;
    const std::uint64_t first = total_ > kKept ? total_ - kKept : 0;
    for (std::uint64_t i = first; i < total_; ++i) {
      ids.push_back(slots_[static_cast<std::size_t>(i % kKept)]);
    }
    return ids;
  }

 private:
  static constexpr std::size_t kIdRoom = 32;
  std::array<std::string, kKept> slots_;
  std::uint64_t total_ = 0;
};

}  // namespace zx
