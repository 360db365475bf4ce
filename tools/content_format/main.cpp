// content_format [--check] PATH...: lays out content JSON files (or every .json below a folder)
// compactly. With --check nothing is written: it lists the files that are not laid out so, and
// exits 1 if there are any. A file that is not JSON is named on one line and left as it is.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/content_format/compact_json.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> JsonFiles(const std::vector<std::string>& paths) {
  std::vector<fs::path> files;
  for (const std::string& path : paths) {
    if (!fs::is_directory(path)) {
      files.emplace_back(path);
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Lays out content JSON compactly: short lists and small objects on one line.",
               "content_format"};
  bool check = false;
  std::vector<std::string> paths;
  app.add_flag("--check", check, "write nothing; list the files not laid out, exit 1 if any");
  app.add_option("paths", paths, "JSON files or folders (every .json below them)")
      ->required()
      ->check(CLI::ExistingPath);
  CLI11_PARSE(app, argc, argv);

  int unformatted = 0, broken = 0;
  for (const fs::path& file : JsonFiles(paths)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
      fmt::print(stderr, "content_format: {}: not valid JSON, left as it is\n", file.string());
      ++broken;
      continue;
    }
    const std::string laidOut = inkforge_tools::CompactJson(json);
    if (laidOut == text.str()) continue;
    ++unformatted;
    if (check) {
      fmt::print(stderr, "content_format: {} is not laid out (content_format PATH lays it out)\n",
                 file.string());
      continue;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << laidOut;
  }
  if (broken > 0) return 1;
  return check && unformatted > 0 ? 1 : 0;
}
