#pragma once
// The log: "[info] text", "[warning] text" and "[error] text" lines on standard error, one line
// each, and to the log's listeners (the trace writer, tests capturing lines).
//
// Every engine has its own log (engine.GetLog()), so two engines in one process never see each
// other's lines; code with an engine at hand writes there. Code with none (file helpers, fonts,
// the app before its engine exists) writes to the process log through the log:: functions
// below; the trace writer listens to both.

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ink {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // The log of code that has no engine at hand.
  static Log& Process();

  void Write(LogLevel level, std::string_view text);
  template <class... Args>
  void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Extra listener for every line; returns an id for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int id);
  // Silences standard error (tests that expect warnings keep their output clean).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool Quiet() const { return quiet_; }

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
  bool quiet_ = false;
};

// The process log, for code with no engine at hand.
namespace log {
inline void Write(LogLevel level, std::string_view text) {
  Log::Process().Write(level, text);
}
template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
  Log::Process().Info(f, std::forward<Args>(args)...);
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
  Log::Process().Warning(f, std::forward<Args>(args)...);
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
  Log::Process().Error(f, std::forward<Args>(args)...);
}
inline int AddListener(Log::Listener listener) {
  return Log::Process().AddListener(std::move(listener));
}
inline void RemoveListener(int id) {
  Log::Process().RemoveListener(id);
}
inline void SetQuiet(bool quiet) {
  Log::Process().SetQuiet(quiet);
}
const char* LevelName(LogLevel level);
}  // namespace log

// Collects every line written to a log (the process log by default) while it lives, as
// "[level] text".
class LogCapture {
 public:
  explicit LogCapture(Log& log = Log::Process());
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines whose text contains `needle`.
  int Count(std::string_view needle) const;
  bool Contains(std::string_view needle) const { return Count(needle) > 0; }

 private:
  Log& log_;
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace ink
