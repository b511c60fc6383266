// Log fan-out and the capture used by tests.
#include "base/Log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
struct LogState {
    Log::Sinks process;
    int nextHandle = 1;
    bool echo = false;
};
// Built on first use, so code that logs during static initialisation finds it ready. Constructing
// it runs the Sinks constructor, which calls Lists(), so the registry is complete first and is
// destroyed after this state.
LogState& State() {
    static LogState s;
    return s;
}
// Every live list, so that a handle is removed wherever it was added.
std::vector<Log::Sinks*>& Lists() {
    static std::vector<Log::Sinks*> lists;
    return lists;
}
Log::Sinks* gInstalled = nullptr;
// Not owned: the vector must outlive the hold, which ends with HoldOnThisThread(nullptr).
thread_local std::vector<LogLine>* tHeld = nullptr;
} // namespace

Log::Sinks::Sinks() {
    Lists().push_back(this);
}

// Leaves no dangling pointer behind, either in the registry or as the installed list.
Log::Sinks::~Sinks() {
    auto& lists = Lists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    if (gInstalled == this) gInstalled = nullptr;
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::HoldOnThisThread(std::vector<LogLine>* held) {
    tHeld = held;
}

// Goes through Write, so a thread must end its own hold first or the lines are held again.
void Log::Replay(const std::vector<LogLine>& lines) {
    for (auto& l : lines)
        Write(l.level, l.text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Held lines return before the echo too, so they are printed only when replayed.
    if (tHeld) {
        tHeld->push_back({level, std::string(text)});
        return;
    }
    auto& s = State();
    std::string line(text);
    if (s.echo)
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "[error] " : "", line.c_str());
    // Copy so that a sink may add or remove sinks while it runs.
    auto sinks = s.process.sinks;
    // Handles come from one counter, so the two maps share no key and this insert drops nothing.
    if (gInstalled) sinks.insert(gInstalled->sinks.begin(), gInstalled->sinks.end());
    for (auto& [handle, sink] : sinks)
        sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int h = s.nextHandle++;
    (gInstalled ? gInstalled : &s.process)->sinks.emplace(h, std::move(sink));
    return h;
}

// An unknown or already removed handle erases nothing.
void Log::RemoveSink(int handle) {
    for (Sinks* list : Lists())
        list->sinks.erase(handle);
}
void Log::SetEcho(bool on) {
    State().echo = on;
}
void Log::UseSinks(Sinks* sinks) {
    gInstalled = sinks;
}

LogCapture::LogCapture() {
    handle = Log::AddSink([this](LogLevel level, const std::string& text) {
        lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(handle);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

// Matches a whole line, not a part of one.
bool LogCapture::Contains(std::string_view text) const {
    for (auto& l : lines)
        if (l.text == text) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view text) const {
    for (auto& l : lines)
        if (l.level == LogLevel::Error && l.text == text) return true;
    return false;
}
