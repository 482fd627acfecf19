/*
 * Prints each message to stderr and passes it to callbacks registered under integer ids. One mutex
 * guards the callback table, the id counter and the quiet flag, and Write releases it before
 * running callbacks.
 */
#include "engine/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace hw {
namespace {
// The log is an engine registry: web workers may log, so it is guarded.
struct LogRegistry {
    std::mutex mutex;
    std::map<int, PlatformLog::Sink> sinks;
    int nextId = 1;
    bool quiet = false;
};
LogRegistry& Registry() {
    static LogRegistry registry;
    return registry;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void PlatformLog::Write(LogLevel level, std::string_view message) {
    auto& r = Registry();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(r.mutex);
        // The sinks run from this copy, so a sink can itself log or add and remove sinks without
        // locking the mutex twice. A sink removed meanwhile may still get this message.
        sinks = r.sinks;
        if (!r.quiet) {
            std::fprintf(stderr, "[highwire %s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
        }
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

int PlatformLog::AddSink(Sink sink) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.sinks[r.nextId] = std::move(sink);
    // Ids count up from 1 and are not reused after a removal.
    return r.nextId++;
}

void PlatformLog::RemoveSink(int id) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.sinks.erase(id);
}

void PlatformLog::SetQuiet(bool quiet) {
    auto& r = Registry();
    std::lock_guard lock(r.mutex);
    r.quiet = quiet;
}

}  // namespace hw
