#pragma once
#include <algorithm>
#include <array>
#include <cstddef>

namespace hw {

class Engine;

// What one render quality level costs.
struct QualityLevel {
    int shadowMapSize;       // texels per side
    float particleFraction;  // share of each effect's particles that are emitted
    int maxParticles;        // cap per effect
    bool postProcessing;     // bloom and colour grading may run
    float farClip;           // metres the camera sees
};

// The render quality levels 0 (low) to 2 (high). An engine service.
class QualitySettings {
  public:
    static constexpr int LevelCount = 3;
    static constexpr std::array<QualityLevel, LevelCount> Levels{{
        {512, 0.35f, 120, false, 500.0f},
        {1024, 0.65f, 400, false, 1000.0f},
        {2048, 1.0f, 1000, true, 1500.0f},
    }};

    /// The camera's far clip plane at a level; levels outside 0..2 count as the nearest one.
    static float FarClip(int level) {
        return Levels[static_cast<std::size_t>(std::clamp(level, 0, LevelCount - 1))].farClip;
    }

    int GetQualityLevel() const { return level_; }
    /// Levels outside 0..2 are refused with a warning and change nothing.
    void SetQualityLevel(int level);
    const QualityLevel& current() const { return Levels[static_cast<std::size_t>(level_)]; }

    /// The engine's settings, created at level 1 on first use.
    static QualitySettings& Of(Engine& engine);

  private:
    int level_ = 1;
};

}  // namespace hw
