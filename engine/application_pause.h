#pragma once

namespace hw {

class Engine;

/// Tells every active and enabled component that the application was paused (true: the window lost
/// its focus, the phone app went to the background) or resumed (false), in tree order.
void SendApplicationPause(Engine& engine, bool paused);

}  // namespace hw
