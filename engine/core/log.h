#pragma once
// Log output with levels. Lines go to stderr as "[level] text"; tests can
// capture them with a sink.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

void logMessage(LogLevel level, const std::string& text);
// printf-style helpers.
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void setLogLevel(LogLevel minimum);
// Replaces the output (nullptr restores stderr). Returns the previous sink.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink setLogSink(LogSink sink);

}  // namespace engine
