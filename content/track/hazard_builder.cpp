/*
 * Builds the moving hazards of a course and tells each one's gate when and where it is dangerous.
 * The press, hammer and platform follow one path: build the body, give it two tween steps and a
 * pause, sample those steps with StepDanger, then let FinishTimedGate wire the motion, stop zone
 * and timings together. The barrier has no tween, so it fills its gate by hand and is driven by a
 * switch on the approach. Gates measure along the centre line, while the objects are placed in
 * local axes, so both sets of numbers must agree. HazardSpeedZones separately yields the hold
 * hints for the same approaches.
 */
#include "content/track/hazard_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "content/track/course_parts.h"
#include "content/track/prop_meshes.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_animation.h"
#include "race/opponent_skill.h"
#include "track/barrier_switch.h"
#include "track/hazard_gate.h"
#include "track/hurdle_hydrolic.h"
#include "track/plateform_attach.h"
#include "track/stopper.h"
#include "track/vibrate_hammer.h"
#include "ui/animation_delay.h"

namespace highwire {

namespace {

// A car is about this long and this tall; the danger of a hazard reaches this far around it.
constexpr float CarHalfLength = 2.4f;
constexpr float CarRoof = 1.9f;
// Stop zones: how deep they are and how far before the danger they end.
constexpr float ZoneDepth = 8.0f;
constexpr float ZoneGap = 3.0f;
// A car waiting in a stop zone starts from rest: it covers d metres in sqrt(2 d / a) seconds.
constexpr float StartAcceleration = 6.5f;
constexpr float CommitMargin = 0.7f;
// A rolling car's margin, as the autopilot keeps it.
constexpr float RollMargin = 0.4f;
// The hold hints of the approaches, m/s (the opponents drive them at their pace).
constexpr float PlatformApproach = 13.0f;
constexpr float TimedApproach = 15.0f;
constexpr float BarrierApproach = 16.0f;

float PieceWidth(const LevelData& level, size_t piece) {
    return level.pieces[piece].width > 0 ? level.pieces[piece].width : level.width;
}

// Time from rest over `metres` at constant acceleration, plus the margin: 19.8 m takes sqrt(39.6 /
// 6.5) = 2.47 s, so 3.17 s in all.
float CommitTime(float metres) {
    return std::sqrt(2.0f * metres / StartAcceleration) + CommitMargin;
}

/// The commit time of a car that rolls into the stop zone at the approach hint, driven at the level's
/// opponent pace.
float RollTime(const LevelData& level, float metres, float approach) {
    // A rolling car is held to no more than the time it would need from rest. At a pace of 1, 19.8
    // m at 15 m/s takes 1.32 + 0.4 = 1.72 s, which beats the 3.17 s of a standing start.
    const float speed = approach * OpponentSkill::Pace(level.opponentSkill);
    return std::min(CommitTime(metres), metres / speed + RollMargin);
}

/// The share of a step during which `inDanger(eased progress)` holds, as one interval.
HazardStep StepDanger(float duration, Ease ease, const std::function<bool(float)>& inDanger) {
    HazardStep step;
    step.duration = duration;
    // Starting values that no sample can produce: if nothing is in danger, `to` stays below `from`
    // and the step keeps its default danger range. Because only the lowest and highest hits are
    // kept, two separate dangers in one step would merge into one interval spanning both.
    float from = 2.0f, to = -1.0f;
    constexpr int Samples = 400;
    for (int k = 0; k <= Samples; ++k) {
        const float u = static_cast<float>(k) / Samples;
        if (inDanger(EaseValue(ease, u))) {
            from = std::min(from, u);
            to = std::max(to, u);
        }
    }
    if (to >= from) {
        // One sample either side: the true edges lie between samples.
        step.dangerFrom = std::max(0.0f, from - 1.0f / Samples);
        step.dangerTo = std::min(1.0f, to + 1.0f / Samples);
    }
    return step;
}

// `zEnd` is the edge nearest the hazard, in the parent's axes, negative on the approach. With zEnd
// = -7.4 the box is centred at -11.4 and covers -15.4 to -7.4. The zone starts inactive, and the
// caller must hand it to the gate.
hw::GameObject& StopZone(hw::GameObject& parent, float width, float zEnd) {
    hw::GameObject& zone = MakeChild(parent, "StopZone", "AICarStop");
    zone.transform().localPosition = glm::vec3(0.0f, 0.0f, zEnd - ZoneDepth * 0.5f);
    AddTrigger(zone, glm::vec3(width, 4.0f, ZoneDepth), glm::vec3(0.0f, 2.0f, 0.0f));
    zone.SetActive(false);
    return zone;
}

void Kinematic(hw::GameObject& object) {
    auto& body = object.AddComponent<hw::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}

// The lamp gets a material of its own instead of the kit's shared one, and isn't static, because
// the hazard's pause component is given its renderer.
hw::GameObject& Lamp(hw::GameObject& parent, glm::vec3 at) {
    hw::GameObject& lamp = MakeChild(parent, "SignalLight");
    lamp.transform().localPosition = at;
    Draw(lamp, LampMesh(), hw::MakeMaterial(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), "Signal"), false);
    return lamp;
}

// Unlike FrameAt, this doesn't clamp. `at` must lie within the piece, or the hazard would stand at
// the piece's end while its gate distances point beyond it.
float Along(const HazardKit& kit, size_t piece, float at) {
    return kit.course.pieces[piece].begin.distance + at;
}

/// The hold of the motion after every second step.
template <class Delay>
Delay& AddPause(hw::GameObject& object, TweenAnimation& anim, float seconds) {
    // The concrete type is needed here because the listener is bound to that type's own `com`.
    // Callers add the lamp or hammer links to the returned component afterwards.
    auto& delay = object.AddComponent<Delay>();
    delay.Delay = seconds;
    anim.AddStepListener(delay, &Delay::com);
    return delay;
}

// Where a timed hazard's gate stops cars and where its danger lies along the course.
struct GateSpan {
    // Filled by position in braces, so the order of the fields matters. The distances below run
    // along the centre line from the start of the course, not from the hazard.
    hw::GameObject& stopZone;
    float commitMetres;  // from the stop zone until a car is past the danger
    float dangerStart, dangerEnd, zoneStart;
    float approach;  // the hold hint of the approach, m/s
};

/// The end of every timed hazard: its gate reads the motion and its pause, and knows its span.
void FinishTimedGate(HazardGate& gate, TweenAnimation& anim, AnimationDelayBase& pause,
                     const LevelData& level, const GateSpan& span) {
    // The gate stores the addresses of components and objects owned by the scene, so these must
    // not move or go away while the gate uses them.
    gate.animation = &anim;
    gate.delay = &pause;
    gate.stopZone = &span.stopZone;
    gate.commitTime = CommitTime(span.commitMetres);
    gate.rollTime = RollTime(level, span.commitMetres, span.approach);
    gate.dangerStart = span.dangerStart;
    gate.dangerEnd = span.dangerEnd;
    gate.zoneStart = span.zoneStart;
}

}  // namespace

void BuildPress(hw::GameObject& hazards, const HazardKit& kit, size_t piece, const LevelItem& item) {
    const float w = PieceWidth(kit.level, piece);
    const TrackFrame f = kit.course.FrameAt(piece, item.at);
    hw::GameObject& press = MakeChild(hazards, "Press");
    Place(press, f);
    hw::GameObject& gantry = MakeChild(press, "Gantry");
    Draw(gantry, GantryMesh(w, 9.6f, kit.palette.pillar), kit.material, true);

    const glm::vec3 size(w - 0.6f, 2.4f, 4.0f);
    // At the bottom the head's underside stops 0.25 m above the deck: its centre is at 1.2 + 0.25
    // = 1.45 m.
    const float top = 7.2f, down = size.y * 0.5f + 0.25f;
    hw::GameObject& head = MakeChild(press, "PressHead", "Hurdles");
    head.transform().localPosition = glm::vec3(0.0f, top, 0.0f);
    Draw(head, PressHeadMesh(size), kit.material, false);
    Kinematic(head);
    head.AddComponent<hw::BoxCollider>().size = size;
    auto& hydrolic = head.AddComponent<HurdleHydrolic>();
    auto& anim = head.AddComponent<TweenAnimation>();
    const float downTime = item.period * 0.35f, upTime = item.period * 0.65f;
    // The fall takes 35% of the period and the rise 65%, so a period of 4 s gives 1.4 s and 2.6 s.
    // The second target is the starting height, which lets the loop close without a jump.
    anim.steps = {{TweenAnimationStep::Kind::Move, glm::vec3(0.0f, down, 0.0f), downTime, Ease::InQuad},
                  {TweenAnimationStep::Kind::Move, glm::vec3(0.0f, top, 0.0f), upTime, Ease::InOutSine}};
    auto& gate = press.AddComponent<HazardGate>();
    anim.AddStepListener(hydrolic, &HurdleHydrolic::com);
    auto& delay = AddPause<AnimationDelay1>(head, anim, item.delay);
    delay.mat = Lamp(gantry, glm::vec3(-w * 0.5f - 0.8f, 10.6f, 0.0f)).GetComponent<hw::MeshRenderer>();

    const float bottomTop = top - size.y * 0.5f, bottomDown = down - size.y * 0.5f;
    // These mirror anim.steps one for one, with the same duration and ease; change both together
    // or the gate will judge a motion the press doesn't make. The underside falls from 6.0 to 0.25
    // m and drops below the 1.9 m roof at e = 0.713. With a quadratic ease-in that is u = 0.844,
    // so the danger starts at about 0.8425 after sampling and widening.
    gate.steps = {StepDanger(downTime, Ease::InQuad,
                             [&](float e) { return bottomTop + (bottomDown - bottomTop) * e < CarRoof; }),
                  StepDanger(upTime, Ease::InOutSine,
                             [&](float e) { return bottomDown + (bottomTop - bottomDown) * e < CarRoof; })};
    gate.solid = &head;
    gate.hydrolic = &hydrolic;
    // Half the head plus half a car: 2 + 2.4 = 4.4 m either way. The stop zone then spans 15.4 to
    // 7.4 m before the press, and the commit distance of 8 + 3 + 8.8 = 19.8 m runs from the zone's
    // start to the far end of the danger.
    const float reach = size.z * 0.5f + CarHalfLength;
    const float d = Along(kit, piece, item.at);
    FinishTimedGate(gate, anim, delay, kit.level,
                    {StopZone(press, w, -reach - ZoneGap), ZoneDepth + ZoneGap + 2.0f * reach, d - reach,
                     d + reach, d - reach - ZoneGap - ZoneDepth, TimedApproach});
}

void BuildHammer(hw::GameObject& hazards, const HazardKit& kit, size_t piece, const LevelItem& item) {
    const float w = PieceWidth(kit.level, piece);
    const TrackFrame f = kit.course.FrameAt(piece, item.at);
    hw::GameObject& hammer = MakeChild(hazards, "Hammer");
    Place(hammer, f);
    hw::GameObject& gantry = MakeChild(hammer, "Gantry");
    Draw(gantry, GantryMesh(w, 10.6f, kit.palette.pillar), kit.material, true);

    const float pivotHeight = 10.8f, arm = 9.2f, swing = 65.0f;
    const glm::vec3 headSize(2.6f, 2.4f, 2.4f);
    hw::GameObject& pivot = MakeChild(hammer, "Pivot");
    pivot.transform().localPosition = glm::vec3(0.0f, pivotHeight, 0.0f);
    // Starts at the angle where the second step ends, so the first swing and every later one begin
    // from the same side. The head hangs below as a child of the pivot, so turning the pivot
    // carries its collider along the arc.
    pivot.transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, swing));
    Draw(pivot, HammerMesh(arm, headSize), kit.material, false);
    hw::GameObject& head = MakeChild(pivot, "HammerHead", "Hurdles");
    head.transform().localPosition = glm::vec3(0.0f, -arm, 0.0f);
    Kinematic(head);
    head.AddComponent<hw::BoxCollider>().size = headSize;
    auto& anim = pivot.AddComponent<TweenAnimation>();
    const float half = item.period * 0.5f;
    anim.steps = {{TweenAnimationStep::Kind::Rotate, glm::vec3(0.0f, 0.0f, -swing), half, Ease::InOutSine},
                  {TweenAnimationStep::Kind::Rotate, glm::vec3(0.0f, 0.0f, swing), half, Ease::InOutSine}};

    auto& gate = hammer.AddComponent<HazardGate>();
    hw::GameObject& zone = MakeChild(hammer, "HammerZone");
    AddTrigger(zone, glm::vec3(w + 4.0f, 8.0f, 10.0f), glm::vec3(0.0f, 4.0f, 0.0f));
    auto& vibrate = zone.AddComponent<VibrateHammer>();
    // Sits on the pivot beside the tween it listens to, while the vibration component belongs to a
    // trigger zone that stays fixed under the hammer's root.
    auto& delay = AddPause<AnimationDelay2>(pivot, anim, item.delay);
    delay.hammer = &vibrate;
    delay.mat = Lamp(gantry, glm::vec3(-w * 0.5f - 0.8f, 11.6f, 0.0f)).GetComponent<hw::MeshRenderer>();

    // In the way while the head hangs low over the deck.
    auto inWay = [=](float degrees) {
        // Treats the head as an upright box at the end of the arm. At 0° its underside is 0.4 m
        // above the deck and at 65° about 5.7 m; it drops below the roof height within roughly 33°
        // of vertical. The sideways test adds 1.2 m beyond the deck edge, so on a narrow deck a
        // low head that has already swung clear doesn't count.
        const float a = glm::radians(degrees);
        const float bottom = pivotHeight - arm * std::cos(a) - headSize.y * 0.5f;
        const float side = std::abs(arm * std::sin(a)) - headSize.x * 0.5f;
        return bottom < CarRoof && side < w * 0.5f + 1.2f;
    };
    gate.steps = {
        StepDanger(half, Ease::InOutSine, [&](float e) { return inWay(swing - 2.0f * swing * e); }),
        StepDanger(half, Ease::InOutSine, [&](float e) { return inWay(-swing + 2.0f * swing * e); })};
    const float reach = headSize.z * 0.5f + CarHalfLength;
    const float d = Along(kit, piece, item.at);
    FinishTimedGate(gate, anim, delay, kit.level,
                    {StopZone(hammer, w, -reach - ZoneGap), ZoneDepth + ZoneGap + 2.0f * reach, d - reach,
                     d + reach, d - reach - ZoneGap - ZoneDepth, TimedApproach});
}

void BuildBarrier(hw::GameObject& hazards, const HazardKit& kit, size_t piece, const LevelItem& item) {
    const float w = PieceWidth(kit.level, piece);
    const TrackFrame f = kit.course.FrameAt(piece, item.at);
    hw::GameObject& barrier = MakeChild(hazards, "Barrier");
    Place(barrier, f);
    const glm::vec3 size(w, 2.4f, 0.8f);
    hw::GameObject& wall = MakeChild(barrier, "BarrierWall", "Hurdles");
    Draw(wall, BarrierMesh(size), kit.material, false);
    auto& box = wall.AddComponent<hw::BoxCollider>();
    box.size = size;
    box.center = glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    auto& stopper = wall.AddComponent<Stopper>();

    auto& gate = barrier.AddComponent<HazardGate>();
    gate.kind = HazardGate::Kind::Barrier;
    gate.barrierOpenTime = Stopper::ReturnDelay;
    gate.solid = &wall;
    // The switch lies far enough ahead that a car at the approach speed is through before the wall is back.
    const float switchFrom = 16.0f, switchTo = 3.0f;
    // The trigger runs from 16 m to 3 m before the wall. At the 16 m/s approach hint, a car needs
    // about 1.2 s from the switch's near edge to the end of the danger, 2.8 m past the wall.
    hw::GameObject& sw = MakeChild(barrier, "BarrierSwitch");
    AddTrigger(sw, glm::vec3(w, 4.0f, switchFrom - switchTo),
               glm::vec3(0.0f, 2.0f, -(switchFrom + switchTo) * 0.5f));
    auto& barrierSwitch = sw.AddComponent<BarrierSwitch>();
    barrierSwitch.barrier = &stopper;
    barrierSwitch.gate = &gate;
    // The stop zone ends 8 m before the switch begins, so a car waiting inside it has not yet
    // reached the switch. Relative to the wall it spans -32 to -24 m.
    const float zoneEnd = -switchFrom - 8.0f;
    gate.stopZone = &StopZone(barrier, w, zoneEnd);
    // `zoneEnd` is negative, so subtracting it adds its distance: 8 + 24 + 0.8 + 4.8 = 37.6 m, or
    // about 4.1 s from rest.
    gate.commitTime = CommitTime(ZoneDepth - zoneEnd + size.z + CarHalfLength * 2.0f);
    gate.rollTime = gate.commitTime;  // a closed barrier opens for whoever reaches its switch
    const float d = Along(kit, piece, item.at);
    gate.dangerStart = d - size.z * 0.5f - CarHalfLength;
    gate.dangerEnd = d + size.z * 0.5f + CarHalfLength;
    gate.zoneStart = d + zoneEnd - ZoneDepth;
}

void BuildPlatform(hw::GameObject& hazards, const HazardKit& kit, size_t piece) {
    const LevelPiece& data = kit.level.pieces[piece];
    const float w = PieceWidth(kit.level, piece);
    const PieceSpan& span = kit.course.pieces[piece];
    const TrackFrame f = span.begin.Level();
    // Leaves 0.3 m free at either end, so the moving deck doesn't scrape the fixed track when it
    // is aligned.
    const glm::vec3 size(w, 0.8f, data.length - 0.6f);
    const glm::vec3 rest = f.Point(0.0f, 0.0f, data.length * 0.5f);
    // The travel is given in the levelled axes of the piece's start: x moves the deck sideways, y
    // straight up and z ahead, whatever the slope or bank of the track before it.
    const glm::vec3 travel = f.right * data.travel.x + f.up * data.travel.y + f.forward * data.travel.z;

    // Carried cars are moved by world positions, so the deck may sit under any parent.
    hw::GameObject& deck = MakeChild(hazards, "Platform");
    Place(deck, rest, f.rotation());
    Draw(deck, PlatformMesh(size), kit.material, false);
    Kinematic(deck);
    auto& box = deck.AddComponent<hw::BoxCollider>();
    box.size = size;
    // Lowers the box by half its thickness so that its top is level with the object's origin,
    // which is the height of the deck surface.
    box.center = glm::vec3(0.0f, -size.y * 0.5f, 0.0f);
    hw::GameObject& over = MakeChild(deck, "DeckTrigger");
    AddTrigger(over, glm::vec3(size.x, 3.0f, size.z), glm::vec3(0.0f, 1.5f, 0.0f));
    deck.AddComponent<PlateformAttach>();
    auto& anim = deck.AddComponent<TweenAnimation>();
    const float half = data.period * 0.5f;
    anim.steps = {{TweenAnimationStep::Kind::Move, rest + travel, half, Ease::InOutSine},
                  {TweenAnimationStep::Kind::Move, rest, half, Ease::InOutSine}};
    auto& gate = deck.AddComponent<HazardGate>();
    auto& delay = AddPause<AnimationDelay>(deck, anim, data.delay);

    // Out of line by more than a few tens of centimetres, the deck is no way across.
    const float away = glm::length(data.travel);
    const float tolerance = 0.4f;
    gate.steps = {StepDanger(half, Ease::InOutSine, [=](float e) { return e * away > tolerance; }),
                  StepDanger(half, Ease::InOutSine, [=](float e) { return (1.0f - e) * away > tolerance; })};
    // A child of the hazards root, not of the deck, or it would ride away with the platform. It
    // uses the unlevelled start frame so that the box follows the slope and bank of the approach.
    hw::GameObject& zone = MakeChild(hazards, "PlatformStop", "AICarStop");
    Place(zone, span.begin.Point(0.0f, 0.0f, -ZoneGap - ZoneDepth * 0.5f), span.begin.rotation());
    AddTrigger(zone, glm::vec3(w, 4.0f, ZoneDepth), glm::vec3(0.0f, 2.0f, 0.0f));
    zone.SetActive(false);
    // The commit distance covers the zone, the gap, the whole platform and two car halves beyond
    // it: a 20 m platform makes 8 + 3 + 20 + 4.8 = 35.8 m, about 4.0 s from rest.
    FinishTimedGate(
        gate, anim, delay, kit.level,
        {zone, ZoneDepth + ZoneGap + data.length + CarHalfLength * 2.0f, span.begin.distance - CarHalfLength,
         span.end.distance + CarHalfLength, span.begin.distance - ZoneGap - ZoneDepth, PlatformApproach});
}

std::vector<SpeedZone> HazardSpeedZones(const CourseLayout& course, const LevelData& level) {
    // The last two flags in each entry are jump = false and hold = true, so LanePoints writes
    // these speeds as hold hints, apart from the jump speeds. Where two hazards overlap it keeps
    // the slower one: 13 m/s for a platform over 15 m/s for a press.
    std::vector<SpeedZone> zones;
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const float start = course.pieces[i].begin.distance;
        if (level.pieces[i].type == PieceType::Platform)
            zones.push_back(
                {start - 45.0f, course.pieces[i].end.distance + 4.0f, PlatformApproach, false, true});
        for (const auto& item : level.pieces[i].items) {
            // A hazard near the start can give a negative `from`; it needs no clamp, because zones
            // are only compared with distances. Each end lies past the gate's danger, such as +6 m
            // against 4.4 m for the press. The barrier's zone begins earlier, at 60 m, as its stop
            // zone already starts 32 m out.
            const float d = start + item.at;
            switch (item.type) {
                case ItemType::Press:
                case ItemType::Hammer:
                    zones.push_back({d - 50.0f, d + 6.0f, TimedApproach, false, true});
                    break;
                case ItemType::Barrier:
                    zones.push_back({d - 60.0f, d + 4.0f, BarrierApproach, false, true});
                    break;
                default:
                    break;
            }
        }
    }
    return zones;
}

}  // namespace highwire
