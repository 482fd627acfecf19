/*
 * Turns the contacts Bullet found in a step into trigger enter, stay and exit calls and collision
 * enter calls on components. Report gathers the current pairs, compares them with those of the
 * step before, stores the new sets and then delivers the differences. Pairs are held by collider
 * id and by handle, because the called components may switch off or destroy the very objects being
 * reported. Exits caused by a collider leaving the world are queued in pendingExits and delivered
 * around the other reports.
 */
#include <cstdint>
#include <map>
#include <utility>

#include "engine/game_object.h"
#include "engine/mesh.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

namespace {

// A contact closer than this keeps a collision pair touching; resting contacts hover around zero.
constexpr float kTouchDistance = 0.01f;

// Gives a pair the same key in either order, with the smaller id in the upper half: (7, 3) and (3,
// 7) both become 3 * 2^32 + 7. The casts through 32 bits keep a sign from spreading into the upper
// half.
std::uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// Switched off, destroyed or about to be: such an object hears no more reports.
bool Gone(const GameObject& object) {
    // activeInHierarchy already takes in the parents, but a pending destruction is marked on one
    // object, so the loop below looks for it up the chain.
    if (object.destroyed() || !object.activeInHierarchy()) return true;
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}

bool Gone(const Component& c) {
    return !c.isActiveAndEnabled() || c.destroyPending() || Gone(c.gameObject());
}

}  // namespace

// Ends the pairs of a collider that is leaving. Trigger pairs move to pendingExits, so the next
// Report does not find them missing and send a second exit; touching pairs are simply dropped, as
// collisions have no exit call. Must run while the record still has its id.
void PhysicsWorld::Impl::QueueExitsOf(const ColliderRecord& rec) {
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->second.idA == rec.id || it->second.idB == rec.id) {
            pendingExits.push_back(it->second);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = touchingPairs.begin(); it != touchingPairs.end();) {
        if (it->second.idA == rec.id || it->second.idB == rec.id)
            it = touchingPairs.erase(it);
        else
            ++it;
    }
}

void PhysicsWorld::Impl::DeliverExitsOf(const Collider& c) {
    // A destroyed collider cannot be handed out later, so its exits go now.
    std::vector<PairRecord> now;
    for (auto it = pendingExits.begin(); it != pendingExits.end();) {
        // Also clears out exits with a handle that no longer resolves; DeliverTrigger does nothing
        // for those.
        if (it->a.get() == &c || it->b.get() == &c || !it->a || !it->b) {
            now.push_back(*it);
            it = pendingExits.erase(it);
        } else {
            ++it;
        }
    }
    // The exits were taken out of pendingExits first, because a call may switch off another
    // collider and add to that list.
    for (auto& p : now) DeliverTrigger(p, TriggerPhase::Exit);
}

// Maps a Bullet object and child index to a collider. An object of its own has one collider, so
// the index is ignored there. For a body the index picks from its list, which matches the
// compound's children once Flush has run; an index outside the list, such as -1, falls back to the
// first collider.
ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* obj, int index) const {
    if (!obj) return nullptr;
    void* user = obj->getUserPointer();
    if (!user) return nullptr;
    if (*static_cast<OwnerKind*>(user) == OwnerKind::Collider) return static_cast<ColliderRecord*>(user);
    auto* body = static_cast<BodyRecord*>(user);
    if (body->colliders.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(body->colliders.size())) return body->colliders[index];
    return body->colliders.front();
}

void PhysicsWorld::Impl::GatherPairs(std::map<std::uint64_t, PairRecord>& triggersNow,
                                     std::map<std::uint64_t, PairRecord>& touchingNow) {
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const int contacts = manifold->getNumContacts();
        if (contacts == 0) continue;
        // Two compounds share one manifold, so its points can belong to different collider pairs
        // and each point is looked up by itself.
        for (int i = 0; i < contacts; ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            ColliderRecord* a = ColliderOf(manifold->getBody0(), pt.m_index0);
            ColliderRecord* b = ColliderOf(manifold->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            const bool trigger = a->trigger || b->trigger;
            // Bullet keeps points that are near but not yet touching. At a distance of 0.005 a
            // solid pair counts as touching, while a trigger pair does not, since it needs a
            // distance of zero or less.
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            auto& target = trigger ? triggersNow : touchingNow;
            const std::uint64_t key = PairKey(a->id, b->id);
            // The first point that qualifies stands for the whole pair; later ones are ignored.
            if (target.count(key)) continue;
            // Bullet's normal points from body1 towards body0; keep it pointing towards the lower id.
            glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
            // Stores the pair with the lower id as A. If body0 has id 9, body1 has id 4 and the
            // normal is (0, 1, 0), then A becomes 4 and the normal (0, -1, 0), which points
            // towards it.
            if (a->id > b->id) {
                std::swap(a, b);
                n = -n;
            }
            PairRecord p;
            p.idA = a->id;
            p.idB = b->id;
            p.a = Handle<Collider>(a->col);
            p.b = Handle<Collider>(b->col);
            p.bodyObjectA = a->body ? Handle<GameObject>(&a->body->rb->gameObject()) : Handle<GameObject>();
            p.bodyObjectB = b->body ? Handle<GameObject>(&b->body->rb->gameObject()) : Handle<GameObject>();
            p.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            p.normalTowardsA = n;
            target.emplace(key, std::move(p));
        }
    }
}

void PhysicsWorld::Impl::DeliverTo(GameObject* object, const std::function<void(Component&)>& call) {
    if (!object || Gone(*object)) return;
    auto list = object->components();
    for (auto& comp : list) {
        // Asked again before each component, as the previous call may have switched the object off
        // or marked it for destruction.
        if (Gone(*object)) return;
        if (!comp->isActiveAndEnabled() || comp->destroyPending()) continue;
        call(*comp);
    }
}

void PhysicsWorld::Impl::DeliverTrigger(const PairRecord& p, TriggerPhase phase) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    // Tells one side about the other: first the components on the collider's own object, then
    // those on its body's object if that is a different one, so nobody is called twice.
    auto side = [&](Collider* self, Collider* other, const Handle<GameObject>& bodyObject) {
        if (!self || !other) return;
        // Only a collider still in the world hears of a pair's end (not one going down with its scene).
        if (!PhysicsAccess::Record(*self)) return;
        // An exit still goes out when the other collider is already switched off, since that is
        // often why the pair ended.
        if (phase != TriggerPhase::Exit && (Gone(*other) || Gone(*self))) return;
        auto call = [&](Component& comp) {
            switch (phase) {
                case TriggerPhase::Enter:
                    comp.OnTriggerEnter(*other);
                    break;
                case TriggerPhase::Stay:
                    comp.OnTriggerStay(*other);
                    break;
                case TriggerPhase::Exit:
                    comp.OnTriggerExit(*other);
                    break;
            }
        };
        GameObject* own = &self->gameObject();
        DeliverTo(own, call);
        GameObject* bodyObj = bodyObject.get();
        if (bodyObj && bodyObj != own) DeliverTo(bodyObj, call);
    };
    side(a, b, p.bodyObjectA);
    side(b, a, p.bodyObjectB);
}

// Reports a new contact to both sides, each with the normal pointing towards itself and its own
// velocity relative to the other. If A falls at (0, -5, 0) onto resting scenery, A is given (0,
// -5, 0) and B (0, 5, 0).
void PhysicsWorld::Impl::DeliverCollision(const PairRecord& p) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (!a || !b) return;
    auto velocityOf = [](const Handle<GameObject>& bodyObject, const glm::vec3& point) {
        GameObject* o = bodyObject.get();
        Rigidbody* rb = o ? o->GetComponent<Rigidbody>() : nullptr;
        BodyRecord* rec = rb ? PhysicsAccess::Record(*rb) : nullptr;
        if (!rec) return glm::vec3(0.0f);
        // Velocity of the body at the contact point: linear plus spin cross the arm from the
        // centre of mass. A spin of (0, 0, 2) with an arm of (1, 0, 0) adds (0, 2, 0). The values
        // saved before the step are used because the solver has since changed the live ones.
        // Without a body record the side counts as still.
        const btVector3 rel = ToBt(point) - rec->stepCenterOfMass;
        return ToGlm(rec->stepLinearVelocity + rec->stepAngularVelocity.cross(rel));
    };
    const glm::vec3 va = velocityOf(p.bodyObjectA, p.point);
    const glm::vec3 vb = velocityOf(p.bodyObjectB, p.point);
    auto side = [&](Collider* self, Collider* other, const Handle<GameObject>& selfBody,
                    const Handle<GameObject>& otherBody, const glm::vec3& normal, const glm::vec3& relative) {
        if (Gone(*self) || Gone(*other)) return;
        Collision c;
        c.collider = Handle<Collider>(other);
        c.gameObject = Handle<GameObject>(&other->gameObject());
        c.tag = other->gameObject().tag();
        GameObject* ob = otherBody.get();
        c.rigidbody = ob ? Handle<Rigidbody>(ob->GetComponent<Rigidbody>()) : Handle<Rigidbody>();
        c.root = Handle<GameObject>(&other->gameObject().root());
        c.point = p.point;
        c.normal = normal;
        c.relativeVelocity = relative;
        auto call = [&](Component& comp) { comp.OnCollisionEnter(c); };
        GameObject* own = &self->gameObject();
        DeliverTo(own, call);
        GameObject* bodyObj = selfBody.get();
        if (bodyObj && bodyObj != own) DeliverTo(bodyObj, call);
    };
    side(a, b, p.bodyObjectA, p.bodyObjectB, p.normalTowardsA, va - vb);
    // The calls to the first side may have destroyed either collider, so the handles are asked
    // again.
    if (!p.a.get() || !p.b.get()) return;
    side(b, a, p.bodyObjectB, p.bodyObjectA, -p.normalTowardsA, vb - va);
}

void PhysicsWorld::Impl::DeliverPendingExits() {
    // Exits of colliders switched off inside reports arrive in the same step; bounded against loops.
    for (int round = 0; round < 16 && !pendingExits.empty(); ++round) {
        // Takes the queue away before delivering, since a call may add new exits; those wait for
        // the next round. What remains after 16 rounds stays queued for a later call.
        auto exits = std::move(pendingExits);
        pendingExits.clear();
        for (auto& p : exits) DeliverTrigger(p, TriggerPhase::Exit);
    }
}

void PhysicsWorld::Impl::Report() {
    std::map<std::uint64_t, PairRecord> triggersNow, touchingNow;
    GatherPairs(triggersNow, touchingNow);
    std::vector<PairRecord> exits, enters, stays, collisions;
    for (auto& [key, p] : triggerPairs)
        if (!triggersNow.count(key)) exits.push_back(p);
    for (auto& [key, p] : triggersNow) {
        if (!triggerPairs.count(key)) enters.push_back(p);
        // A new pair gets its stay in the same step as its enter.
        stays.push_back(p);
    }
    for (auto& [key, p] : touchingNow)
        if (!touchingPairs.count(key)) collisions.push_back(p);
    // The new sets must be in place before the first call goes out: QueueExitsOf then works on the
    // current pairs, and the check before the stays can see which of them have ended.
    triggerPairs = std::move(triggersNow);
    touchingPairs = std::move(touchingNow);

    DeliverPendingExits();
    for (auto& p : exits) DeliverTrigger(p, TriggerPhase::Exit);
    for (auto& p : enters) DeliverTrigger(p, TriggerPhase::Enter);
    for (auto& p : collisions) DeliverCollision(p);
    for (auto& p : stays) {
        // A pair that ended during this report (a collider switched off) has no stay.
        if (!triggerPairs.count(PairKey(p.idA, p.idB))) continue;
        DeliverTrigger(p, TriggerPhase::Stay);
    }
    DeliverPendingExits();
}

}  // namespace hw
