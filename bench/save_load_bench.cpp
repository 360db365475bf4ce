// Saving then loading the progress record, with 1,000 entries in each list.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "src/game/save_file.hpp"

namespace {

// Measures the round trip of one filled record: WriteSaveFile puts it in a file and ReadSaveFile
// builds a fresh record from it, both inside the timed loop. A second benchmark sends the lists
// through SaveText and ParseSaveText in memory, so the gap between the two figures is roughly the
// cost of the file access.
void BM_SaveLoad(benchmark::State& state) {
  // The process id keeps two runs at the same time from sharing a folder that either would delete
  // at its end.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("inkforge-bench-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "inkforge.dat").string();
  ink::game::PlayerData data;
  data.Level() = 42;
  data.Coins() = 1234.5f;
  for (int i = 0; i < 1000; ++i) {
    data.UnlockedWeapons().push_back(i);
    data.UnlockedCharacters().push_back(1000 - i);
  }
  for (auto _ : state) {
    if (!ink::game::WriteSaveFile(path, data)) state.SkipWithError("save failed");
    ink::game::PlayerData loaded = ink::game::ReadSaveFile(path);
    benchmark::DoNotOptimize(loaded);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same record through text only: what the pair costs without the disk.
void BM_SaveLoadText(benchmark::State& state) {
  ink::game::PlayerData data;
  for (int i = 0; i < 1000; ++i) {
    data.UnlockedWeapons().push_back(i);
    data.UnlockedCharacters().push_back(1000 - i);
  }
  for (auto _ : state) {
    auto parsed = ink::game::ParseSaveText(ink::game::SaveText(data));
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_SaveLoadText)->Unit(benchmark::kMicrosecond);

}  // namespace
