#include "engine/application_quit.h"

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace hw {

void SendApplicationQuit(Engine& engine) {
    // Collected first: a handler may destroy or create objects.
    std::vector<Handle<Component>> targets;
    engine.VisitObjects([&](GameObject& o) {
        for (auto& c : o.components())
            if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    });
    for (auto& target : targets)
        if (Component* c = target.get()) c->OnApplicationQuit();
}

}  // namespace hw
