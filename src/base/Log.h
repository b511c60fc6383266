// The game's log: information and error lines, fanned out to sinks (console, tests, the scenario
// runner).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Callback.h"

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = Callback<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns a handle for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int handle);

    // Echo every line to standard error (on by default for programs, off in tests).
    static void SetEcho(bool on);

    // A list of sinks that hears the lines written while it is installed; AddSink adds to it.
    // The process list (used while none is installed) hears every line.
    struct Sinks {
        Sinks();
        ~Sinks();
        Sinks(const Sinks&) = delete;
        Sinks& operator=(const Sinks&) = delete;
        std::map<int, Sink> sinks;
    };
    // Installs a list (the current world's); nullptr goes back to the process list alone.
    static void UseSinks(Sinks* sinks);

    // While set on a thread, the lines that thread writes are kept here instead of reaching any
    // sink: a background load keeps its lines and the main thread replays them with Replay.
    static void HoldOnThisThread(std::vector<LogLine>* held);
    static void Replay(const std::vector<LogLine>& lines);
};

// Collects every line written while it lives; tests read it.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool ContainsError(std::string_view text) const;
    void Clear() { lines.clear(); }

  private:
    std::vector<LogLine> lines;
    int handle;
};
