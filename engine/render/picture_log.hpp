#pragma once
// Pictures of a run saved as FOLDER/0000.png, 0001.png... and, when asked, one contact sheet of
// them all with their game times. Encoding a PNG takes longer than a headless frame, so the files
// are written by threads of their own while the game goes on; the picture buffers go back and
// forth between the game and the writers instead of being allocated afresh for every picture.
//
//   PictureLog log("out/frames", "out/contact-sheet.png");
//   if (!log.Open(error)) ...
//   Image picture = log.Blank();
//   graphics.TakePicture(picture);
//   log.Add(std::move(picture), gameSeconds);
//   ...
//   if (!log.Finish(error)) ...

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/image.hpp"

namespace ink {

class PictureLog {
 public:
  // `contactSheetFile` may be empty (no sheet).
  PictureLog(std::string folder, std::string contactSheetFile);
  ~PictureLog();
  PictureLog(const PictureLog&) = delete;
  PictureLog& operator=(const PictureLog&) = delete;

  // Creates the folder and starts the writers; false with the reason when it cannot be used.
  bool Open(std::string& error);
  // An image whose storage a written picture left behind (empty before the first is written),
  // to read the next picture into.
  Image Blank();
  // Queues the next picture, taken at `gameSeconds`; waits only while the writers are far behind.
  void Add(Image picture, double gameSeconds);
  // Waits for every file and writes the contact sheet; false with the first failure.
  bool Finish(std::string& error);
  int Count() const { return count_; }

 private:
  struct Job {
    Image picture;
    std::string file;
    size_t index = 0;
  };
  void WriteJobs();
  void StopWriters();

  std::string folder_;
  std::string contactSheetFile_;
  std::vector<std::string> captions_;
  std::vector<Image> thumbnails_;  // filled in by the writers
  int count_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job is queued, or the log is closing
  std::condition_variable room_;  // a job was taken
  std::deque<Job> jobs_;
  std::vector<Image> spare_;  // written pictures' buffers, for Blank
  bool closing_ = false;
  std::string failure_;
  std::vector<std::thread> writers_;
};

}  // namespace ink
