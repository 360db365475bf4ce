#pragma once
// The `inkforge` command line.

#include <optional>
#include <string>

namespace inkforge_app {

struct Options {
  bool headless = false;
  float dt = 0.0f;  // 0: 1/60 s
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string contentDir;
  unsigned long long seed = 1;
  std::string inputFile;
  std::string recordFile;
  std::string screenshotFile;
  std::optional<long long> screenshotFrame;
  std::optional<int> testLevel;
  bool clearAll = false;
  std::string traceFile;
  std::string audioOutFile;
  std::string scene = "Main";
  bool bot = false;
  int levels = 1;
  std::string summaryFile;
  bool checkContent = false;
  std::string picturesDir;
  double pictureEvery = 0.5;
  std::string contactSheetFile;
};

// Parses argv. Returns an exit code when the run should end at once (--help, --version: 0;
// bad options: 2, with one line on standard error).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace inkforge_app
