#pragma once
// The mixing library behind Audio: SDL_mixer on the device or on SDL's file-writing driver for
// captures. Requests are queued by the game's thread and carried out once per frame by Step, on
// the game's thread for a device, on the mixing thread for a capture (see mixer.cpp). Only
// engine/audio's own sources include this header.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/audio.hpp"
#include "engine/audio/wav_file.hpp"

namespace ink::audio_detail {

struct Command {
  enum class Kind { Play, Stop, StopAll, PauseAll, ResumeAll, PlayMusic, StopMusic, MusicVolume };
  Kind kind = Kind::Play;
  Audio::Voice voice = 0;
  std::string sound;
  SoundParams params;
};

class Mixer {
 public:
  // nullptr, with the reason in `error`, when the device or the capture file cannot be opened.
  static std::unique_ptr<Mixer> Open(const AudioOptions& options, std::string* error);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  void Queue(Command command) { queued_.push_back(std::move(command)); }
  // Carries out the queued requests; a capture then mixes and writes one buffer.
  void Step();
  bool Has(const std::string& sound) const { return chunks_.contains(sound); }
  std::vector<std::string> Names() const;

 private:
  Mixer() = default;
  void LoadSounds(const std::string& folder);
  void Apply(const std::vector<Command>& commands);
  Mix_Chunk* ChunkFor(const std::string& sound, float pitch);
  static void PostMix(void* self, unsigned char* stream, int length);
  void Capture(const unsigned char* stream, int length);
  void ReleaseMixingThread();

  bool audioInitialised_ = false;
  bool deviceOpen_ = false;
  int rate_ = 0;
  int channels_ = 0;
  std::string soundsFolder_;
  std::map<std::string, Mix_Chunk*> chunks_;
  // Pitched copies of a sound, by sound and pitch in hundredths; their samples are ours.
  struct OwnedChunk;
  std::map<std::pair<std::string, int>, std::unique_ptr<OwnedChunk>> pitched_;
  std::map<std::string, Mix_Music*> music_;
  std::map<Audio::Voice, int> channelOf_;
  std::vector<Audio::Voice> voiceOn_;  // by channel
  std::vector<Command> queued_;

  // Capture: the mixing thread waits in PostMix until the game has run the frame that buffer
  // belongs to, takes that frame's requests and carries them out.
  std::unique_ptr<WavStream> capture_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Command> handedOver_;
  long long stepsGiven_ = 0;
  long long buffersDone_ = 0;
  bool started_ = false;
  bool closing_ = false;
};

}  // namespace ink::audio_detail
