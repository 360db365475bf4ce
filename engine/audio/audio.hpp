#pragma once
// Sound effects and music. The game plays sounds by name (the WAV files of the content's
// Sounds/ folder) and never sees the mixing library behind it.
//
// Three ways to run, chosen when opened:
//  - not opened (unit tests, headless runs without --audio-out): nothing is heard, but every
//    sound started is still reported to the start listeners (the trace);
//  - a device: the platform's audio output;
//  - a capture file: the mix is rendered into a WAV file on the game's thread, one buffer per
//    frame, paced by the frames and not by a clock, so a run with the same seed and input writes
//    the same file.
// A sound started in a frame is heard from the next frame's buffer on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.hpp"

namespace ink {

class Engine;

namespace audio_detail {
class Mixer;
}

struct AudioOptions {
  std::string soundsFolder;  // every .wav file there is a sound named after its file
  std::string captureFile;   // empty: play on the audio device
  int sampleRate = 48000;
  // Samples per buffer; a capture writes one buffer per frame, so this is the frame's length.
  int bufferFrames = 800;
};

struct SoundParams {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed: 2 is an octave up
  bool loop = false;
};

class Audio final : public System {
 public:
  using Voice = int;  // what Play returns; 0 is no voice
  using StartListener = std::function<void(const std::string& sound)>;

  explicit Audio(Engine& engine);
  ~Audio() override;

  // Opens the device or the capture file and loads the sounds; false with a one-line reason.
  bool Open(const AudioOptions& options, std::string* error);
  // Stops everything, finishes a capture file and releases the device (also done at teardown).
  void Close();
  bool IsOpen() const;

  // Starts a sound; 0 when effects are switched off or the sound is unknown (a warning, once).
  Voice Play(const std::string& sound, const SoundParams& params = {});
  void Stop(Voice voice);
  // Changes the volume (0..1) of a voice still playing; nothing for one that has ended.
  void SetVolume(Voice voice, float volume);
  void StopAll();
  // Pauses every voice and the music where they are; ResumeAll carries on from there.
  void PauseAll();
  void ResumeAll();
  bool IsPaused() const { return paused_; }

  // Loops a sound as the music; replaces other music, and lets the same music carry on.
  void PlayMusic(const std::string& sound, float volume = 1.0f);
  void StopMusic();

  // The player's switches: effects off stops the voices and starts no new ones; music off
  // silences the music until it is switched on again.
  void SetEffectsOn(bool on);
  void SetMusicOn(bool on);
  bool EffectsOn() const { return effectsOn_; }
  bool MusicOn() const { return musicOn_; }

  // Called with the sound's name whenever a sound starts (music included).
  int AddStartListener(StartListener listener);
  void RemoveStartListener(int id);

  // The names of the sounds loaded when opened, sorted.
  std::vector<std::string> SoundNames() const;

  // Hands this frame's requests to the mixer; a capture mixes one buffer here.
  void Run(Phase phase, float dt) override;

 private:
  void NotifyStart(const std::string& sound);
  bool Known(const std::string& sound);

  Engine& engine_;
  std::unique_ptr<audio_detail::Mixer> mixer_;
  std::vector<std::pair<int, StartListener>> listeners_;
  int nextListener_ = 1;
  Voice nextVoice_ = 1;
  bool paused_ = false;
  bool effectsOn_ = true;
  bool musicOn_ = true;
  std::string music_;
  float musicVolume_ = 1.0f;
  std::vector<std::string> warnedUnknown_;
};

}  // namespace ink
