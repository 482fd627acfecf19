/*
 * Throws a wreck's pieces apart whenever the wreck is enabled, by setting velocities on the bodies
 * of its direct children. The pieces must already be attached at that moment.
 */
#include "content/cars/wreck_blast.h"

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/physics/rigidbody.h"

namespace highwire {

void WreckBlast::OnEnable() {
    auto& random = engine().random();
    const glm::vec3 center = transform().position();
    for (const auto& child : gameObject().children()) {
        auto* body = child->GetComponent<hw::Rigidbody>();
        if (!body) continue;
        // Only the level direction counts: an offset of {3, 0.5, 4} becomes {0.6, 0, 0.8}.
        glm::vec3 out = child->transform().position() - center;
        out.y = 0;
        // A piece right at the centre has no direction to normalize, so it gets a random one, or
        // +x if that is also near zero.
        if (glm::length(out) < 1e-3f) out = {random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)};
        if (glm::length(out) < 1e-3f) out = {1, 0, 0};
        out = glm::normalize(out);
        body->SetVelocity(out * outwardSpeed * random.Range(0.6f, 1.3f) +
                          glm::vec3(0, upwardSpeed * random.Range(0.7f, 1.3f), 0));
        const glm::vec3 axis{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        body->SetAngularVelocity(axis * spin);
    }
}

void WreckBlast::Inspect(hw::Inspector& in) const {
    in("outwardSpeed", outwardSpeed);
    in("upwardSpeed", upwardSpeed);
    in("spin", spin);
}

}  // namespace highwire
