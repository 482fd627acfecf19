#pragma once
#include <cstdint>

namespace hw {

// Frame time as the rules read it. During a fixed step deltaTime reads fixedDeltaTime.
struct Time {
    double time = 0;                  // scaled seconds since the engine started
    double unscaledTime = 0;          // unscaled seconds since the engine started
    double realtimeSinceStartup = 0;  // the same clock as unscaledTime (fixed step when headless)
    double fixedTime = 0;             // scaled time of the last fixed step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace hw
