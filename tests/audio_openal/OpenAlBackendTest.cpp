#include "engine/audio/openal/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

class OpenAlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // OpenAL's own output-less driver, so that the tests run on machines without sound.
    // It must be chosen before the first OpenAL call of the process.
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
};

eng::AudioClip Tone(double seconds) {
  eng::AudioClip clip;
  clip.sampleRate = 22050;
  clip.samples.assign(static_cast<std::size_t>(seconds * clip.sampleRate), 0.25f);
  return clip;
}

TEST_F(OpenAlBackendTest, ADeviceThatDoesNotOpenMeansTheNullBackEndAndOneInfoLine) {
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
  EXPECT_TRUE(device->DeviceIsPlaying(0));
  engine.Stop();
  EXPECT_FALSE(device->DeviceIsPlaying(0));
}

}  // namespace
