/*
 * Connects two automation commands to the renderer: one saves a picture, the other only reads
 * counters. Both answer with the same statistics object, to which a screenshot adds its file and
 * source.
 */
#include "engine/render/render_commands.h"

#include "engine/automation.h"
#include "engine/render/render_system.h"

namespace hw {

using nlohmann::json;

namespace {
json StatsJson(Engine& engine) {
    // A copy of the last frame's counters; before anything is drawn they are zeros and the output
    // may be "none".
    const RenderStats s = LastRenderStats(engine);
    return {{"output", RenderOutput(engine)},
            {"width", s.width},
            {"height", s.height},
            {"drawCalls", s.drawCalls},
            {"triangles", s.triangles},
            {"staticBatches", s.staticBatches},
            {"dynamicRenderers", s.dynamicRenderers},
            {"particles", s.particles},
            {"uiQuads", s.uiQuads},
            {"shadows", s.shadows},
            {"postProcessing", s.postProcessing}};
}
}  // namespace

void RegisterRenderCommands(Automation& automation, Engine& engine) {
    automation.Register("screenshot", [&engine](const json& r) {
        const std::string file = Automation::RequireString(r, "file");
        json answer;
        // Giving either dimension leaves the window path, since the back buffer has only its own
        // size. {"width":640} alone therefore yields a 640 x 720 offscreen picture, even in window
        // mode.
        if (std::string(RenderOutput(engine)) == "window" && !r.contains("width") && !r.contains("height")) {
            // The window's own picture, at its size.
            if (!SaveWindowScreenshot(engine, file))
                throw AutomationError("cannot save the window's picture to \"" + file + "\" (see the log)");
            // Read after saving, because the save itself draws a frame and these numbers should
            // describe that one.
            answer = StatsJson(engine);
            answer["source"] = "window";
        } else {
            const int width =
                r.contains("width") ? static_cast<int>(Automation::RequireNumber(r, "width")) : 1280;
            const int height =
                r.contains("height") ? static_cast<int>(Automation::RequireNumber(r, "height")) : 720;
            if (!SaveScreenshot(engine, file, width, height))
                throw AutomationError("cannot save a screenshot to \"" + file + "\" (see the log)");
            answer = StatsJson(engine);
            answer["source"] = "offscreen";
        }
        answer["file"] = file;
        return answer;
    });
    automation.Register("renderstats", [&engine](const json&) { return StatsJson(engine); });
}

}  // namespace hw
