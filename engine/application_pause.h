#pragma once
#include <functional>

namespace hw {

class Engine;

/// A service that hears every pause and resume before the components do (a replay recording).
struct ApplicationPauseObserver {
    std::function<void(bool paused)> heard;
};

/// Tells every active and enabled component that the application was paused (true: the window lost
/// its focus, the phone app went to the background) or resumed (false), in tree order.
void SendApplicationPause(Engine& engine, bool paused);

}  // namespace hw
