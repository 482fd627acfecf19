/*
 * Routes a component's requests to its owner and its engine. Enabling only changes a flag here and
 * leaves the callbacks to the engine, which also keeps delayed calls and sequences under the
 * component's pointer. Whatever needs the owner or the engine relies on owner_ being set.
 */
#include "engine/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace hw {

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const {
    // An object outside a scene falls back to the current engine, so one must exist by then.
    if (owner_->scene()) return owner_->scene()->engine();
    return Engine::Current();
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The flag is already stored, so an inactive object's component gets its OnEnable later, when
    // activation reads enabled_.
    if (!owner_->live() || !owner_->activeInHierarchy()) return;
    if (enabled)
        engine().EnableComponent(*this);
    else
        engine().DisableComponent(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc; on failure it is null, which free accepts.
    std::free(demangled);
    // Cuts after the last "::", so "hw::Camera" becomes "Camera".
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

void Component::ScheduleCall(MethodKey key, float delay, float interval, std::function<void()> call) {
    engine().ScheduleCall(this, key, delay, interval, std::move(call));
}
void Component::CancelCalls(const MethodKey& key, bool matchKey) { engine().CancelCalls(this, key, matchKey); }
bool Component::HasCalls(const MethodKey& key, bool matchKey) const {
    return engine().HasCalls(this, key, matchKey);
}

void Component::StartSequence(std::string name, Sequence sequence) {
    // A sequence cannot run on an inactive object.
    if (!isActiveAndEnabled()) return;
    engine().StartSequence(this, std::move(name), std::move(sequence));
}
void Component::StopSequence(std::string_view name) { engine().StopSequences(this, name, true); }
void Component::StopAllSequences() { engine().StopSequences(this, {}, false); }

}  // namespace hw
