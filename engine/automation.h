#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace hw {

class Engine;

// A failed command: answered as {"ok":false,"error":message}.
struct AutomationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The automation protocol: one JSON object per line in, one answer line out. A handler returns the
// answer's fields ("ok":true is added) or throws AutomationError.
class Automation {
  public:
    using Handler = std::function<nlohmann::json(const nlohmann::json& request)>;
    void Register(std::string cmd, Handler handler);
    bool Has(const std::string& cmd) const { return handlers_.count(cmd) != 0; }
    /// Answers one request line; a malformed line gets an error answer.
    std::string HandleLine(const std::string& line);
    nlohmann::json Handle(const nlohmann::json& request);

    /// Helpers for handlers: a required field of a given type, or an AutomationError.
    static std::string RequireString(const nlohmann::json& r, const char* field);
    static double RequireNumber(const nlohmann::json& r, const char* field);
    static bool RequireBool(const nlohmann::json& r, const char* field);

    /// Hears every well-formed request of a known command before it runs (a replay recording).
    std::function<void(const nlohmann::json& request)> observer;
    /// True while a command runs: what it does is the command's, not the player's.
    bool handling() const { return depth_ > 0; }

  private:
    std::map<std::string, Handler> handlers_;
    int depth_ = 0;
};

/// The engine's own commands: frames, seconds, scene, click, state, find, inspect, load, pref,
/// setpref, key, timescale, time, pause, quit.
void RegisterEngineCommands(Automation& automation, Engine& engine);

}  // namespace hw
