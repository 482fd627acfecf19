#pragma once

namespace hw {

class Automation;
class Engine;

/// "webwait": blocks until no web request is in flight (optional "timeout", seconds of real time);
/// the results are delivered at the next frame. Answers `idle` and `pending`.
void RegisterWebCommands(Automation& automation, Engine& engine);

}  // namespace hw
