#pragma once

namespace hw {

class Engine;

/// Tells every active and enabled component that the application is quitting (OnApplicationQuit),
/// in tree order. The main loop calls it once, after its last frame and before the engine goes.
void SendApplicationQuit(Engine& engine);

}  // namespace hw
