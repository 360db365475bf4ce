#pragma once
// 16-bit PCM WAV files: what the sound generator writes, what --audio-out captures and what the
// tests read back. Nothing but the plain "RIFF/WAVE/fmt /data" layout.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace ink {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  size_t FrameCount() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The bytes of a WAV file holding `wav`.
std::vector<uint8_t> EncodeWav(const WavData& wav);
// Writes `wav` to `path`; false (and a warning naming the file) when it cannot be written.
bool WriteWav(const std::string& path, const WavData& wav);
// Reads a 16-bit PCM WAV file; none (and `error` says why) for anything else.
std::optional<WavData> ReadWav(const std::string& path, std::string* error = nullptr);

// Streams 16-bit PCM into a WAV file whose sizes are filled in when it is finished.
class WavStream {
 public:
  WavStream(const std::string& path, int sampleRate, int channels);
  ~WavStream();
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  void Append(const int16_t* samples, size_t count);
  // Writes the header's sizes and closes the file (also done by the destructor).
  void Finish();

 private:
  std::FILE* file_ = nullptr;
  int sampleRate_;
  int channels_;
  uint32_t dataBytes_ = 0;
};

}  // namespace ink
