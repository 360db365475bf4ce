#pragma once
// The engine log: "[info] text" and "[warning] text" lines on standard error, one line each.
// Tests capture lines with LogCapture.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ink {

enum class LogLevel { Info, Warning, Error };

namespace log {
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

// Extra listener for every line (the trace writer). Returns an id for RemoveListener.
int AddListener(std::function<void(LogLevel, std::string_view)> listener);
void RemoveListener(int id);
// Silences standard error (tests that expect warnings keep their output clean).
void SetQuiet(bool quiet);
const char* LevelName(LogLevel level);
}  // namespace log

// Collects every log line written while it lives, as "[level] text".
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }
  // Lines whose text contains `needle`.
  int Count(std::string_view needle) const;
  bool Contains(std::string_view needle) const { return Count(needle) > 0; }

 private:
  int id_;
  std::vector<std::string> lines_;
};

}  // namespace ink
