// Writes every item of the sound bank to a 16-bit mono WAV file, so that a developer can
// listen to them, and prints how long the synthesis took and each item's levels.
//   zx_render_sounds OUTPUT_FOLDER

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/sound/SoundBank.h"
#include "content/sound/Synth.h"

namespace {

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine. For
// example 44100, which is 0xAC44, becomes 44 AC 00 00.
void PutU32(std::ofstream& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                         static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}

void PutU16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

// Writes a 44-byte header and then the samples. A stream that failed to open stays failed and
// ignores the writes, so the one check at the end covers that too.
bool WriteWav(const std::filesystem::path& path, const eng::AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36, plus the samples.
  PutU32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, static_cast<std::uint32_t>(clip.sampleRate));
  // Bytes per second, then bytes per sample frame, then bits per sample: one channel of two bytes.
  // These must change together with the sample format.
  PutU32(out, static_cast<std::uint32_t>(clip.sampleRate) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out.write("data", 4);
  PutU32(out, dataBytes);
  for (float s : clip.samples) {
    // Clamping comes before scaling because a sample of 1.5 would give about 49,150, which does
    // not fit 16 bits; clamped, it gives 32767.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutU16(out, static_cast<std::uint16_t>(v));
  }
  return static_cast<bool>(out);
}

// Full level 1.0 gives 0 dB and 0.5 about -6 dB. Silence has no logarithm, so it prints as -999.
double Decibels(float level) { return level > 0.0f ? 20.0 * std::log10(level) : -999.0; }

}  // namespace

// Exits with 2 for wrong usage and 1 when the folder or a file cannot be written; files written
// before the failure stay.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  // With an error code passed in, a failure is reported instead of thrown, and a folder that
  // already exists is no error.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }

  // Times the synthesis alone, before any file is written.
  const auto start = std::chrono::steady_clock::now();
  const std::vector<content::SoundBankItem> items = content::SoundBank::Synthesize();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("synthesised %zu items in %.1f ms\n", items.size(), took.count());

  std::printf("%-22s %-6s %7s %9s %9s\n", "id", "cat", "seconds", "peak dB", "rms dB");
  for (const content::SoundBankItem& item : items) {
    // The id serves as the file name, so two items with the same id would end up in one file, the
    // later one winning.
    const std::filesystem::path path = folder / (item.id + ".wav");
    if (!WriteWav(path, item.clip)) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
    std::printf("%-22s %-6s %7.2f %9.1f %9.1f\n", item.id.c_str(), item.category.c_str(),
                item.clip.Seconds(), Decibels(content::synth::Peak(item.clip.samples)),
                Decibels(content::synth::Rms(item.clip.samples)));
  }
  return 0;
}
