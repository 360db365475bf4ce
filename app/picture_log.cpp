#include "app/picture_log.hpp"

#include <fmt/format.h>

#include <filesystem>

namespace inkforge_app {

namespace {
constexpr int kWriters = 3;
}

PictureLog::PictureLog(std::string folder, std::string contactSheetFile)
    : folder_(std::move(folder)), contactSheetFile_(std::move(contactSheetFile)) {}

PictureLog::~PictureLog() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : writers_)
    if (t.joinable()) t.join();
}

bool PictureLog::Open(std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (!std::filesystem::is_directory(folder_, ec)) {
    error = "--pictures: " + folder_ + " cannot be made a folder";
    return false;
  }
  for (int i = 0; i < kWriters; ++i) writers_.emplace_back([this] { WriteJobs(); });
  return true;
}

void PictureLog::Add(ink::Image picture, double gameSeconds) {
  if (!contactSheetFile_.empty()) sheet_.Add(picture, fmt::format("{:.1f} s", gameSeconds));
  Job job{std::move(picture), fmt::format("{}/{:04}.png", folder_, count_++)};
  {
    const std::lock_guard lock(mutex_);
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
    if (!job.picture.WritePng(job.file)) {
      const std::lock_guard lock(mutex_);
      if (failure_.empty()) failure_ = "--pictures: " + job.file + " cannot be written";
    }
  }
}

bool PictureLog::Finish(std::string& error) {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : writers_)
    if (t.joinable()) t.join();
  writers_.clear();
  if (!failure_.empty()) {
    error = failure_;
    return false;
  }
  if (!contactSheetFile_.empty() && sheet_.Count() > 0 &&
      !sheet_.Compose().WritePng(contactSheetFile_)) {
    error = "--contact-sheet: " + contactSheetFile_ + " cannot be written";
    return false;
  }
  return true;
}

}  // namespace inkforge_app
