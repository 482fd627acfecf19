#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace hw {

enum class LogLevel { Info, Warning, Error };

// The platform log: every line goes to stderr (stdout carries the automation protocol) and to
// any sinks a test or tool adds.
class PlatformLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Write(LogLevel level, std::string_view message);
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetQuiet(bool quiet);  // silences stderr, sinks still get every line
};

inline void LogInfo(std::string_view m) { PlatformLog::Write(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { PlatformLog::Write(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { PlatformLog::Write(LogLevel::Error, m); }

}  // namespace hw
