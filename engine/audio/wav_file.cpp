/*
 * Writes and reads 16-bit PCM WAV files, either whole from memory or as a stream. Both ways of
 * writing share Header, which depends on the number of data bytes; WavStream knows that number
 * only at the end, so it writes the header twice. ReadWav walks the chunks and needs the format
 * before the data.
 */
#include "engine/audio/wav_file.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.hpp"

namespace ink {
namespace {

constexpr uint32_t kHeaderBytes = 44;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> Header(int sampleRate, int channels, uint32_t dataBytes) {
  std::vector<uint8_t> h;
  h.reserve(kHeaderBytes);
  PutTag(h, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes: 44 - 8 = 36 plus the data.
  PutU32(h, 36 + dataBytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  PutU32(h, 16);
  PutU16(h, 1);  // PCM
  PutU16(h, static_cast<uint16_t>(channels));
  PutU32(h, static_cast<uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: 48000 Hz in stereo gives 192000 and 4.
  PutU32(h, static_cast<uint32_t>(sampleRate * channels * 2));
  PutU16(h, static_cast<uint16_t>(channels * 2));
  PutU16(h, 16);
  PutTag(h, "data");
  PutU32(h, dataBytes);
  return h;
}

// The caller must make sure that four bytes follow `at`. The top byte is widened to unsigned
// first, since shifting it by 24 as an int could reach the sign bit.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const WavData& wav) {
  const auto dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
  std::vector<uint8_t> out = Header(wav.sampleRate, wav.channels, dataBytes);
  out.reserve(out.size() + dataBytes);
  for (int16_t s : wav.samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

bool WriteWav(const std::string& path, const WavData& wav) {
  const std::vector<uint8_t> bytes = EncodeWav(wav);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one test covers both opening
  // and writing.
  if (!out) {
    log::Warning("sound file {} cannot be written", path);
    return false;
  }
  return true;
}

std::optional<WavData> ReadWav(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<WavData> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
    return fail("not a WAV file");
  WavData wav;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = U32At(b, at + 4);
    const size_t body = at + 8;
    // From here on the whole chunk is known to lie inside the file, so the reads below need no
    // bounds checks of their own; the format fields also rely on `size >= 16`.
    if (body + size > b.size()) return fail("a chunk runs past the end of the file");
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      if (U16At(b, body) != 1 || U16At(b, body + 14) != 16) return fail("not 16-bit PCM");
      wav.channels = U16At(b, body + 2);
      wav.sampleRate = static_cast<int>(U32At(b, body + 4));
      haveFormat = wav.channels > 0;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (!haveFormat) return fail("data before its format");
      // An odd last byte is dropped. Reading ends at the first data chunk; anything after it is
      // ignored.
      wav.samples.resize(size / 2);
      for (size_t i = 0; i < wav.samples.size(); ++i)
        wav.samples[i] = static_cast<int16_t>(U16At(b, body + 2 * i));
      return wav;
    }
    // Chunks are padded to an even length that `size` does not count: a chunk of 5 bytes takes 8 +
    // 5 + 1 = 14. Unknown chunks are skipped this way too.
    at = body + size + (size & 1);
  }
  return fail("no sound data");
}

WavStream::WavStream(const std::string& path, int sampleRate, int channels)
    : file_(std::fopen(path.c_str(), "wb")), sampleRate_(sampleRate), channels_(channels) {
  if (!file_) return;
  // Holds the place of the final header with a data size of 0, so the samples land right behind
  // it.
  const std::vector<uint8_t> h = Header(sampleRate_, channels_, 0);
  std::fwrite(h.data(), 1, h.size(), file_);
}

WavStream::~WavStream() {
  Finish();
}

void WavStream::Append(const int16_t* samples, size_t count) {
  if (!file_) return;
  // The file is little-endian, like every machine the game runs on.
  std::fwrite(samples, sizeof(int16_t), count, file_);
  dataBytes_ += static_cast<uint32_t>(count * sizeof(int16_t));
}

// Overwrites the first header with one of the same length, which leaves the samples untouched.
// Clearing `file_` makes a second call, such as the destructor's, do nothing, and later Appends
// are ignored.
void WavStream::Finish() {
  if (!file_) return;
  const std::vector<uint8_t> h = Header(sampleRate_, channels_, dataBytes_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), file_);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace ink
