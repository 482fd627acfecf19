#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace highwire::testing {

// Collects the warnings of the platform log while a test runs.
class WarningLog {
  public:
    WarningLog() {
        sink_ = hw::PlatformLog::AddSink([this](hw::LogLevel level, std::string_view m) {
            if (level == hw::LogLevel::Warning) lines.emplace_back(m);
        });
        hw::PlatformLog::SetQuiet(true);
    }
    ~WarningLog() {
        hw::PlatformLog::RemoveSink(sink_);
        hw::PlatformLog::SetQuiet(false);
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    std::vector<std::string> lines;

  private:
    int sink_ = 0;
};

// A canvas with UI elements made inactive, so a test can configure components before their first
// enabling.
struct UiScene {
    hw::Engine engine;
    hw::GameObject& canvas = engine.CreateObject("Canvas");
    UiScene() {
        canvas.AddComponent<hw::Canvas>();
        canvas.AddComponent<hw::RectTransform>().Stretch();
    }
    hw::GameObject& Element(const std::string& name, hw::GameObject* parent = nullptr) {
        hw::GameObject& o = (parent ? *parent : canvas).AddChild(name);
        o.SetActive(false);
        o.AddComponent<hw::RectTransform>();
        return o;
    }
};

}  // namespace highwire::testing
