#include "platform/web/web_commands.h"

#include "engine/automation.h"
#include "engine/engine.h"
#include "platform/web/web_client.h"

namespace hw {

void RegisterWebCommands(Automation& automation, Engine& engine) {
    automation.Register("webwait", [&engine](const nlohmann::json& r) -> nlohmann::json {
        WebClient* web = WebClient::Of(engine);
        if (!web) throw AutomationError("this game has no web client");
        const double timeout = r.contains("timeout") ? Automation::RequireNumber(r, "timeout") : 60.0;
        const bool idle = web->WaitForIdle(timeout);
        return {{"idle", idle}, {"pending", web->pendingCount()}};
    });
}

}  // namespace hw
