/*
 * Writes a run's pictures to numbered PNG files on background threads and can tile them into one
 * contact sheet. Open starts the threads, Add queues pictures for them, and Finish waits for them
 * before it composes the sheet. Add needs a successful Open first: with no thread to empty the
 * queue, it would block once twelve pictures wait.
 */
#include "app/picture_log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace inkforge_app {

namespace {
// Encoding a picture takes several frames' time: a few writers keep up, and a bounded queue
// keeps memory flat when they cannot.
constexpr unsigned kMaxWriters = 6;
constexpr size_t kMaxQueued = 12;
// A long run's sheet shows every n-th picture, so that it stays a size one can look over.
constexpr size_t kMaxSheetCells = 120;
}  // namespace

PictureLog::PictureLog(std::string folder, std::string contactSheetFile)
    : folder_(std::move(folder)), contactSheetFile_(std::move(contactSheetFile)) {}

PictureLog::~PictureLog() {
  // Destroying a thread that is still joinable would terminate the program; after Finish there is
  // none left to join.
  StopWriters();
}

bool PictureLog::Open(std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (!std::filesystem::is_directory(folder_, ec)) {
    error = "--pictures: " + folder_ + " cannot be made a folder";
    return false;
  }
  ink::Image::UseFastPngEncoding();
  // A third of the hardware threads, kept within 2 to 6: 12 give 4, 24 give 6, and an unknown
  // count (0) gives 2.
  const unsigned writers = std::clamp(std::thread::hardware_concurrency() / 3, 2u, kMaxWriters);
  for (unsigned i = 0; i < writers; ++i) writers_.emplace_back([this] { WriteJobs(); });
  return true;
}

void PictureLog::Add(ink::Image picture, double gameSeconds) {
  Job job{std::move(picture), fmt::format("{}/{:04}.png", folder_, count_), count_};
  ++count_;
  {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < kMaxQueued; });
    captions_.push_back(fmt::format("{:.1f} s", gameSeconds));
    // Holds the picture's place, since writers may finish out of order.
    thumbnails_.emplace_back();
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PictureLog::WriteJobs() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      // Closing alone does not end a writer: it leaves only once the queue is empty, so pictures
      // already queued are still written.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    room_.notify_one();
    const ink::Image saved = ink::ContactSheet::Shrink(job.picture, job.picture.width / 2);
    ink::Image thumbnail;
    if (!contactSheetFile_.empty())
      thumbnail = ink::ContactSheet::Shrink(saved, ink::ContactSheetOptions{}.thumbnailWidth);
    const bool written = saved.WritePng(job.file);
    const std::lock_guard lock(mutex_);
    // Needs the lock even for its own slot, as Add may reallocate the vector.
    thumbnails_[job.index] = std::move(thumbnail);
    if (!written && failure_.empty()) failure_ = "--pictures: " + job.file + " cannot be written";
  }
}

void PictureLog::StopWriters() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : writers_)
    if (t.joinable()) t.join();
  writers_.clear();
}

bool PictureLog::Finish(std::string& error) {
  // Once the writers are joined, the shared members can be read without the lock.
  StopWriters();
  if (!failure_.empty()) {
    error = failure_;
    return false;
  }
  if (contactSheetFile_.empty() || thumbnails_.empty()) return true;
  ink::ContactSheet sheet;
  // Rounded up to stay within 120 cells: 120 pictures give step 1, 121 give step 2 and so 61
  // cells.
  const size_t step = (thumbnails_.size() + kMaxSheetCells - 1) / kMaxSheetCells;
  for (size_t i = 0; i < thumbnails_.size(); i += step) sheet.Add(thumbnails_[i], captions_[i]);
  if (!sheet.Compose().WritePng(contactSheetFile_)) {
    error = "--contact-sheet: " + contactSheetFile_ + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace inkforge_app
