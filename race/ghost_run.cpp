/*
 * Converts a run between keyframes in memory and a compact checked byte string, and samples it at
 * any time. EncodeGhost and DecodeGhost must list the same fields in the same order, through
 * Writer and Reader. Positions are packed relative to the run's bounds, so the bounds are read and
 * checked before the first keyframe. DecodeGhost also establishes what PoseAt relies on: an
 * interval above zero and cuts in ascending order.
 */
#include "race/ghost_run.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace highwire {

namespace {

constexpr char Magic[4] = {'H', 'W', 'G', 'H'};
constexpr std::uint16_t Version = 1;
// The terms follow the order of writing in EncodeGhost and add up to 48 bytes; a new header field
// must be added here too, or the length check refuses every file.
constexpr size_t HeaderSize = 4 + 2 + 1 + 1 + 2 + 2 + 4 + 6 * 4 + 4 + 4;
constexpr size_t KeySize = 12;
// Three axes of 21 bits fill 63 bits of one 64-bit word. In a box 1000 units wide a step is about
// 0.0005 units.
constexpr std::uint32_t PositionSteps = (1u << 21) - 1;
// 1023 steps over a range of about 1.414 make one step about 0.0014.
constexpr std::uint32_t RotationSteps = (1u << 10) - 1;
constexpr float RotationRange = 0.70710678f;  // the three smaller components of a unit quaternion
// A run is at most an hour; anything longer is damage.
constexpr std::uint32_t MostKeys = 3600 * 100;
// Bounds are rebuilt from the level at every race: a small drift is rounding, more is another level.
constexpr float BoundsTolerance = 0.5f;

// Built at compile time: each entry is the effect of shifting one byte through the reflected
// CRC-32 polynomial, bit by bit.
constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = CrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Little-endian, whatever the machine.
class Writer {
  public:
    void Bytes(const char* data, size_t n) { out.append(data, n); }
    // The lowest byte goes first: 0x0203 in two bytes is written as 03 02. Bits above the given
    // byte count are dropped, so callers clamp first where a value may be too large.
    void U(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    // Copies the bit pattern, so the float comes back exactly; memcpy avoids the undefined
    // behaviour of a pointer cast.
    void F(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U(bits, 4);
    }
    std::string out;
};

// Does no length checks of its own: DecodeGhost must prove that the bytes are there before
// reading. It keeps only a view, so the bytes must outlive it.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint64_t U(int bytes) {
        std::uint64_t value = 0;
        // The inner cast to unsigned char keeps bytes from 0x80 up from being sign-extended over
        // the higher bits.
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i);
        at_ += static_cast<size_t>(bytes);
        return value;
    }
    float F() {
        const auto bits = static_cast<std::uint32_t>(U(4));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string_view Take(size_t n) {
        auto part = in_.substr(at_, n);
        at_ += n;
        return part;
    }

  private:
    std::string_view in_;
    size_t at_ = 0;
};

// Needs hi above lo, as it divides by their difference. Values outside the range are held at its
// ends. With 0 to 100 in 1023 steps, 25 becomes 255.75, rounded to 256, and Restore returns about
// 25.02.
std::uint64_t Quantise(float value, float lo, float hi, std::uint32_t steps) {
    const float unit = std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f);
    return static_cast<std::uint64_t>(std::lround(unit * static_cast<float>(steps)));
}

float Restore(std::uint64_t q, float lo, float hi, std::uint32_t steps) {
    return lo + (hi - lo) * static_cast<float>(q) / static_cast<float>(steps);
}

// x takes bits 0 to 20, y 21 to 41 and z 42 to 62; the top bit stays zero.
std::uint64_t PackPosition(const glm::vec3& p, const LevelBounds& b) {
    std::uint64_t packed = 0;
    for (int axis = 0; axis < 3; ++axis)
        packed |= Quantise(p[axis], b.min[axis], b.max[axis], PositionSteps) << (21 * axis);
    return packed;
}

glm::vec3 UnpackPosition(std::uint64_t packed, const LevelBounds& b) {
    glm::vec3 p;
    for (int axis = 0; axis < 3; ++axis)
        p[axis] = Restore((packed >> (21 * axis)) & PositionSteps, b.min[axis], b.max[axis], PositionSteps);
    return p;
}

// The largest component is left out (2 bits say which) and rebuilt from the unit length.
std::uint32_t PackRotation(glm::quat q) {
    q = glm::normalize(q);
    std::array<float, 4> c{q.x, q.y, q.z, q.w};
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(c[static_cast<size_t>(i)]) > std::fabs(c[static_cast<size_t>(largest)])) largest = i;
    // A quaternion and its negative are the same rotation. Flipping the signs makes the omitted
    // component positive, which is the sign the square root gives in UnpackRotation.
    if (c[static_cast<size_t>(largest)] < 0)
        for (float& v : c) v = -v;
    std::uint32_t packed = static_cast<std::uint32_t>(largest) << 30;
    int slot = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const auto q10 = static_cast<std::uint32_t>(
            Quantise(c[static_cast<size_t>(i)], -RotationRange, RotationRange, RotationSteps));
        // Slots 0, 1 and 2 land at bits 20, 10 and 0. The identity rotation leaves out w (index 3)
        // and stores 512 in each slot.
        packed |= q10 << (10 * (2 - slot));
        ++slot;
    }
    return packed;
}

glm::quat UnpackRotation(std::uint32_t packed) {
    const int largest = static_cast<int>(packed >> 30);
    std::array<float, 4> c{};
    float sum = 0;
    int slot = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float v = Restore((packed >> (10 * (2 - slot))) & RotationSteps, -RotationRange, RotationRange,
                                RotationSteps);
        c[static_cast<size_t>(i)] = v;
        sum += v * v;
        ++slot;
    }
    // Rounding can push the sum slightly over 1; the max keeps the square root from returning NaN.
    c[static_cast<size_t>(largest)] = std::sqrt(std::max(0.0f, 1.0f - sum));
    // The array is in x, y, z, w order, but this constructor takes w first.
    return glm::normalize(glm::quat(c[3], c[0], c[1], c[2]));
}

// Requires at least one unit on each axis, so that quantising never divides by zero or by a tiny
// extent.
bool Finite(const LevelBounds& b) {
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(b.min[axis]) || !std::isfinite(b.max[axis]) || b.max[axis] - b.min[axis] < 1.0f)
            return false;
    return true;
}

bool Near(const LevelBounds& a, const LevelBounds& b) {
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(a.min[axis] - b.min[axis]) > BoundsTolerance ||
            std::fabs(a.max[axis] - b.max[axis]) > BoundsTolerance)
            return false;
    return true;
}

std::optional<GhostRun> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

// Counts the gaps and not the keyframes: 101 keyframes at 0.06 s last 6 s.
float GhostRun::Duration() const {
    return keys.empty() ? 0.0f : interval * static_cast<float>(keys.size() - 1);
}

GhostPose GhostRun::PoseAt(float t) const {
    if (keys.empty()) return {};
    if (keys.size() == 1 || t <= 0.0f) return keys.front();
    const float at = t / interval;
    const auto i = static_cast<size_t>(std::floor(at));
    // From the last keyframe on there is no next one to blend with, so the pose is held.
    if (i + 1 >= keys.size()) return keys.back();
    auto isCut = [this](size_t k) {
        return std::binary_search(cuts.begin(), cuts.end(), static_cast<std::uint32_t>(k));
    };
    // The next keyframe starts a new stretch, so the car waits at this one and jumps when t
    // reaches the cut.
    if (isCut(i + 1)) return keys[i];
    const float f = at - static_cast<float>(i);
    const glm::vec3 p1 = keys[i].position, p2 = keys[i + 1].position;
    // Where the outer neighbour is missing or lies beyond a cut, it is mirrored from the segment
    // itself: for 10 and 12 the point before becomes 8. A point from the other stretch would bend
    // the curve towards it.
    const glm::vec3 p0 = i > 0 && !isCut(i) ? keys[i - 1].position : 2.0f * p1 - p2;
    const glm::vec3 p3 = i + 2 < keys.size() && !isCut(i + 2) ? keys[i + 2].position : 2.0f * p2 - p1;
    const float f2 = f * f, f3 = f2 * f;
    GhostPose pose;
    // At f = 0 this yields p1 and at f = 1 p2, so the curve passes through every keyframe.
    pose.position = 0.5f * (2.0f * p1 + (p2 - p0) * f + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * f2 +
                            (3.0f * p1 - p0 - 3.0f * p2 + p3) * f3);
    pose.rotation = glm::slerp(keys[i].rotation, keys[i + 1].rotation, f);
    return pose;
}

std::string EncodeGhost(const GhostRun& run) {
    Writer w;
    w.Bytes(Magic, sizeof Magic);
    w.U(Version, 2);
    w.U(static_cast<std::uint64_t>(run.mode), 1);
    w.U(static_cast<std::uint64_t>(std::clamp(run.car, 0, 255)), 1);
    w.U(static_cast<std::uint64_t>(std::clamp(run.level, 0, 65535)), 2);
    // Stored in whole milliseconds: 0.06 s becomes 60.
    w.U(static_cast<std::uint64_t>(std::lround(run.interval * 1000.0f)), 2);
    w.F(run.finishTime);
    for (int axis = 0; axis < 3; ++axis) w.F(run.bounds.min[axis]);
    for (int axis = 0; axis < 3; ++axis) w.F(run.bounds.max[axis]);
    w.U(run.keys.size(), 4);
    w.U(run.cuts.size(), 4);
    for (const GhostPose& key : run.keys) {
        w.U(PackPosition(key.position, run.bounds), 8);
        w.U(PackRotation(key.rotation), 4);
    }
    for (std::uint32_t cut : run.cuts) w.U(cut, 4);
    // The checksum is computed before U appends it, so it covers everything but itself.
    w.U(Crc32(w.out), 4);
    return std::move(w.out);
}

std::optional<GhostRun> DecodeGhost(std::string_view bytes, const GhostExpect& expect, std::string* why) {
    // 48 header bytes and 4 of checksum make 52 the least size at which the reads below stay
    // inside the data.
    if (bytes.size() < HeaderSize + 4) return Refuse(why, "too short for a ghost");
    if (std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) return Refuse(why, "not a ghost file");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    // Checked before any field is used, so random damage is reported as such and not as an odd
    // level or version.
    if (Crc32(body) != static_cast<std::uint32_t>(tail.U(4))) return Refuse(why, "checksum does not match");
    Reader r(body);
    r.Take(sizeof Magic);
    if (r.U(2) != Version) return Refuse(why, "unknown version");
    GhostRun run;
    const auto mode = r.U(1);
    if (mode > 1) return Refuse(why, "unknown mode");
    run.mode = static_cast<GameMode>(mode);
    run.car = static_cast<int>(r.U(1));
    run.level = static_cast<int>(r.U(2));
    if (run.mode != expect.mode || run.level != expect.level) return Refuse(why, "of another level or mode");
    if (run.car >= CarCount) return Refuse(why, "of an unknown car");
    const auto intervalMs = r.U(2);
    // The lower limit also keeps PoseAt from dividing by zero.
    if (intervalMs < 10 || intervalMs > 1000) return Refuse(why, "keyframe interval out of range");
    run.interval = static_cast<float>(intervalMs) / 1000.0f;
    run.finishTime = r.F();
    for (int axis = 0; axis < 3; ++axis) run.bounds.min[axis] = r.F();
    for (int axis = 0; axis < 3; ++axis) run.bounds.max[axis] = r.F();
    if (!Finite(run.bounds)) return Refuse(why, "bounds are not a box");
    if (!Near(run.bounds, expect.bounds)) return Refuse(why, "recorded on a level of other bounds");
    const auto keyCount = r.U(4), cutCount = r.U(4);
    // Both counts are limited before the vectors are resized, so a wrong count cannot request a
    // huge allocation. PoseAt and Duration get at least two keyframes.
    if (keyCount < 2 || keyCount > MostKeys || cutCount > keyCount) return Refuse(why, "counts out of range");
    // 100 keyframes and 2 cuts need 48 + 1200 + 8 = 1256 bytes. After this match the loops below
    // cannot read past the end.
    if (body.size() != HeaderSize + keyCount * KeySize + cutCount * 4)
        return Refuse(why, "length does not match");
    // One interval of slack is allowed past the last keyframe: 101 keyframes at 0.06 s accept a
    // finish up to 6.06 s.
    if (!std::isfinite(run.finishTime) || run.finishTime <= 0 ||
        run.finishTime > run.interval * static_cast<float>(keyCount))
        return Refuse(why, "finish time does not fit the keyframes");
    run.keys.resize(keyCount);
    for (GhostPose& key : run.keys) {
        key.position = UnpackPosition(r.U(8), run.bounds);
        key.rotation = UnpackRotation(static_cast<std::uint32_t>(r.U(4)));
    }
    run.cuts.resize(cutCount);
    for (auto& cut : run.cuts) {
        cut = static_cast<std::uint32_t>(r.U(4));
        if (cut >= keyCount) return Refuse(why, "cut past the last keyframe");
    }
    // PoseAt looks cuts up by binary search, which needs them sorted.
    if (!std::is_sorted(run.cuts.begin(), run.cuts.end())) return Refuse(why, "cuts out of order");
    return run;
}

}  // namespace highwire
