// The `inkforge` command: sets up the engine from the command line and runs frames until the
// run is over (frame or time limit, the window closed, or a fatal content error).

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
// GCC says __SANITIZE_ADDRESS__, clang (and clang-tidy) answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define INKFORGE_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define INKFORGE_LEAK_CHECKS 1
#endif
#endif
#ifndef INKFORGE_LEAK_CHECKS
#define INKFORGE_LEAK_CHECKS 0
#endif
#if INKFORGE_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

#include "app/content_check.hpp"
#include "app/options.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/script.hpp"
#include "engine/platform/haptics.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/trace_writer.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/picture_log.hpp"
#include "src/bot/bot_player.hpp"
#include "src/game/game_setup.hpp"

namespace {

using inkforge_app::Options;

constexpr long long kDefaultHeadlessFrames = 600;  // ten seconds at 60 frames per second

// Seconds since the previous tick, kept within 1/240 .. 1/10 s so that a stall (a dragged
// window, a debugger) does not throw the game forward.
class WallClock {
 public:
  float Tick() {
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return std::clamp(dt, 1.0f / 240.0f, 0.1f);
  }

 private:
  std::chrono::steady_clock::time_point last_ =
      std::chrono::steady_clock::now() - std::chrono::microseconds(16667);
};

int Fail(const std::string& line, int code = 1) {
  fmt::print(stderr, "inkforge: {}\n", line);
  return code;
}

// Mesa's JIT-compiled shader code allocates memory that it never frees, from code that is gone
// by the time leaks are checked, so no suppression can name it. Allocations made on this thread
// while the driver works (opening the device, drawing a frame) are left out of leak checking;
// everything the game does outside those calls keeps it, as in the GL tests.
#if INKFORGE_LEAK_CHECKS
class DriverLeakScope {
 public:
  DriverLeakScope() { __lsan_disable(); }
  ~DriverLeakScope() { __lsan_enable(); }
  DriverLeakScope(const DriverLeakScope&) = delete;
  DriverLeakScope& operator=(const DriverLeakScope&) = delete;
};
#else
// Nothing to leave out without the leak checker; not trivial, so that a scope of it is no unused
// variable.
class DriverLeakScope {
 public:
  DriverLeakScope() {}
};
#endif

// Every sound started and every vibration pulse goes into the trace while they exist.
class SoundTrace {
 public:
  SoundTrace(ink::Audio& audio, ink::Haptics& haptics, ink::TraceWriter* trace)
      : audio_(audio), haptics_(haptics) {
    if (!trace) return;
    soundId_ = audio_.AddStartListener(
        [trace](const std::string& sound) { trace->Record("sound", sound); });
    pulseId_ = haptics_.AddPulseListener(
        [trace](float strength, int milliseconds) { trace->RecordPulse(milliseconds, strength); });
  }
  ~SoundTrace() {
    audio_.RemoveStartListener(soundId_);
    haptics_.RemovePulseListener(pulseId_);
  }
  SoundTrace(const SoundTrace&) = delete;
  SoundTrace& operator=(const SoundTrace&) = delete;

 private:
  ink::Audio& audio_;
  ink::Haptics& haptics_;
  int soundId_ = 0;
  int pulseId_ = 0;
};

bool SaveScreenshot(ink::Graphics& graphics, const std::string& file) {
  const DriverLeakScope driver;
  return graphics.SaveScreenshot(file);
}

double WallSeconds() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int RunContentCheck(const std::string& contentDir) {
  const inkforge_app::ContentCheck check = inkforge_app::CheckContent(contentDir);
  for (const std::string& problem : check.problems) fmt::print(stderr, "{}\n", problem);
  if (!check.problems.empty()) {
    fmt::print(stderr, "inkforge: content {}: {} problem(s) in {} files\n", contentDir,
               check.problems.size(), check.filesChecked);
    return 1;
  }
  fmt::print("content {}: {} files, no problems\n", contentDir, check.filesChecked);
  return 0;
}

// The bot's levels: a line each in --summary, and its speed on standard error (wall time stays
// out of the game's log, which traces must repeat).
bool ReportBotLevels(const ink::game::BotPlayer& bot, const std::string& summaryFile) {
  double game = 0, wall = 0;
  int won = 0;
  for (const ink::game::LevelResult& level : bot.Results()) {
    game += level.gameSeconds;
    wall += level.wallSeconds;
    won += level.won ? 1 : 0;
  }
  if (!bot.Results().empty())
    fmt::print(stderr,
               "inkforge: bot won {} of {} levels, {:.1f} s of game time in {:.2f} s ({:.0f}x real "
               "time)\n",
               won, bot.Results().size(), game, wall, wall > 0 ? game / wall : 0.0);
  if (summaryFile.empty()) return true;
  std::ofstream out(summaryFile, std::ios::trunc);
  for (const ink::game::LevelResult& level : bot.Results())
    out << ink::game::LevelResultJson(level) << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (auto code = inkforge_app::ParseOptions(argc, argv, opt)) return *code;

  if (opt.checkContent)
    return RunContentCheck(opt.contentDir.empty() ? INKFORGE_DEFAULT_CONTENT : opt.contentDir);
  if (!opt.headless && !ink::DisplayAvailable()) return Fail(ink::NoWindowMessage("no display"));

  ink::EngineConfig config;
  if (opt.dt > 0) config.deltaTime = opt.dt;
  config.seed = opt.seed;
  ink::Engine engine(config);

  const std::string dataDir =
      opt.dataDir.empty() ? ink::platform::DefaultDataFolder() : opt.dataDir;
  if (!ink::platform::EnsureFolder(dataDir))
    return Fail("data folder " + dataDir + " cannot be used");
  engine.SetDataFolder(dataDir);

  const std::string contentDir = opt.contentDir.empty() ? INKFORGE_DEFAULT_CONTENT : opt.contentDir;
  try {
    ink::ContentLibrary& content = ink::game::SetUpGame(engine, contentDir);
    if (opt.clearAll) content.AddFieldOverride("GameManager", "clearAll", true);
    if (opt.testLevel) {
      content.AddFieldOverride("GameManager", "test", true);
      content.AddFieldOverride("GameManager", "testLevelId", *opt.testLevel);
    }
  } catch (const ink::ContentError& e) {
    return Fail(e.what());
  }

  try {
    if (!opt.inputFile.empty())
      engine.GetInput().AddSource(ink::ScriptedPointer::FromFile(opt.inputFile));
  } catch (const ink::InputScriptError& e) {
    return Fail(e.what());
  }
  if (!opt.recordFile.empty()) {
    auto recorder = std::make_shared<ink::PointerRecorder>(opt.recordFile);
    if (!recorder->IsOpen()) return Fail("--record: " + opt.recordFile + " cannot be written");
    engine.GetInput().SetSink(recorder);
  }
  ink::game::BotPlayer* bot = nullptr;
  if (opt.bot) {
    auto pointer = std::make_shared<ink::ScriptedPointer>();
    engine.GetInput().AddSource(pointer);
    bot = &engine.GetSystem<ink::game::BotPlayer>();
    bot->Start(
        {.seed = opt.seed, .levels = opt.levels, .wallClock = WallSeconds, .levelTimeLimit = 600.0},
        pointer);
  }
  if (!opt.summaryFile.empty() && !std::ofstream(opt.summaryFile))
    return Fail("--summary: " + opt.summaryFile + " cannot be written");
  std::unique_ptr<ink::PictureLog> pictures;
  if (!opt.picturesDir.empty()) {
    pictures = std::make_unique<ink::PictureLog>(opt.picturesDir, opt.contactSheetFile);
    std::string error;
    if (!pictures->Open(error)) return Fail(error);
  }
  std::unique_ptr<ink::TraceWriter> trace;
  if (!opt.traceFile.empty()) {
    trace = std::make_unique<ink::TraceWriter>(engine, opt.traceFile);
    if (!trace->IsOpen()) return Fail("--trace: " + opt.traceFile + " cannot be written");
  }
  ink::Audio& audio = engine.GetSystem<ink::Audio>();
  const SoundTrace soundTrace(audio, engine.GetSystem<ink::Haptics>(), trace.get());
  // A headless run is silent unless its mix is captured; a window plays on the device if there
  // is one and is silent, with one warning, if not.
  if (!opt.headless || !opt.audioOutFile.empty()) {
    const bool capture = !opt.audioOutFile.empty();
    const int rate = 48000;
    ink::AudioOptions audioOptions{
        .soundsFolder = contentDir + "/Sounds",
        .captureFile = opt.audioOutFile,
        .sampleRate = rate,
        .bufferFrames =
            capture ? static_cast<int>(std::lround(rate * engine.Time().deltaTime)) : 1024};
    std::string error;
    if (!audio.Open(audioOptions, &error)) {
      if (capture) return Fail(error);
      ink::log::Warning("{}: the game plays without sound", error);
    }
  }

  // A headless run draws only the frame it saves; a run in a window draws every frame.
  const bool wantPicture = !opt.screenshotFile.empty() || pictures;
  ink::Graphics* graphics = nullptr;
  if (!opt.headless || wantPicture) {
    graphics = &engine.GetSystem<ink::Graphics>();
    std::string error;
    bool opened = false;
    {
      const DriverLeakScope driver;
      opened = graphics->Open({.headless = opt.headless, .contentRoot = contentDir}, &error);
    }
    if (!opened)
      return Fail(opt.headless ? "no off-screen surface could be opened: " + error
                               : ink::NoWindowMessage(error));
    graphics->SetRendering(!opt.headless);
  }

  // -1: until the window is closed or the bot has played its levels.
  long long frameLimit = opt.headless && !bot ? kDefaultHeadlessFrames : -1;
  if (opt.frames) frameLimit = *opt.frames;
  if (opt.seconds) frameLimit = std::llround(*opt.seconds / engine.Time().deltaTime);
  if (opt.screenshotFrame && frameLimit >= 0 && *opt.screenshotFrame >= frameLimit) {
    ink::log::Warning("--screenshot-frame {} is past the run's {} frames: the last frame is saved",
                      *opt.screenshotFrame, frameLimit);
    opt.screenshotFrame.reset();
  }

  const long long pictureStride =
      std::max(1LL, std::llround(opt.pictureEvery / engine.Time().deltaTime));
  // A picture is read back only when the next one is due (or at the end): the driver draws it
  // meanwhile, and the game does not wait for it.
  std::optional<double> pendingPictureTime;
  auto savePendingPicture = [&] {
    if (!pendingPictureTime) return;
    const DriverLeakScope driver;
    ink::Image picture = pictures->Blank();
    if (graphics->TakePicture(picture)) pictures->Add(std::move(picture), *pendingPictureTime);
    pendingPictureTime.reset();
  };
  const bool fixedTimeInWindow = !opt.recordFile.empty();
  bool saved = false;
  try {
    engine.LoadSceneNow(opt.scene);
    WallClock clock;
    for (long long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
      if (graphics && !graphics->PumpEvents()) break;
      if (engine.QuitRequested()) break;
      const bool pictureFrame = pictures && frame % pictureStride == 0;
      if (pictureFrame) {
        savePendingPicture();
        // Pictures are saved at half the screen's size.
        graphics->RequestPicture(engine.ScreenWidth() / 2, engine.ScreenHeight() / 2);
      }
      if (opt.headless) {
        if (pictureFrame) {
          const DriverLeakScope driver;  // drawing touches the driver only in saved frames
          engine.Frame();
        } else {
          engine.Frame();  // the fixed frame time
        }
      } else {
        const DriverLeakScope driver;  // every frame draws
        // A recorded session keeps the fixed frame time (the window still paces itself at the
        // game's frame rate), so that its script replays the same game headless.
        const float dt = clock.Tick();
        engine.Frame(fixedTimeInWindow ? 0.0f : dt);
      }
      if (pictureFrame) pendingPictureTime = static_cast<double>(frame) * engine.Time().deltaTime;
      if (!opt.screenshotFile.empty() && opt.screenshotFrame && *opt.screenshotFrame == frame) {
        if (!SaveScreenshot(*graphics, opt.screenshotFile)) return 1;
        saved = true;
      }
    }
    if (!opt.screenshotFile.empty() && !saved && !SaveScreenshot(*graphics, opt.screenshotFile))
      return 1;
    savePendingPicture();
  } catch (const ink::ContentError& e) {
    return Fail(e.what());
  }
  if (pictures) {
    std::string error;
    if (!pictures->Finish(error)) return Fail(error);
    fmt::print(stderr, "inkforge: {} pictures in {}{}\n", pictures->Count(), opt.picturesDir,
               opt.contactSheetFile.empty() ? "" : ", contact sheet " + opt.contactSheetFile);
  }
  if (bot && !ReportBotLevels(*bot, opt.summaryFile))
    return Fail("--summary: " + opt.summaryFile + " cannot be written");
  return engine.ExitCode();
}
