/*
 * Sends each line to standard error through one spdlog logger shared by all logs, then to the
 * listeners of the log it was written to. LogCapture is such a listener and stores the lines as
 * text.
 */
#include "engine/core/log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>

namespace ink {
namespace {

// Writes "[level] text" with nothing else, so lines read the same in tests and on screen.
class PlainSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Levels other than info and warn are shown as "error".
    const char* name = msg.level == spdlog::level::info   ? "info"
                       : msg.level == spdlog::level::warn ? "warning"
                                                          : "error";
    fmt::print(stderr, "[{}] {}\n", name, std::string_view(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override { std::fflush(stderr); }
};

spdlog::logger& Logger() {
  static spdlog::logger logger("inkforge", std::make_shared<PlainSink>());
  return logger;
}

}  // namespace

namespace log {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

}  // namespace log

Log& Log::Process() {
  static Log process;
  return process;
}

void Log::Write(LogLevel level, std::string_view text) {
  // Quiet affects standard error only; listeners still get the line.
  if (!quiet_) {
    const auto lvl = level == LogLevel::Info      ? spdlog::level::info
                     : level == LogLevel::Warning ? spdlog::level::warn
                                                  : spdlog::level::err;
    // Passed as an argument, so braces in the text are printed and not read as a format.
    Logger().log(lvl, "{}", text);
  }
  // Copy: a listener may remove itself.
  auto listeners = listeners_;
  // A listener removed during this loop still gets the current line.
  for (auto& [id, fn] : listeners) fn(level, text);
}

int Log::AddListener(Listener listener) {
  // Ids count up and are not reused after a removal, so a stale id does not remove a later
  // listener.
  const int id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  listeners_.erase(id);
}

LogCapture::LogCapture(Log& log) : log_(log) {
  id_ = log_.AddListener([this](LogLevel level, std::string_view text) {
    lines_.push_back(fmt::format("[{}] {}", log::LevelName(level), text));
  });
}
// The listener holds a pointer to this object, so it must go first; the log has to outlive the
// capture.
LogCapture::~LogCapture() {
  log_.RemoveListener(id_);
}

int LogCapture::Count(std::string_view needle) const {
  int n = 0;
  // A line counts once however often it contains the needle, and its "[level]" prefix is searched
  // too.
  for (const auto& line : lines_) n += line.find(needle) != std::string::npos;
  return n;
}

}  // namespace ink
