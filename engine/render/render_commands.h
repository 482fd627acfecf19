#pragma once

namespace hw {

class Automation;
class Engine;

/// The protocol's rendering commands: {"cmd":"screenshot","file":F} (optional "width", "height";
/// 1280 x 720 by default) answers with the file and the frame's draw calls and triangles, and
/// {"cmd":"renderstats"} reports the last drawn frame.
void RegisterRenderCommands(Automation& automation, Engine& engine);

}  // namespace hw
