// Log fan-out and the capture used by tests.
#include "base/Log.h"

#include <cstdio>
#include <map>

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextHandle = 1;
    bool echo = false;
};
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::string line(text);
    if (s.echo)
        std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "[error] " : "", line.c_str());
    // Copy so that a sink may add or remove sinks while it runs.
    auto sinks = s.sinks;
    for (auto& [handle, sink] : sinks)
        sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    int h = s.nextHandle++;
    s.sinks.emplace(h, std::move(sink));
    return h;
}

void Log::RemoveSink(int handle) {
    State().sinks.erase(handle);
}
void Log::SetEcho(bool on) {
    State().echo = on;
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
