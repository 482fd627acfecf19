#include "content/save_watch.h"

#include <memory>

#include "engine/engine.h"
#include "engine/pref_store.h"
#include "platform/toast/toast.h"

namespace highwire {

void WatchSaving(hw::Engine& engine) {
    struct Watch {
        bool told = false;
        float sinceTry = 0;
    };
    // The engine copies a system before it runs it, so the state lives beside the lambda.
    auto watch = std::make_shared<Watch>();
    engine.AddSystem(hw::Stage::Services, [&engine, watch](float unscaled) {
        auto* store = engine.GetService<hw::PrefStore>();
        if (store == nullptr || store->saving()) {
            watch->sinceTry = 0;
            return;
        }
        if (!watch->told) {
            watch->told = true;
            Toast::Of(engine).ShowLong(ProgressNotSaved);
        }
        watch->sinceTry += unscaled;
        if (watch->sinceTry < SaveRetrySeconds) return;
        watch->sinceTry = 0;
        store->RetrySaving();
    });
}

}  // namespace highwire
