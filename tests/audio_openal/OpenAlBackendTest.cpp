/*
 * Exercises the OpenAL back end through real OpenAL calls and checks what the device reports. The
 * tests cover the fallback when a device cannot be opened, single voices, an AudioLibrary and
 * AudioSource driving the device, the conversion to 16-bit samples, and clips written in pieces.
 * Those that need a device open their own and skip themselves when there is none. BufferValue and
 * SourceValue ask OpenAL directly, so the results do not rest on the back end's own bookkeeping.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

class OpenAlBackendTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the first test of the suite. The final 0 keeps a driver
  // already set in the environment, so a run can still choose another one.
  static void SetUpTestSuite() {
    // OpenAL's own output-less driver, so that the tests run on machines without sound.
    // It must be chosen before the first OpenAL call of the process.
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
};

// A constant level, not a wave, since the tests look at lengths and states only. The count is cut
// to a whole number: 2.0 s gives 44100 samples, and 0.25 s gives 5512 from 5512.5.
eng::AudioClip Tone(double seconds) {
  eng::AudioClip clip;
  clip.sampleRate = 22050;
  clip.samples.assign(static_cast<std::size_t>(seconds * clip.sampleRate), 0.25f);
  return clip;
}

TEST_F(OpenAlBackendTest, ADeviceThatDoesNotOpenMeansTheNullBackEndAndOneInfoLine) {
  // The capture must exist before the back end is opened, or the line logged on opening would be
  // missed.
  eng::LogCapture capture;
  std::unique_ptr<eng::AudioBackend> backend = eng::OpenAudioBackend("no such sound device");
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->Name(), "null");
  EXPECT_EQ(capture.Entries().size(), 1u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Info, "no such sound device"));
}

TEST_F(OpenAlBackendTest, PlaysStopsAndChangesVoicesOnTheDevice) {
  std::string whyNot;
  std::unique_ptr<eng::OpenAlBackend> backend = eng::OpenAlBackend::Open(nullptr, whyNot);
  if (!backend) GTEST_SKIP() << "no OpenAL device here: " << whyNot;
  EXPECT_EQ(backend->SourceCount(), eng::AudioBackend::kVoiceCount);

  const std::uint32_t clip = backend->LoadClip(Tone(2.0));
  ASSERT_NE(clip, 0u);
  backend->StartVoice(3, clip, eng::VoiceSettings{0.5f, 1.5f, true});
  EXPECT_TRUE(backend->DeviceIsPlaying(3));
  EXPECT_FALSE(backend->DeviceIsPlaying(4));
  // Looping is turned off here, yet the voice must go on: changing settings may not restart or
  // stop it, and the two-second clip has hardly begun.
  backend->UpdateVoice(3, eng::VoiceSettings{0.25f, 2.0f, false});
  EXPECT_TRUE(backend->DeviceIsPlaying(3));
  backend->StopVoice(3);
  EXPECT_FALSE(backend->DeviceIsPlaying(3));

  // Voices past the device's sources, and clips it never gave, are ignored.
  backend->StartVoice(eng::AudioBackend::kVoiceCount, clip, {});
  backend->StartVoice(5, 0, {});
  EXPECT_FALSE(backend->DeviceIsPlaying(5));
}

TEST_F(OpenAlBackendTest, TheLibraryDrivesTheDevice) {
  std::string whyNot;
  std::unique_ptr<eng::OpenAlBackend> opened = eng::OpenAlBackend::Open(nullptr, whyNot);
  if (!opened) GTEST_SKIP() << "no OpenAL device here: " << whyNot;
  // The library takes ownership below, so this plain pointer is kept to look at the device; it is
  // valid only while the library holds the back end.
  eng::OpenAlBackend* device = opened.get();
  eng::AudioLibrary library(std::move(opened));
  EXPECT_EQ(library.BackendName(), "OpenAL");
  ASSERT_TRUE(library.AddItem({"gp_point", "SFX", library.AddClip(Tone(0.5))}));

  ASSERT_TRUE(library.Play("gp_point"));
  EXPECT_TRUE(device->DeviceIsPlaying(0));
  library.Update(0.5);  // the library's clock ends the voice, on the device too
  EXPECT_FALSE(library.IsPlaying("gp_point"));
  EXPECT_FALSE(device->DeviceIsPlaying(0));

  eng::AudioSource engine(library);
  engine.SetClip(library.FindItem("gp_point")->clip);
  engine.SetLoop(true);
  engine.Play();
  // Voice 0 was given up when the library's clock ended the first sound, so the source is expected
  // to get the same voice again.
  EXPECT_TRUE(device->DeviceIsPlaying(0));
  engine.Stop();
  EXPECT_FALSE(device->DeviceIsPlaying(0));
}

// The device gets what it always got: each sample scaled to 16 bits, rounded half away from
// zero, clamped.
TEST(Pcm16, ScalesRoundsAndClampsEverySample) {
  // 0.5 * 32767 = 16383.5 becomes 16384, and the negative mirrors it; 0.25 gives 8191.75, so 8192.
  // Clamping is to the range -1 to 1, so -7 ends at -32767 and not at -32768.
  const struct {
    float sample;
    std::int16_t pcm;
  } cases[] = {
      {0.0f, 0},         {1.0f, 32767},        {-1.0f, -32767},       {1.5f, 32767},
      {-7.0f, -32767},   {0.5f, 16384},        {-0.5f, -16384},       {0.25f, 8192},
      {-0.999f, -32734}, {3.0f / 32767.0f, 3}, {-0.4f / 32767.0f, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::Pcm16(c.sample), c.pcm) << c.sample;
}

// Starts at -1, which no check expects, so a query that writes nothing shows up as a mismatch.
ALint BufferValue(std::uint32_t buffer, ALenum what) {
  ALint value = -1;
  alGetBufferi(buffer, what, &value);
  return value;
}

ALint SourceValue(const eng::OpenAlBackend& backend, int voice, ALenum what) {
  ALint value = -1;
  alGetSourcei(backend.SourceOf(voice), what, &value);
  return value;
}

// A clip handed over in runs is one 16-bit buffer of all its samples, which a voice plays
// once or loops.
TEST_F(OpenAlBackendTest, AClipHandedOverInRunsIsOneBufferThatPlaysOnceOrLoops) {
  std::string whyNot;
  std::unique_ptr<eng::OpenAlBackend> backend = eng::OpenAlBackend::Open(nullptr, whyNot);
  if (!backend) GTEST_SKIP() << "no OpenAL device here: " << whyNot;
  const eng::AudioClip clip = Tone(1.0);
  backend->BeginClip(clip.sampleRate, clip.samples.size());
  // The 22050 samples go over as 22 runs of 1000 and a last one of 50, so a short final run is
  // covered too.
  for (std::size_t at = 0; at < clip.samples.size(); at += 1000) {
    backend->WriteClip(clip.samples.data() + at,
                       std::min<std::size_t>(1000, clip.samples.size() - at));
  }
  const std::uint32_t buffer = backend->EndClip();
  ASSERT_NE(buffer, 0u);
  // AL_SIZE counts bytes, two for each 16-bit mono sample: 44100 here.
  EXPECT_EQ(BufferValue(buffer, AL_SIZE), static_cast<ALint>(2 * clip.samples.size()));
  EXPECT_EQ(BufferValue(buffer, AL_BITS), 16);
  EXPECT_EQ(BufferValue(buffer, AL_CHANNELS), 1);
  EXPECT_EQ(BufferValue(buffer, AL_FREQUENCY), clip.sampleRate);

  // The next clip starts afresh.
  const std::uint32_t shorter = backend->LoadClip(Tone(0.25));
  // 5512 samples make 11024 bytes; a larger size would mean that samples of the first clip were
  // carried over.
  EXPECT_EQ(BufferValue(shorter, AL_SIZE), static_cast<ALint>(2 * Tone(0.25).samples.size()));

  // The same voice plays first without and then with looping, which shows that the setting is
  // written anew at each start.
  for (const bool loop : {false, true}) {
    backend->StartVoice(2, buffer, eng::VoiceSettings{1.0f, 1.0f, loop});
    EXPECT_TRUE(backend->DeviceIsPlaying(2));
    EXPECT_EQ(SourceValue(*backend, 2, AL_BUFFER), static_cast<ALint>(buffer));
    EXPECT_EQ(SourceValue(*backend, 2, AL_LOOPING), loop ? AL_TRUE : AL_FALSE);
    // AL_STATIC means the buffer was attached whole; buffers queued one after another would report
    // AL_STREAMING.
    EXPECT_EQ(SourceValue(*backend, 2, AL_SOURCE_TYPE), AL_STATIC);
    backend->StopVoice(2);
  }
}

}  // namespace
