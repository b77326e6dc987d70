/*
 * Formats log lines, drops those below the minimum level and hands the rest to the sink or to
 * stderr. The minimum and the sink are plain globals without a lock.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

LogLevel g_minimum = LogLevel::Info;
LogSink g_sink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void vlog(LogLevel level, const char* fmt, va_list args) {
    if (level < g_minimum) return;
    // The first pass only measures the text. It uses up the list it reads, so it works on a copy
    // and leaves args for the second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    // vsnprintf also writes a terminator, which n does not count.
    std::vector<char> buf(size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    logMessage(level, std::string(buf.data(), size_t(n)));
}

}  // namespace

void logMessage(LogLevel level, const std::string& text) {
    // Checked again because this function can be called without vlog().
    if (level < g_minimum) return;
    if (g_sink) {
        g_sink(level, text);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
}

#define JW_DEFINE_LOG(name, level)        \
    void name(const char* fmt, ...) {     \
        va_list args;                     \
        va_start(args, fmt);              \
        vlog(level, fmt, args);           \
        va_end(args);                     \
    }
JW_DEFINE_LOG(logDebug, LogLevel::Debug)
JW_DEFINE_LOG(logInfo, LogLevel::Info)
JW_DEFINE_LOG(logWarning, LogLevel::Warning)
JW_DEFINE_LOG(logError, LogLevel::Error)
#undef JW_DEFINE_LOG

void setLogLevel(LogLevel minimum) { g_minimum = minimum; }

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

}  // namespace engine
