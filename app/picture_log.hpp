#pragma once
// --pictures DIR: frames of a run saved at half the screen's size as DIR/0000.png, 0001.png...
// and, with --contact-sheet, one grid of them all with their game times. PNG encoding is slow
// next to a headless frame (half size costs a quarter), so the files are written by a few
// threads of their own while the game goes on.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/contact_sheet.hpp"
#include "engine/render/image.hpp"

namespace inkforge_app {

class PictureLog {
 public:
  // `contactSheetFile` may be empty (no sheet).
  PictureLog(std::string folder, std::string contactSheetFile);
  ~PictureLog();
  PictureLog(const PictureLog&) = delete;
  PictureLog& operator=(const PictureLog&) = delete;

  // Creates the folder; false with the reason when it cannot be used.
  bool Open(std::string& error);
  // Queues the next picture, taken at `gameSeconds`.
  void Add(ink::Image picture, double gameSeconds);
  // Waits for every file and writes the contact sheet; false with the first failure.
  bool Finish(std::string& error);
  int Count() const { return count_; }

 private:
  struct Job {
    ink::Image picture;
    std::string file;
    int index = 0;
  };
  void WriteJobs();
  void StopWriters();

  std::string folder_;
  std::string contactSheetFile_;
  std::vector<std::string> captions_;
  std::vector<ink::Image> thumbnails_;  // filled in by the writers
  int count_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job is queued, or the log is closing
  std::condition_variable room_;  // a job was taken
  std::deque<Job> jobs_;
  bool closing_ = false;
  std::string failure_;
  std::vector<std::thread> writers_;
};

}  // namespace inkforge_app
