#include "engine/physics/mesh_box_casts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace hw::detail {
namespace {

using Leaves = std::vector<std::pair<int, int>>;  // part, triangle, in the order met

// A ground of unit squares, two triangles each, with a hill in the middle: corners on whole numbers and
// edges shared everywhere, so boxes and node bounds often meet exactly.
struct Ground {
    static constexpr int N = 24;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    btBvhTriangleMeshShape shape;

    Ground() : array(Build()), shape(&array, true, true) {}

    btTriangleIndexVertexArray Build() {
        for (int z = 0; z <= N; ++z)
            for (int x = 0; x <= N; ++x) {
                const float px = x - N / 2.0f, pz = z - N / 2.0f;
                const float h = std::abs(px) < 4 && std::abs(pz) < 4 ? 1.5f * std::cos(px * 0.4f) : 0.0f;
                vertices.insert(vertices.end(), {px, h, pz});
            }
        for (int z = 0; z < N; ++z)
            for (int x = 0; x < N; ++x) {
                const int i = z * (N + 1) + x, row = N + 1;
                indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
            }
        return btTriangleIndexVertexArray(static_cast<int>(indices.size() / 3), indices.data(),
                                          3 * sizeof(int), static_cast<int>(vertices.size() / 3),
                                          vertices.data(), 3 * sizeof(btScalar));
    }
    btQuantizedBvh& tree() { return *shape.getOptimizedBvh(); }
};

struct Record : btNodeOverlapCallback {
    Leaves leaves;
    void processNode(int part, int triangle) override { leaves.emplace_back(part, triangle); }
};

struct Split : BoxCastLeaves {
    std::vector<Leaves> perCast;
    explicit Split(std::size_t n) : perCast(n) {}
    void Leaf(std::uint32_t casts, int part, int triangle) override {
        for (std::size_t i = 0; i < perCast.size(); ++i)
            if (casts >> i & 1u) perCast[i].emplace_back(part, triangle);
    }
};

BoxCast Cast(const btVector3& from, const btVector3& to, float r) {
    return {from, to, btVector3(-r, -r, -r), btVector3(r, r, r)};
}

// Groups of casts as a car's wheels make them (close together, one direction), and odd ones: straight
// down on whole numbers, along an axis, long and slanted, without a box, outside the ground.
std::vector<std::vector<BoxCast>> Groups() {
    std::vector<std::vector<BoxCast>> groups;
    groups.push_back({Cast({0, 3, 0}, {0, -1, 0}, 0.35f), Cast({1, 3, 0}, {1, -1, 0}, 0.35f),
                      Cast({0, 3, 1}, {0, -1, 1}, 0.35f), Cast({1, 3, 1}, {1, -1, 1}, 0.35f)});
    groups.push_back({Cast({-11.5f, 0.5f, 3}, {11.5f, 0.5f, 3}, 0.2f),
                      Cast({2, 0.25f, -12}, {2, 0.25f, 12}, 0.0f), Cast({-3, 5, -3}, {3, -2, 3}, 0.5f)});
    groups.push_back({Cast({30, 2, 30}, {30, -2, 30}, 0.4f), Cast({-0.5f, 9, 0.5f}, {-0.5f, 8, 0.5f}, 0.3f)});
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-13, 13), height(-1, 4), unit(-1, 1), radius(0, 0.6f);
    for (int g = 0; g < 400; ++g) {
        const btVector3 centre(across(random), height(random), across(random));
        btVector3 down(unit(random) * 0.3f, -1, unit(random) * 0.3f);
        if (g % 5 == 0) down = btVector3(unit(random), unit(random), unit(random));
        if (down.fuzzyZero()) continue;
        down.normalize();
        const float travel = 0.2f + std::abs(unit(random)) * (g % 7 == 0 ? 10.0f : 1.0f);
        const float r = radius(random);
        std::vector<BoxCast> group;
        const int wheels = 1 + g % 6;
        for (int w = 0; w < wheels; ++w) {
            const btVector3 from = centre + btVector3(w % 2 ? 0.8f : -0.8f, 0, w / 2 % 2 ? 1.3f : -1.3f) +
                                   btVector3(0, 0, w / 4 * 0.3f);
            group.push_back(Cast(from, from + down * travel, r));
        }
        groups.push_back(group);
    }
    return groups;
}

void ExpectSameAsBullet(btQuantizedBvh& tree, bool nests, int* leavesMet) {
    for (const auto& group : Groups()) {
        Split walked(group.size());
        ASSERT_TRUE(WalkBoxCasts(tree, nests, group, walked));
        for (std::size_t i = 0; i < group.size(); ++i) {
            Record own;
            tree.reportBoxCastOverlappingNodex(&own, group[i].from, group[i].to, group[i].aabbMin,
                                               group[i].aabbMax);
            ASSERT_EQ(walked.perCast[i], own.leaves) << "cast " << i << " from " << group[i].from.x() << " "
                                                     << group[i].from.y() << " " << group[i].from.z();
            *leavesMet += static_cast<int>(own.leaves.size());
        }
    }
}

TEST(MeshBoxCasts, MeetTheTrianglesOfBulletsOwnBoxCastsInTheirOrder) {
    Ground ground;
    ASSERT_TRUE(TreeNests(ground.tree())) << "Bullet's trees nest; the quick walk is the one used";
    int met = 0;
    ExpectSameAsBullet(ground.tree(), true, &met);
    ExpectSameAsBullet(ground.tree(), false, &met);
    EXPECT_GT(met, 4000) << "the casts should meet the ground often";
}

// A tree whose inner box no longer holds a child's (as a tree refitted carelessly could be): it is
// told apart, and the walk that tests every inner node per cast still meets what Bullet's walk meets.
TEST(MeshBoxCasts, ATreeThatDoesNotNestIsWalkedNodeByNode) {
    Ground ground;
    QuantizedNodeArray& nodes = ground.tree().getQuantizedNodeArray();
    int shrunk = 0;
    for (int i = 0; i < nodes.size() && shrunk < 40; ++i) {
        btQuantizedBvhNode& node = nodes[i];
        if (node.isLeafNode() || node.m_quantizedAabbMax[1] - node.m_quantizedAabbMin[1] < 8) continue;
        node.m_quantizedAabbMax[1] = static_cast<unsigned short>(node.m_quantizedAabbMin[1] + 4);
        ++shrunk;
    }
    ASSERT_GT(shrunk, 0);
    EXPECT_FALSE(TreeNests(ground.tree()));
    int met = 0;
    ExpectSameAsBullet(ground.tree(), false, &met);
    EXPECT_GT(met, 100);
}

}  // namespace
}  // namespace hw::detail
