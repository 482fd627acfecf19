#pragma once
#include <string>

#include "engine/render/render_stats.h"

namespace hw {

class Engine;

enum class RenderMode {
    Window,     // the window's GL context is current; every frame is drawn at the render stage
    Offscreen,  // an EGL context without a window; frames are drawn only for screenshots
};

/// Starts the renderer for the engine (a second call is a no-op that returns true). False, with a
/// logged reason, when no usable GL context exists.
bool StartRendering(Engine& engine, RenderMode mode);
/// Drops the renderer and its GL objects (the window loop calls it before its context goes).
void StopRendering(Engine& engine);
bool RenderingStarted(Engine& engine);
/// Draws the current frame at width x height and writes it as a PNG; starts offscreen rendering
/// when nothing renders yet. The file is written whole or not at all.
bool SaveScreenshot(Engine& engine, const std::string& path, int width = 1280, int height = 720);
/// In a window: draws the current frame into the window's own back buffer at the window's size and
/// writes what it holds as a PNG. False, with a logged reason, when nothing renders into a window.
bool SaveWindowScreenshot(Engine& engine, const std::string& path);
/// Where frames are drawn: "window", "offscreen" (screenshots only) or "none".
const char* RenderOutput(Engine& engine);
/// Draws the current frame into an offscreen target and waits for the GPU (benchmarks); starts
/// offscreen rendering when nothing renders yet.
bool RenderFrameOffscreen(Engine& engine, int width, int height);
/// What the last drawn frame cost; zeros before the first.
RenderStats LastRenderStats(Engine& engine);

}  // namespace hw
