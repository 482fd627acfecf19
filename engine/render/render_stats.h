#pragma once

namespace hw {

// What the last frame cost the GPU side.
struct RenderStats {
    int width = 0, height = 0;  // of the target drawn into
    int drawCalls = 0;
    long triangles = 0;
    int staticBatches = 0;     // merged static groups drawn
    int dynamicRenderers = 0;  // renderers drawn one by one
    int particles = 0;
    int uiQuads = 0;
    bool shadows = false;
    bool postProcessing = false;
};

}  // namespace hw
