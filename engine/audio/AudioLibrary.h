#pragma once
// The audio library: items played by text id, grouped in categories with a volume each,
// a master volume, and the voices of audio sources (AudioSource.h). It keeps the time of
// every voice itself, advanced by Update() with the frame's unscaled time, so whether an
// item is playing reads the same with a sound device and without one.
//
// Clips and items are added at start-up (that may allocate); playing, stopping and asking
// afterwards allocate nothing. Sources must not outlive their library.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace eng {

// The two categories every library has.
inline constexpr std::string_view kMusicCategory = "Music";
inline constexpr std::string_view kSfxCategory = "SFX";

struct AudioItem {
  std::string id;
  std::string category;  // a category of the library
  AudioClipId clip;
  float volume = 1.0f;  // 0 .. 1, times the category and master volumes
  bool loop = false;
};

class AudioLibrary {
 public:
  // Without a back end the library runs silently on the null back end.
  explicit AudioLibrary(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioLibrary();
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;

  std::string_view BackendName() const { return backend_->Name(); }

  // --- Categories -------------------------------------------------------------------------
  // Adds a category at volume 1; false if it exists already.
  bool AddCategory(std::string_view name);
  bool HasCategory(std::string_view name) const { return FindCategory(name) >= 0; }
  // Volume 0 .. 1 (clamped). Voices keep playing at volume 0, silently. An unknown category
  // is a warning and changes nothing.
  void SetCategoryVolume(std::string_view name, float volume);
  // The category's volume; 0 for an unknown one.
  float CategoryVolume(std::string_view name) const;
  // In a one-at-a-time category (music), playing an item first stops the category's others.
  void SetCategoryOneAtATime(std::string_view name, bool oneAtATime);

  // Overall volume 0 .. 1 (clamped) over every category.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }

  // --- Clips and items --------------------------------------------------------------------
  // Takes the clip for the library's life and hands it to the back end.
  AudioClipId AddClip(AudioClip clip);
  // Takes a clip to be made when it is needed: on a back end that plays samples, the first
  // play of it makes what is left of it, and Update makes the waiting ones a slice at a time,
  // in the order they were added; on one that does not (the null back end) it is never made.
  AudioClipId AddClip(AudioClipRecipe recipe);
  // The clip, or nullptr for an id the library does not hold. Good until the next AddClip.
  // A clip made on demand has no samples until it is made.
  const AudioClip* Clip(AudioClipId id) const;
  // The clip's length in seconds (0 for an id the library does not hold).
  double ClipSeconds(AudioClipId id) const;
  // Clips added by recipe that wait to be made (for a back end that plays samples).
  std::size_t ClipsToMake() const;
  // False, with an error in the log, for an empty or taken id, an unknown category, or a
  // clip that is not held or has no samples.
  bool AddItem(AudioItem item);
  // The item, or nullptr. The pointer is good until the next AddItem.
  const AudioItem* FindItem(std::string_view id) const;
  const std::vector<AudioItem>& Items() const { return items_; }

  // --- Playing items by id ----------------------------------------------------------------
  // Starts the item from its beginning, on a voice of its own, even if it is playing
  // already. An unknown id plays nothing (a warning, once per id); the empty id plays
  // nothing (a debug line). Returns whether it started.
  bool Play(std::string_view id);
  // Stops every voice of the item that Play started.
  void Stop(std::string_view id);
  // Whether a voice that Play started for the item is still playing. False for unknown ids.
  bool IsPlaying(std::string_view id) const;
  // Stops what Play started in the "Music" category.
  void StopAllMusic();
  // Stops every voice, those of sources too.
  void StopAll();
  int PlayingVoiceCount() const;

  // Advances every voice by the frame's unscaled time: one-shots end when their clip has
  // played through (at their pitch), loops wrap. Called once per frame. From the second
  // call on it also makes slices of the first waiting clip: one at least, then more while
  // two as long as the longest of them still fit in kMakeBudgetSeconds (a slice may take
  // longer than the last ones: a busy machine, fresh pages); a frame that
  // finishes a clip begins no other. A made clip goes to the device kHandOverSamples at a
  // time, each such run a slice, and the device takes the whole in a frame of its own.
  static constexpr double kMakeBudgetSeconds = 0.002;
  static constexpr std::size_t kHandOverSamples = std::size_t{1} << 15;
  void Update(double deltaSeconds);

  // Told the id of every item Play starts (the scenario runner records them).
  void SetPlayListener(std::function<void(std::string_view id)> listener) {
    playListener_ = std::move(listener);
  }

 private:
  friend class AudioSource;

  struct Category {
    std::string name;
    float volume = 1.0f;
    bool oneAtATime = false;
  };
  struct ClipEntry {
    AudioClip clip;
    std::uint32_t backendClip = 0;
    double seconds = 0.0;
    // Set while a recipe's clip waits to be made.
    std::function<bool(std::vector<float>&)> makeSlice;
    // While a made clip is handed to the back end: how many of its samples it has.
    bool handingOver = false;
    std::size_t handedOver = 0;

    bool Waits() const { return makeSlice || handingOver; }
    // Whether its next slice is the back end taking the whole clip.
    bool EndsNext() const { return handingOver && handedOver == clip.samples.size(); }
  };
  struct Voice {
    bool active = false;
    bool fromSource = false;
    bool loop = false;
    std::uint32_t generation = 0;
    int clip = -1;
    int category = -1;
    int item = -1;  // -1 for source voices
    float volume = 1.0f;
    float pitch = 1.0f;
    double position = 0.0;  // seconds into the clip
    double length = 0.0;
    std::uint64_t startOrder = 0;
  };
  // A voice as a source holds it: reads as ended once the voice is reused.
  struct VoiceHandle {
    int voice = -1;
    std::uint32_t generation = 0;
  };
  struct VoiceStart {
    int clip = -1;
    int category = -1;
    int item = -1;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool fromSource = false;
  };

  // Makes what is left of a recipe's clip now, if it waits and the back end plays samples.
  void Make(int clip);
  // Makes the next slice of a waiting clip, or hands the next run of it to the back end;
  // true if that finished it (the back end has it).
  bool MakeSlice(int clip);
  void MakeAhead();
  int FindCategory(std::string_view name) const;
  int FindItemIndex(std::string_view id) const;
  void WarnUnknownOnce(std::string_view id);
  VoiceHandle StartVoice(const VoiceStart& start);
  int PickVoice() const;
  void EndVoice(int voice);
  VoiceSettings SettingsOf(const Voice& voice) const;
  void RefreshGains();

  // For AudioSource.
  bool IsActive(VoiceHandle handle) const;
  void StopHandle(VoiceHandle handle);
  void ChangeVoice(VoiceHandle handle, float volume, float pitch, bool loop);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Category> categories_;
  std::vector<ClipEntry> clips_;
  std::vector<AudioItem> items_;
  std::vector<int> itemCategory_;  // category index of items_[i]
  std::map<std::string, int, std::less<>> itemIndex_;
  std::set<std::string, std::less<>> warnedIds_;
  std::array<Voice, AudioBackend::kVoiceCount> voices_{};
  std::uint64_t startCount_ = 0;
  std::size_t nextToMake_ = 0;  // clips before it are made (or were given made)
  int handingOver_ = -1;        // the clip the back end is being handed, if any
  bool updated_ = false;        // Update has run once: the first frame is not held up
  float masterVolume_ = 1.0f;
  std::function<void(std::string_view)> playListener_;
};

}  // namespace eng
