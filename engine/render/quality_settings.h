#pragma once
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
};

// The render quality levels 0 (low) to 2 (high). An engine service.
class QualitySettings {
  public:
    static constexpr int LevelCount = 3;
    static constexpr std::array<QualityLevel, LevelCount> Levels{{
        {512, 0.35f, 120, false},
        {1024, 0.65f, 400, false},
        {2048, 1.0f, 1000, true},
    }};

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
