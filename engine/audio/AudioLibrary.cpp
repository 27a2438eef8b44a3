/*
 * Plays sounds on a fixed array of voices and keeps their time itself, telling the back end of
 * starts, changes and stops as they happen. Play resolves an id to an item index and AudioSource
 * brings its own settings; both go through StartVoice, which makes a waiting clip, picks a voice
 * and hands it to the device. Update first spends a little time on waiting clips, then moves the
 * voices on and ends those that are through. Items, clips and categories are referred to by their
 * index in vectors that only grow, so a stored index stays good.
 */
#include "engine/audio/AudioLibrary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Sums of frame times are not exact: 30 frames of 1/60 s must count as 0.5 s.
constexpr double kEndTolerance = 1e-9;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// A null back end is replaced here, so the rest of the code uses backend_ without a check.
AudioLibrary::AudioLibrary(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  AddCategory(kMusicCategory);
  AddCategory(kSfxCategory);
}

// Runs before the members are destroyed, so the back end is still there to be told of each stop.
AudioLibrary::~AudioLibrary() { StopAll(); }

// Voices and itemCategory_ keep category indexes, so categories may be appended but not removed or
// reordered.
bool AudioLibrary::AddCategory(std::string_view name) {
  if (FindCategory(name) >= 0) return false;
  categories_.push_back(Category{std::string(name)});
  return true;
}

int AudioLibrary::FindCategory(std::string_view name) const {
  for (std::size_t i = 0; i < categories_.size(); ++i) {
    if (categories_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AudioLibrary::SetCategoryVolume(std::string_view name, float volume) {
  const int index = FindCategory(name);
  if (index < 0) {
    Log::Warning("audio: no category '" + std::string(name) + "' to set the volume of");
    return;
  }
  categories_[index].volume = Clamp01(volume);
  RefreshGains();
}

float AudioLibrary::CategoryVolume(std::string_view name) const {
  const int index = FindCategory(name);
  return index < 0 ? 0.0f : categories_[index].volume;
}

// Only sets the flag, which Play reads: voices that already overlap in the category go on until
// the next Play there.
void AudioLibrary::SetCategoryOneAtATime(std::string_view name, bool oneAtATime) {
  const int index = FindCategory(name);
  if (index < 0) {
    Log::Warning("audio: no category '" + std::string(name) + "'");
    return;
  }
  categories_[index].oneAtATime = oneAtATime;
}

void AudioLibrary::SetMasterVolume(float volume) {
  masterVolume_ = Clamp01(volume);
  RefreshGains();
}

AudioClipId AudioLibrary::AddClip(AudioClip clip) {
  const std::uint32_t backendClip = backend_->LoadClip(clip);
  // The length has to be read before the clip is moved into its entry.
  const double seconds = clip.Seconds();
  clips_.push_back(ClipEntry{std::move(clip), backendClip, seconds, nullptr});
  return AudioClipId{static_cast<int>(clips_.size()) - 1};
}

// The length comes from the announced count, so items can be added and voices timed before a
// sample exists: 22050 samples at 44100 give 0.5 s. Until MakeSlice finishes the clip, its back
// end handle stays 0.
AudioClipId AudioLibrary::AddClip(AudioClipRecipe recipe) {
  ClipEntry entry;
  entry.clip.sampleRate = recipe.sampleRate;
  entry.seconds = recipe.sampleRate > 0 ? static_cast<double>(recipe.sampleCount) /
                                              static_cast<double>(recipe.sampleRate)
                                        : 0.0;
  entry.makeSlice = std::move(recipe.makeSlice);
  clips_.push_back(std::move(entry));
  return AudioClipId{static_cast<int>(clips_.size()) - 1};
}

const AudioClip* AudioLibrary::Clip(AudioClipId id) const {
  if (id.index < 0 || id.index >= static_cast<int>(clips_.size())) return nullptr;
  return &clips_[id.index].clip;
}

double AudioLibrary::ClipSeconds(AudioClipId id) const {
  if (id.index < 0 || id.index >= static_cast<int>(clips_.size())) return 0.0;
  return clips_[id.index].seconds;
}

// Where samples are not played, recipe clips stay waiting for good, so they are not counted as
// work to do.
std::size_t AudioLibrary::ClipsToMake() const {
  if (!backend_->PlaysSamples()) return 0;
  return static_cast<std::size_t>(
      std::count_if(clips_.begin(), clips_.end(), [](const ClipEntry& e) { return e.Waits(); }));
}

// Does one step per call, for a clip that Waits(): a slice of synthesis, then BeginClip along with
// the last of those, then a WriteClip per run, then EndClip. For 70000 samples the runs are 32768,
// 32768 and 4464, and a further call ends the clip. Calling it again after it has returned true
// would end the clip a second time.
bool AudioLibrary::MakeSlice(int clip) {
  ClipEntry& entry = clips_[clip];
  if (entry.makeSlice) {
    if (!entry.makeSlice(entry.clip.samples)) return false;
    entry.makeSlice = nullptr;
    // The voices' time runs by the announced length: the samples must match it.
    const auto count =
        static_cast<std::size_t>(std::llround(entry.seconds * entry.clip.sampleRate));
    // The count was worked back from the seconds; dividing by the rate and multiplying again can
    // land just off a whole number, hence the rounding above. A wrong size is cut or padded with
    // silence, so the device and the voices' clock agree on the length.
    if (entry.clip.samples.size() != count) {
      Log::Error("audio: a clip was made with " + std::to_string(entry.clip.samples.size()) +
                 " samples instead of " + std::to_string(count));
      entry.clip.samples.resize(count, 0.0f);
    }
    backend_->BeginClip(entry.clip.sampleRate, count);
    // With makeSlice already cleared, this flag is what keeps Waits() true until the back end has
    // the whole clip.
    entry.handingOver = true;
    entry.handedOver = 0;
    handingOver_ = clip;
    return false;
  }
  const std::size_t size = entry.clip.samples.size();
  if (entry.handedOver < size) {
    const std::size_t count = std::min(kHandOverSamples, size - entry.handedOver);
    backend_->WriteClip(entry.clip.samples.data() + entry.handedOver, count);
    entry.handedOver += count;
    return false;
  }
  entry.backendClip = backend_->EndClip();
  entry.handingOver = false;
  handingOver_ = -1;
  return true;
}

// Finishes the clip within this call, however long that takes, carrying on from whatever slices
// MakeAhead has already done. Without sample playback it returns at once, and the voice starts
// with handle 0.
void AudioLibrary::Make(int clip) {
  if (!clips_[clip].Waits() || !backend_->PlaysSamples()) return;
  // The back end takes one clip at a time: the one it is being handed goes first.
  if (handingOver_ >= 0 && handingOver_ != clip) {
    // Only a clip between BeginClip and EndClip has to be finished first. One still in synthesis
    // has not reached the back end, so it can stay half made.
    const int other = handingOver_;
    while (!MakeSlice(other)) {
    }
  }
  while (!MakeSlice(clip)) {
  }
}

// Needs no check of handingOver_ as Make does: Make always runs to the end, so a clip left half
// handed over can only be the first waiting one, which is the one picked here.
void AudioLibrary::MakeAhead() {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // A frame works on one clip: a sound made in one slice may take the whole budget alone.
  // Another slice only while two as long as the longest so far still fit in the budget:
  // room for one that takes longer than those before it.
  Clock::duration longest{0};
  while (nextToMake_ < clips_.size() && !clips_[nextToMake_].Waits()) ++nextToMake_;
  // A finished clip never waits again, so nextToMake_ only moves forward, passing over clips that
  // a first play has made in the meantime.
  if (nextToMake_ == clips_.size()) return;
  const int clip = static_cast<int>(nextToMake_);
  for (bool first = true;; first = false) {
    // The back end's taking the whole clip (a copy of all of it) begins a frame.
    if (!first && clips_[clip].EndsNext()) return;
    const auto sliceStart = Clock::now();
    if (MakeSlice(clip)) return;
    const auto sliceEnd = Clock::now();
    longest = std::max(longest, sliceEnd - sliceStart);
    // With slices of 0.6 ms and a budget of 2 ms, the first gives 0.6 + 1.2 = 1.8 and another
    // follows; the second gives 1.2 + 1.2 = 2.4 and the frame stops.
    const std::chrono::duration<double> wouldSpend = sliceEnd - start + 2 * longest;
    if (wouldSpend.count() > kMakeBudgetSeconds) return;
  }
}

// Every check comes before the first change, so a refused item leaves the library as it was.
bool AudioLibrary::AddItem(AudioItem item) {
  const auto fail = [&](std::string_view why) {
    Log::Error("audio: cannot add item '" + item.id + "': " + std::string(why));
    return false;
  };
  if (item.id.empty()) return fail("the id is empty");
  if (itemIndex_.count(item.id) != 0) return fail("the id is taken");
  const int category = FindCategory(item.category);
  if (category < 0) return fail("no category '" + item.category + "'");
  const AudioClip* clip = Clip(item.clip);
  if (clip == nullptr) return fail("its clip is not in the library");
  // Asks for the announced length, not the samples, since a recipe's clip has none yet.
  if (ClipSeconds(item.clip) <= 0.0) return fail("its clip has no samples");

  item.volume = Clamp01(item.volume);
  // The id is copied into the index before the item is moved from, and the size before the push is
  // the new item's index. items_ and itemCategory_ must grow together, as one index serves both.
  itemIndex_.emplace(item.id, static_cast<int>(items_.size()));
  items_.push_back(std::move(item));
  itemCategory_.push_back(category);
  return true;
}

int AudioLibrary::FindItemIndex(std::string_view id) const {
  const auto it = itemIndex_.find(id);
  return it == itemIndex_.end() ? -1 : it->second;
}

const AudioItem* AudioLibrary::FindItem(std::string_view id) const {
  const int index = FindItemIndex(id);
  return index < 0 ? nullptr : &items_[index];
}

// Remembering the id keeps a sound asked for every frame from filling the log.
void AudioLibrary::WarnUnknownOnce(std::string_view id) {
  if (warnedIds_.count(id) != 0) return;
  warnedIds_.emplace(id);
  Log::Warning("audio: no item with id '" + std::string(id) + "'");
}

bool AudioLibrary::Play(std::string_view id) {
  if (id.empty()) {
    Log::Debug("audio: the empty id plays nothing");
    return false;
  }
  const int index = FindItemIndex(id);
  if (index < 0) {
    WarnUnknownOnce(id);
    return false;
  }
  const AudioItem& item = items_[index];
  const int category = itemCategory_[index];
  // Stopping comes before StartVoice, so the voices freed here can be used for the new sound. The
  // same item is stopped too and so restarts, while voices of sources in the category play on.
  if (categories_[category].oneAtATime) {
    for (std::size_t v = 0; v < voices_.size(); ++v) {
      const Voice& voice = voices_[v];
      if (voice.active && !voice.fromSource && voice.category == category) {
        EndVoice(static_cast<int>(v));
      }
    }
  }
  VoiceStart start;
  start.clip = item.clip.index;
  start.category = category;
  start.item = index;
  start.volume = item.volume;
  start.loop = item.loop;
  if (StartVoice(start).voice < 0) return false;
  // Told only once a voice has really started, so refused plays are not reported.
  if (playListener_) playListener_(item.id);
  return true;
}

void AudioLibrary::Stop(std::string_view id) {
  if (id.empty()) return;
  const int index = FindItemIndex(id);
  if (index < 0) {
    WarnUnknownOnce(id);
    return;
  }
  for (std::size_t v = 0; v < voices_.size(); ++v) {
    const Voice& voice = voices_[v];
    if (voice.active && !voice.fromSource && voice.item == index) EndVoice(static_cast<int>(v));
  }
}

bool AudioLibrary::IsPlaying(std::string_view id) const {
  const int index = FindItemIndex(id);
  if (index < 0) return false;
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) {
    return voice.active && !voice.fromSource && voice.item == index;
  });
}

// Music played by an AudioSource goes on; only StopAll ends that.
void AudioLibrary::StopAllMusic() {
  const int music = FindCategory(kMusicCategory);
  for (std::size_t v = 0; v < voices_.size(); ++v) {
    const Voice& voice = voices_[v];
    if (voice.active && !voice.fromSource && voice.category == music) {
      EndVoice(static_cast<int>(v));
    }
  }
}

void AudioLibrary::StopAll() {
  for (std::size_t v = 0; v < voices_.size(); ++v) {
    if (voices_[v].active) EndVoice(static_cast<int>(v));
  }
}

int AudioLibrary::PlayingVoiceCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

// Clips are made even when the time step is zero, so a paused game still gets through them.
void AudioLibrary::Update(double deltaSeconds) {
  if (updated_ && backend_->PlaysSamples()) MakeAhead();
  updated_ = true;
  if (!(deltaSeconds > 0.0)) return;  // also refuses NaN
  for (std::size_t v = 0; v < voices_.size(); ++v) {
    Voice& voice = voices_[v];
    if (!voice.active) continue;
    // Position counts seconds of the clip, not of the game: at pitch 2 a clip of 1 s is through
    // after 0.5 s.
    voice.position += deltaSeconds * voice.pitch;
    if (voice.loop) {
      // The remainder is kept, so the loop does not drift: 0.6 s into a 0.5 s clip becomes 0.1 s,
      // and a frame longer than several rounds works too. The length is above zero, as StartVoice
      // refuses other clips.
      voice.position = std::fmod(voice.position, voice.length);
    } else if (voice.position >= voice.length - kEndTolerance) {
      EndVoice(static_cast<int>(v));
    }
  }
}

int AudioLibrary::PickVoice() const {
  int oldest = -1;
  for (std::size_t v = 0; v < voices_.size(); ++v) {
    const Voice& voice = voices_[v];
    // The first idle voice wins at once, so `oldest` is returned only after all were found busy;
    // it stays -1 if they all loop.
    if (!voice.active) return static_cast<int>(v);
    // When every voice is busy the oldest one-shot gives way; loops are never cut.
    if (!voice.loop && (oldest < 0 || voice.startOrder < voices_[oldest].startOrder)) {
      oldest = static_cast<int>(v);
    }
  }
  return oldest;
}

AudioLibrary::VoiceHandle AudioLibrary::StartVoice(const VoiceStart& start) {
  const double seconds = ClipSeconds(AudioClipId{start.clip});
  if (seconds <= 0.0) return {};
  // Has to come before the back end's StartVoice below, which needs the handle that EndClip gives.
  Make(start.clip);  // on its first play, if it waits
  const int v = PickVoice();
  if (v < 0) {
    Log::Debug("audio: every voice is looping; nothing more can play");
    return {};
  }
  // The back end is promised an idle voice, so a one-shot that gives way is stopped first.
  if (voices_[v].active) EndVoice(v);

  Voice& voice = voices_[v];
  voice.active = true;
  voice.fromSource = start.fromSource;
  voice.loop = start.loop;
  // Handles to the voice's earlier sound stop matching from here on.
  voice.generation += 1;
  voice.clip = start.clip;
  voice.category = start.category;
  voice.item = start.item;
  voice.volume = start.volume;
  voice.pitch = start.pitch;
  voice.position = 0.0;
  voice.length = seconds;
  voice.startOrder = ++startCount_;
  backend_->StartVoice(v, clips_[start.clip].backendClip, SettingsOf(voice));
  return VoiceHandle{v, voice.generation};
}

// Leaves the other fields and the generation alone; a handle reads as ended because `active` is
// false, and after reuse because the generation differs.
void AudioLibrary::EndVoice(int voice) {
  voices_[voice].active = false;
  backend_->StopVoice(voice);
}

VoiceSettings AudioLibrary::SettingsOf(const Voice& voice) const {
  VoiceSettings settings;
  // Master 0.5, category 0.8 and own volume 0.5 give a gain of 0.2.
  settings.gain = Clamp01(masterVolume_ * categories_[voice.category].volume * voice.volume);
  settings.pitch = voice.pitch;
  settings.loop = voice.loop;
  return settings;
}

void AudioLibrary::RefreshGains() {
  for (std::size_t v = 0; v < voices_.size(); ++v) {
    if (voices_[v].active) backend_->UpdateVoice(static_cast<int>(v), SettingsOf(voices_[v]));
  }
}

// A source holding voice 3 at generation 7 gets false once another sound has taken voice 3 at
// generation 8, so it cannot stop or change that sound. The default handle, voice -1, is never
// active.
bool AudioLibrary::IsActive(VoiceHandle handle) const {
  return handle.voice >= 0 && voices_[handle.voice].active &&
         voices_[handle.voice].generation == handle.generation;
}

void AudioLibrary::StopHandle(VoiceHandle handle) {
  if (IsActive(handle)) EndVoice(handle.voice);
}

// The position is kept, so the sound goes on from where it is; a new pitch counts from the next
// Update.
void AudioLibrary::ChangeVoice(VoiceHandle handle, float volume, float pitch, bool loop) {
  if (!IsActive(handle)) return;
  Voice& voice = voices_[handle.voice];
  voice.volume = volume;
  voice.pitch = pitch;
  voice.loop = loop;
  // A loop turned off plays on to the end of the clip, as on a device.
  backend_->UpdateVoice(handle.voice, SettingsOf(voice));
}

}  // namespace eng
