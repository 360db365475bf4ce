/*
 * Turns the command line into an Options value, or into an exit code when the run should stop at
 * once. Options are first registered with CLI11, each bound to a variable, and a single parse then
 * checks and fills them. Values that must be told apart from "not given" pass through locals and
 * reach `out` only after a successful parse. Nothing here ends the process; the caller acts on the
 * returned code.
 */
#include "app/options.hpp"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/platform/platform.hpp"

namespace inkforge_app {

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
  CLI::App app{"Inkforge: draw a weapon with one finger and throw it.", "inkforge"};
  bool version = false;
  // CLI11 writes through references it keeps until the parse, so these locals must outlive it.
  // Their count() then tells `--frames 0`, a run of no frames, from no --frames at all.
  long long frames = 0;
  double seconds = 0;
  long long screenshotFrame = 0;
  std::string testLevel;
  app.add_flag("--version", version, "print \"inkforge <version>\" and exit");
  app.add_flag("--headless", out.headless, "no window; frame time fixed at 1/60 s unless --dt");
  // Zero is refused, which leaves 0 in `dt` free to mean that the option was not given.
  app.add_option("--dt", out.dt, "frame time of a headless run, in seconds")
      ->check(CLI::PositiveNumber);
  auto* framesOpt =
      app.add_option("--frames", frames, "stop after N frames")->check(CLI::NonNegativeNumber);
  auto* secondsOpt = app.add_option("--seconds", seconds, "stop after S seconds of game time")
                         ->check(CLI::NonNegativeNumber);
  // Both set the same frame limit, so giving the two together is a parse error.
  framesOpt->excludes(secondsOpt);
  app.add_option("--data-dir", out.dataDir, "persistent data folder");
  app.add_option("--content", out.contentDir, "content root");
  app.add_option("--seed", out.seed, "random seed");
  app.add_option("--input", out.inputFile, "replay a recorded pointer script");
  app.add_option("--record", out.recordFile, "write the pointer events as a script");
  app.add_option("--screenshot", out.screenshotFile, "save a PNG of a frame");
  auto* shotFrame = app.add_option("--screenshot-frame", screenshotFrame,
                                   "the frame to save (default: the last one)")
                        ->check(CLI::NonNegativeNumber);
  app.add_option("--test-level", testLevel, "test mode: layout and catalogue id ID");
  app.add_flag("--clear-all", out.clearAll, "delete the save file at start-up");
  app.add_option("--trace", out.traceFile, "write one JSON line per game event and log line");
  app.add_option("--audio-out", out.audioOutFile,
                 "render the sound mix into a WAV file (no audio device needed)");
  auto* bot = app.add_flag("--bot", out.bot,
                           "the built-in player taps, draws and presses the buttons, through the "
                           "same scripted pointer as --input");
  app.add_option("--levels", out.levels, "with --bot: stop after N level attempts")
      ->check(CLI::PositiveNumber)
      ->needs(bot);
  app.add_option("--summary", out.summaryFile,
                 "with --bot: one JSON object per level attempt into FILE")
      ->needs(bot);
  app.add_flag("--check-content", out.checkContent,
               "load every scene, layout, template, model and controller, print every problem, "
               "exit 1 if any");
  auto* pictures = app.add_option("--pictures", out.picturesDir,
                                  "save a half-size PNG every --picture-every seconds");
  app.add_option("--picture-every", out.pictureEvery,
                 "seconds of game time between --pictures (default 0.5)")
      ->check(CLI::PositiveNumber)
      ->needs(pictures);
  app.add_option("--contact-sheet", out.contactSheetFile,
                 "a PNG grid of the --pictures with their game times")
      ->needs(pictures);
  // Stated down here because `bot` does not exist yet where --input is registered; each of the two
  // would add its own pointer source.
  app.get_option("--input")->excludes(bot);
  app.add_option("scene", out.scene, "scene to start (default Main)");

  try {
    // CallForHelp derives from ParseError, so its handler has to stay first, or --help would end
    // with code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    fmt::print("{}", app.help());
    return 0;
  } catch (const CLI::ParseError& e) {
    fmt::print(stderr, "inkforge: {} (see inkforge --help)\n", e.what());
    return 2;
  }
  // Looked at after the parse, so a bad option beside --version still ends with code 2.
  if (version) {
    fmt::print("inkforge {}\n", ink::platform::AppVersion());
    return 0;
  }
  if (framesOpt->count()) out.frames = frames;
  if (secondsOpt->count()) out.seconds = seconds;
  if (shotFrame->count()) out.screenshotFrame = screenshotFrame;
  if (!testLevel.empty()) {
    // A layout id is a plain decimal number >= 0.
    const bool digits = testLevel.find_first_not_of("0123456789") == std::string::npos;
    // Nine digits always fit an int, so stoi cannot overflow: 999999999 passes, while 1000000000
    // and -1 are refused.
    if (!digits || testLevel.size() > 9) {
      fmt::print(stderr, "inkforge: --test-level: \"{}\" is not a layout id (a number >= 0)\n",
                 testLevel);
      return 2;
    }
    out.testLevel = std::stoi(testLevel);
  }
  return std::nullopt;
}

}  // namespace inkforge_app
