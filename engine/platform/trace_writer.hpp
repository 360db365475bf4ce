#pragma once
// --trace FILE: one JSON line per game event raised (frame, game time, the event's name, the
// object that raised it) and per log line, of its engine and of the process log. Frames are
// counted as in pointer scripts, from 0. Sounds started and vibration pulses come in through
// Record and RecordPulse.

#include <fstream>
#include <string>

namespace ink {

class Engine;

class TraceWriter {
 public:
  TraceWriter(Engine& engine, const std::string& path);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;
  bool IsOpen() const { return out_.is_open(); }
  // One line {"frame", "time", kind: name} for things that are neither events nor log lines
  // (a sound started: kind "sound").
  void Record(const std::string& kind, const std::string& name);
  // {"frame", "time", "vibration": milliseconds, "strength"} for a vibration pulse.
  void RecordPulse(int milliseconds, float strength);

 private:
  Engine& engine_;
  std::ofstream out_;
  int logListener_ = 0;
  int processLogListener_ = 0;
};

}  // namespace ink
