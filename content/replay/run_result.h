#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

namespace hw {
class Engine;
}

namespace highwire {

// Watches a run for the moment the player's car crosses the finish line (the frame and the game
// time), so a replay can say it finished on the very same step.
class FinishWatch {
  public:
    explicit FinishWatch(hw::Engine& engine);
    ~FinishWatch();
    FinishWatch(const FinishWatch&) = delete;
    FinishWatch& operator=(const FinishWatch&) = delete;
    std::int64_t frame() const { return frame_; }
    double gameTime() const { return gameTime_; }

  private:
    hw::Engine& engine_;
    int system_ = 0;
    std::int64_t frames_ = 0, frame_ = 0;
    double gameTime_ = 0;
};

/// What a run reached: frames, scene, coins, the finish, the race's clock, rewards and podium, and
/// every car's final pose (with the bits of its floats). Two runs with equal results are identical.
nlohmann::json RunResult(hw::Engine& engine, const FinishWatch& finish, std::size_t frames);

}  // namespace highwire
