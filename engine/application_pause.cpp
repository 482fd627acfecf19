/*
 * Delivers a pause or resume in two steps, gathering the listening components before calling them,
 * so no component's handler runs during the tree walk.
 */
#include "engine/application_pause.h"

#include <vector>

#include "engine/engine.h"

namespace hw {

void SendApplicationPause(Engine& engine, bool paused) {
    if (auto* observer = engine.GetService<ApplicationPauseObserver>(); observer && observer->heard)
        observer->heard(paused);
    // Collected first: a handler may destroy or create objects.
    std::vector<Handle<Component>> targets;
    engine.VisitObjects([&](GameObject& o) {
        for (auto& c : o.components())
            if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    });
    // A component disabled since the gathering is still told; one created since is not.
    for (auto& target : targets)
        if (Component* c = target.get()) c->OnApplicationPause(paused);
}

}  // namespace hw
