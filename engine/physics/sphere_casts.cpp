// PhysicsWorld::SphereCasts: several SphereCasts under one filter in one walk of the broadphase and one
// walk of each triangle mesh met. Every ball sees the same objects and triangles in the same order as
// its own SphereCast, so it keeps that cast's choice among equal hits.
#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "engine/physics/ball_sweep.h"
#include "engine/physics/broadphase_casts.h"
#include "engine/physics/mesh_box_casts.h"
#include "engine/physics/physics_world_impl.h"

namespace hw {

using namespace detail;

namespace {

constexpr int kBatch = kMaxBoxCasts;

// One ball, set up as SphereCast sets it up.
struct Cast {
    Cast(const btVector3& from, const btVector3& to, float radius, const QueryFilter& filter)
        : result(from, to, filter),
          sweep(from, to, radius, result),
          aabbMax(radius, radius, radius),
          aabbMin(-aabbMax) {}
    ClosestSweep result;
    BallSweep sweep;
    btVector3 aabbMax, aabbMin;  // the ball's box, as the broadphase and the mesh walks take it
};

template <typename F>
void EachBit(std::uint32_t bits, F&& f) {
    while (bits) {
        f(std::countr_zero(bits));
        bits &= bits - 1;
    }
}

// The triangles a walk meets, handed to each ball that meets them.
class MeshLeaves : public BoxCastLeaves {
  public:
    MeshLeaves(btStridingMeshInterface& mesh, std::span<SweptTriangles*> balls,
               std::span<TrianglePlane> planes)
        : mesh_(mesh), balls_(balls), planes_(planes) {
        if (mesh_.getNumSubParts() != 1) return;
        mesh_.getLockedReadOnlyVertexIndexBase(&vertices_, vertexCount_, vertexType_, vertexStride_,
                                               &indices_, indexStride_, faceCount_, indexType_, 0);
        locked_ = true;
    }
    ~MeshLeaves() override {
        if (locked_) mesh_.unLockReadOnlyVertexBase(0);
    }
    MeshLeaves(const MeshLeaves&) = delete;
    MeshLeaves& operator=(const MeshLeaves&) = delete;

    /// Float corners and 32-bit indices in one part, as the physics world builds its meshes.
    bool Readable() const { return locked_ && vertexType_ == PHY_FLOAT && indexType_ == PHY_INTEGER; }

    void Leaf(std::uint32_t casts, int part, int triangle) override {
        // The corners exactly as the mesh shape's own walk hands them out: scaled floats.
        const auto* index = reinterpret_cast<const unsigned int*>(indices_ + triangle * indexStride_);
        const btVector3& scale = mesh_.getScaling();
        btVector3 corners[3];
        for (int j = 2; j >= 0; --j) {
            const auto* v =
                reinterpret_cast<const float*>(vertices_ + static_cast<int>(index[j]) * vertexStride_);
            corners[j] = btVector3(v[0] * scale.getX(), v[1] * scale.getY(), v[2] * scale.getZ());
        }
        TrianglePlane own;
        TrianglePlane& plane = static_cast<std::size_t>(triangle) < planes_.size() ? planes_[triangle] : own;
        if (!plane.made()) plane = PlaneOf(ToGlm(corners[0]), ToGlm(corners[1]), ToGlm(corners[2]));
        EachBit(casts, [&](int i) { balls_[i]->Take(corners, plane, part, triangle); });
    }

  private:
    btStridingMeshInterface& mesh_;
    std::span<SweptTriangles*> balls_;
    std::span<TrianglePlane> planes_;  // the mesh's own, when it keeps them
    const unsigned char* vertices_ = nullptr;
    const unsigned char* indices_ = nullptr;
    int vertexCount_ = 0, vertexStride_ = 0, indexStride_ = 0, faceCount_ = 0;
    PHY_ScalarType vertexType_ = PHY_FLOAT, indexType_ = PHY_INTEGER;
    bool locked_ = false;
};

// The record of an object that is a collider of its own, or nullptr.
ColliderRecord* OwnRecord(const btCollisionObject& obj) {
    void* user = obj.getUserPointer();
    return user && *static_cast<OwnerKind*>(user) == OwnerKind::Collider ? static_cast<ColliderRecord*>(user)
                                                                         : nullptr;
}

// Hands each ball the objects the broadphase walk meets for it, meshes walked for all of them at once.
class BatchSweep : public BroadphaseLeaves {
  public:
    explicit BatchSweep(std::span<std::optional<Cast>> casts) : casts_(casts) {}

    void Leaf(std::uint32_t casts, btBroadphaseProxy& proxy) override {
        std::uint32_t balls = 0;
        EachBit(casts, [&](int k) { balls |= 1u << index_[k]; });
        Objects(proxy, balls);
    }

    /// The broadphase casts of the balls in `balls`, as SphereCast hands them to rayTest.
    std::span<const BroadphaseCast> Casts(std::uint32_t balls) {
        count_ = 0;
        EachBit(balls, [&](int i) {
            const Cast& c = *casts_[i];
            index_[count_] = i;
            broadphase_[count_++] = {c.sweep.from, c.sweep.to, c.aabbMin, c.aabbMax, &c.sweep};
        });
        return std::span(broadphase_.data(), count_);
    }

  private:
    void Objects(const btBroadphaseProxy& proxy, std::uint32_t balls) {
        auto& obj = *static_cast<btCollisionObject*>(proxy.m_clientObject);
        const btCollisionShape* shape = obj.getCollisionShape();
        const bool mesh = shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
        std::uint32_t onMesh = 0;
        EachBit(balls, [&](int i) {
            BallSweep& sweep = casts_[i]->sweep;
            if (!sweep.Wants(obj)) return;
            if (mesh)
                onMesh |= 1u << i;
            else
                sweep.SweepShape(obj);
        });
        if (onMesh) SweepMesh(obj, *static_cast<const btBvhTriangleMeshShape*>(shape), onMesh);
    }

    void SweepMesh(const btCollisionObject& obj, const btBvhTriangleMeshShape& mesh, std::uint32_t balls) {
        auto& shape = const_cast<btBvhTriangleMeshShape&>(mesh);
        const btTransform toLocal = obj.getWorldTransform().inverse();
        std::array<SweptTriangles, kBatch> tris;
        std::array<SweptTriangles*, kBatch> byCast{};
        std::array<BoxCast, kBatch> boxes;
        std::array<int, kBatch> castOf{};
        int count = 0;
        EachBit(balls, [&](int i) {
            const Cast& c = *casts_[i];
            BoxCast& box = boxes[count];
            tris[count] = c.sweep.StartMesh(toLocal, box.from, box.to);
            box.aabbMin = c.aabbMin;
            box.aabbMax = c.aabbMax;
            byCast[count] = &tris[count];
            castOf[count++] = i;
        });
        bool walked = false;
        if (btOptimizedBvh* tree = shape.getOptimizedBvh()) {
            ColliderRecord* rec = OwnRecord(obj);
            // The planes are the record's while its shape is this one.
            const bool own = rec && rec->shape.get() == &mesh;
            if (own && rec->planes.empty()) rec->planes.assign(rec->indices.size() / 3, TrianglePlane{});
            MeshLeaves leaves(*shape.getMeshInterface(), std::span(byCast.data(), count),
                              own ? std::span(rec->planes) : std::span<TrianglePlane>());
            walked = leaves.Readable() &&
                     WalkBoxCasts(*tree, rec && rec->meshTreeNests, std::span(boxes.data(), count), leaves);
        }
        for (int k = 0; k < count; ++k) {
            BallSweep& sweep = casts_[castOf[k]]->sweep;
            if (walked)
                sweep.FinishMesh(obj, tris[k]);
            else
                sweep.SweepMesh(obj, mesh);
        }
    }

    std::span<std::optional<Cast>> casts_;
    std::array<BroadphaseCast, kBatch> broadphase_;
    std::array<int, kBatch> index_{};  // the ball of each broadphase cast
    int count_ = 0;
};

}  // namespace

void PhysicsWorld::SphereCasts(std::span<const SphereCastQuery> casts, std::span<RaycastHit> hits,
                               std::span<bool> found, const QueryFilter& filter) {
    impl_->Flush();
    for (std::size_t start = 0; start < casts.size(); start += kBatch) {
        const int count = static_cast<int>(std::min<std::size_t>(kBatch, casts.size() - start));
        std::array<std::optional<Cast>, kBatch> state;
        std::uint32_t balls = 0;
        for (int i = 0; i < count; ++i) {
            const SphereCastQuery& q = casts[start + i];
            found[start + i] = false;
            const float len = glm::length(q.direction);
            if (len < 1e-8f || q.maxDistance <= 0 || q.radius <= 0) continue;
            const glm::vec3 dir = q.direction / len;
            state[i].emplace(ToBt(q.origin), ToBt(q.origin + dir * q.maxDistance), q.radius, filter);
            balls |= 1u << i;
        }
        BatchSweep sweep(state);
        WalkBroadphaseCasts(*impl_->broadphase, sweep.Casts(balls), impl_->sweepStack, sweep);
        EachBit(balls, [&](int i) {
            const ClosestSweep& cb = state[i]->result;
            if (!cb.hasHit()) return;
            RaycastHit& hit = hits[start + i];
            impl_->FillHit(hit, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                           cb.m_closestHitFraction * casts[start + i].maxDistance);
            found[start + i] = hit.collider != nullptr;
        });
    }
}

}  // namespace hw
