#include "engine/render/picture_log.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "engine/render/contact_sheet.hpp"

namespace ink {

namespace {
// A picture is encoded in a few milliseconds, while the game makes one every few: two writers
// keep up with room to spare, and a bounded queue keeps memory flat when they cannot.
constexpr unsigned kWriters = 2;
constexpr size_t kMaxQueued = 12;
// A long run's sheet shows every n-th picture, so that it stays a size one can look over.
constexpr size_t kMaxSheetCells = 120;
}  // namespace

PictureLog::PictureLog(std::string folder, std::string contactSheetFile)
    : folder_(std::move(folder)), contactSheetFile_(std::move(contactSheetFile)) {}

PictureLog::~PictureLog() {
  StopWriters();
}

bool PictureLog::Open(std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (!std::filesystem::is_directory(folder_, ec)) {
    error = "picture folder " + folder_ + " cannot be made";
    return false;
  }
  for (unsigned i = 0; i < kWriters; ++i) writers_.emplace_back([this] { WriteJobs(); });
  return true;
}

Image PictureLog::Blank() {
  const std::lock_guard lock(mutex_);
  if (spare_.empty()) return {};
  Image image = std::move(spare_.back());
  spare_.pop_back();
  return image;
}

void PictureLog::Add(Image picture, double gameSeconds) {
  Job job{std::move(picture), fmt::format("{}/{:04}.png", folder_, count_),
          static_cast<size_t>(count_)};
  ++count_;
  {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return jobs_.size() < kMaxQueued; });
    captions_.push_back(fmt::format("{:.1f} s", gameSeconds));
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
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    room_.notify_one();
    Image thumbnail;
    if (!contactSheetFile_.empty())
      thumbnail = ContactSheet::Shrink(job.picture, ContactSheetOptions{}.thumbnailWidth);
    const bool written = job.picture.WritePng(job.file);
    const std::lock_guard lock(mutex_);
    thumbnails_[job.index] = std::move(thumbnail);
    if (!written && failure_.empty()) failure_ = "picture " + job.file + " cannot be written";
    if (spare_.size() < kMaxQueued) spare_.push_back(std::move(job.picture));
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
  StopWriters();
  if (!failure_.empty()) {
    error = failure_;
    return false;
  }
  if (contactSheetFile_.empty() || thumbnails_.empty()) return true;
  ContactSheet sheet;
  const size_t step = (thumbnails_.size() + kMaxSheetCells - 1) / kMaxSheetCells;
  // The thumbnails move into the sheet, and those it leaves out go before it is composed.
  for (size_t i = 0; i < thumbnails_.size(); ++i) {
    if (i % step == 0)
      sheet.Add(std::move(thumbnails_[i]), captions_[i]);
    else
      thumbnails_[i] = {};
  }
  thumbnails_.clear();
  if (!sheet.Compose().WritePng(contactSheetFile_)) {
    error = "contact sheet " + contactSheetFile_ + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace ink
