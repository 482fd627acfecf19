#include "race/autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/pointer.h"
#include "engine/ui/selectable.h"
#include "platform/vehicle/ai_driver.h"
#include "platform/vehicle/camera_drag_area.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/control_layout.h"
#include "platform/vehicle/naive_driver.h"
#include "platform/vehicle/player_car_input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/ui_manager.h"
#include "track/hazard_gate.h"

namespace highwire {

namespace {

// The pointer the autopilot's presses and drags come from, apart from any finger or the mouse.
constexpr int AutopilotPointer = 9001;
constexpr float HalfLength = 2.3f;  // centre to bumper of a car
constexpr float HazardSpeed = 15.0f;
// What the best opponents dare in curves, sideways m/s².
constexpr float ExpertCornering = 10.0f;

/// Seconds to cover `d` metres from speed `v0`, accelerating at `a` up to `vmax`.
float TimeToCover(float d, float v0, float a, float vmax) {
    if (d <= 0.0f) return 0.0f;
    v0 = std::max(0.0f, v0);
    if (v0 >= vmax) return d / vmax;
    const float t1 = (vmax - v0) / a;
    const float d1 = (v0 + vmax) * 0.5f * t1;
    if (d <= d1) return (-v0 + std::sqrt(v0 * v0 + 2.0f * a * d)) / a;
    return t1 + (d - d1) / vmax;
}

bool Showing(const hw::Handle<hw::GameObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void Autopilot::Awake() {
    car_ = GetComponent<VehicleController>();
    driver_ = GetComponent<AiDriver>();
    naive_ = GetComponent<NaiveDriver>();
    if (!Path)
        if (hw::GameObject* p = engine().FindWithTag("PlayerWayPoint"))
            Path = p->GetComponent<WaypointPath>();
    // It drives with the driver it finds beside it.
    if (naive_ && !driver_) naive = true;
    if (NaiveDriver* n = naive_.get(); n && Path) n->Path = Path;
    if (AiDriver* d = driver_.get()) {
        if (Path) d->Path = Path;
        d->difficulty = 1.0f;
        // A little under the opponents' daring in curves: a spin costs more than a second.
        d->cornerAcceleration = 6.5f;
    }
}

void Autopilot::SetExpert(bool on) {
    expert_ = on;
    if (AiDriver* d = driver_.get()) {
        d->cornerAcceleration = on ? ExpertCornering : 6.5f;
        d->holdsForHazards = !on;
    }
}

void Autopilot::EnableDriver(bool on) {
    if (naive) {
        if (NaiveDriver* n = naive_.get()) n->SetEnabled(on);
    } else if (AiDriver* d = driver_.get()) {
        d->SetEnabled(on);
    }
}

bool Autopilot::DriverEnabled() const {
    if (naive) return naive_ && naive_->enabled();
    return driver_ && driver_->enabled();
}

void Autopilot::OnEnable() {
    if (auto* input = GetComponent<PlayerCarInput>()) input->SetEnabled(false);
    EnableDriver(true);
}

void Autopilot::OnDisable() {
    if (auto* input = GetComponent<PlayerCarInput>()) input->SetEnabled(true);
    EnableDriver(false);
    if (ControlButton* b = held_.get()) b->OnPointerUp({AutopilotPointer});
    held_ = nullptr;
    if (VehicleController* c = car_.get()) c->input = VehicleInput{};
}

void Autopilot::Locate() {
    WaypointPath* path = Path.get();
    if (!path || path->count() < 2) return;
    const glm::vec3 pos = transform().position();
    PathLocation loc = located_ ? path->Closest(pos, segment_, 3) : path->Closest(pos);
    if (loc.offset > 25.0f) loc = path->Closest(pos);  // put back somewhere else (a respawn)
    located_ = true;
    segment_ = loc.segment;
    distance_ = loc.distance;
}

bool Autopilot::ControlsLive() const {
    // Where the race shows on-screen controls, a player can drive once the gas control takes presses.
    ControlLayout* layout = engine().GetInstance<ControlLayout>();
    if (!layout) return true;
    ControlButton* gas = layout->activeSet().gas.get();
    return !gas || gas->IsInteractable();
}

void Autopilot::FixedUpdate() {
    // Runs after the AiDriver of the same car (added before it) and corrects what the driver chose.
    VehicleController* car = car_.get();
    if (!car) return;
    // Before the start signal the controls are hidden: the bot waits like a player, and its driver
    // stays off so that standing still is not taken for being stuck.
    const bool live = ControlsLive();
    if (DriverEnabled() != live) EnableDriver(live);
    if (!live) {
        car->input = VehicleInput{};
        return;
    }
    Locate();
    if (naive) {
        // A first-time player reads neither hazards nor cars; only the prompts below are answered.
        waiting_ = false;
        return;
    }
    HoldForHazards();
    KeepDistance();
    if (ControlButton* held = held_.get(); held && holdLeft_ > 0.0f && car->input.brake <= 0.0f) {
        // A held nitro control burns nitro as it would under a finger.
        if (ControlLayout* layout = engine().GetInstance<ControlLayout>();
            layout && held == layout->activeSet().nitro.get()) {
            car->input.nitro = 1.0f;
            car->input.throttle = 1.0f;
        }
    }
}

void Autopilot::HoldForHazards() {
    VehicleController* car = car_.get();
    VehicleInput& in = car->input;
    const float v = car->ForwardSpeed();
    const float front = distance_ + HalfLength;
    waiting_ = false;
    for (auto& h : HazardGate::AllAwake(engine())) {
        HazardGate* gate = h.get();
        if (!gate || !gate->isActiveAndEnabled()) continue;
        if (distance_ - HalfLength > gate->dangerEnd) continue;  // behind us
        const float toDanger = gate->dangerStart - front;
        if (toDanger > v * v / (2.0f * brakeDeceleration) + 25.0f) continue;  // not yet in reach
        const float clear = gate->dangerEnd + HalfLength - distance_;
        // The expert keeps the speed it has through the hazard; the others cross at a measured speed.
        const float cross = expert_ ? std::max(v, HazardSpeed) : HazardSpeed;
        const float need = TimeToCover(clear, v, startAcceleration, cross) + 0.4f;
        if (gate->SafeFor() >= need) continue;
        if (toDanger <= 0.5f) {
            // Already under it: the way out is forward.
            in.throttle = 1.0f;
            in.brake = 0.0f;
            continue;
        }
        if (expert_ && TimeHazard(*gate, toDanger, clear)) continue;
        waiting_ = true;
        const float room = toDanger - 1.0f;
        const float allowed = room > 0.0f ? std::sqrt(2.0f * brakeDeceleration * room) : 0.0f;
        if (v > allowed - 0.3f) {
            in.throttle = 0.0f;
            in.nitro = 0.0f;
            in.brake = v > 0.3f ? std::clamp((v - allowed) / 3.0f + 0.4f, 0.4f, 1.0f) : 0.0f;
        } else {
            in.throttle = std::min(in.throttle, 0.5f);
            in.nitro = 0.0f;
        }
    }
}

bool Autopilot::TimeHazard(const HazardGate& gate, float toDanger, float clear) {
    // Arrive as the way opens, rolling: slow to the speed that covers the distance left by then. A
    // wait too long for that to keep a crossing speed is waited out standing, as anyone would.
    VehicleController* car = car_.get();
    VehicleInput& in = car->input;
    const float opens = gate.ClearIn(clear / HazardSpeed + 0.4f);
    if (opens >= 59.0f || opens <= 0.0f) return false;
    const float pace = toDanger / opens;
    if (pace < HazardSpeed) return false;
    const float v = car->ForwardSpeed();
    in.nitro = 0.0f;
    if (v > pace + 0.5f) {
        in.throttle = 0.0f;
        in.brake = std::clamp((v - pace) / 3.0f, 0.2f, 1.0f);
    } else if (v > pace - 1.0f) {
        in.throttle = std::min(in.throttle, 0.4f);
    }
    return true;
}

void Autopilot::SkipIntro() {
    // A player who has seen the intro before taps its skip button as soon as the loading cover is gone.
    _UIManager* ui = _UIManager::instance();
    if (!ui || Showing(ui->SimpleLoading) || !Showing(ui->skipBtn)) return;
    if (auto* skip = ui->skipBtn->GetComponent<hw::Button>()) skip->Press();
}

void Autopilot::KeepDistance() {
    VehicleController* car = car_.get();
    hw::Rigidbody* body = car->body();
    if (!body || !car->IsGrounded()) return;
    const float v = car->ForwardSpeed();
    if (v < 1.0f) return;
    hw::Transform& t = transform();
    glm::vec3 fwd = t.forward();
    hw::QueryFilter filter;
    filter.ignoreBody = body;
    hw::RaycastHit hit;
    const float range = v * v / (2.0f * brakeDeceleration) + 8.0f;
    const glm::vec3 from = t.position() + t.up() * 0.7f + fwd * HalfLength;
    if (!hw::PhysicsWorld::Of(engine()).Raycast(from, fwd, range, hit, filter) || !hit.rigidbody) return;
    const float other = glm::dot(hit.rigidbody->velocity(), fwd);
    const float allowed =
        std::max(0.0f, other) + std::sqrt(2.0f * brakeDeceleration * std::max(0.0f, hit.distance - 3.0f));
    if (v > allowed) {
        car->input.throttle = 0.0f;
        car->input.nitro = 0.0f;
        car->input.brake = std::max(car->input.brake, std::clamp((v - allowed) / 3.0f + 0.3f, 0.3f, 1.0f));
    }
}

void Autopilot::Tap(const hw::Handle<ControlButton>& button, float holdSeconds) {
    ControlButton* b = button.get();
    if (!b || held_ || !b->IsInteractable()) return;
    b->OnPointerDown({AutopilotPointer});
    held_ = button;
    holdLeft_ = holdSeconds;
}

void Autopilot::AnswerPrompts() {
    _UIManager* ui = _UIManager::instance();
    ControlLayout* layout = engine().GetInstance<ControlLayout>();
    if (!ui || !layout) return;
    const ControlSet& set = layout->activeSet();
    // A prompt stays up until its control is pressed; a press the control refuses is tried again.
    if (Showing(ui->GasBtnT)) Tap(set.gas, 0.2f);
    if (Showing(ui->NosBtnT)) Tap(set.nitro, 0.6f);
    if (Showing(ui->SliderTutorialimg)) {
        // A short swipe across the drag area, as a thumb would make it.
        dragTime_ += engine().time.unscaledDeltaTime;
        if (dragTime_ > 0.3f)
            if (hw::GameObject* area = layout->dragArea.get())
                if (auto* drag = area->GetComponent<CameraDragArea>()) {
                    hw::PointerEvent e;
                    e.pointerId = AutopilotPointer;
                    e.delta = glm::vec2(24.0f, 0.0f);
                    drag->OnDrag(e);
                }
    } else {
        dragTime_ = 0.0f;
    }
}

void Autopilot::Update() {
    // The driver's sensing volume keeps a name of its own: the race switches off the volumes named
    // "Detector", and those are the opponents'.
    if (AiDriver* d = driver_.get())
        if (hw::GameObject* det = d->Detector.get(); det && det->name == "Detector")
            det->name = "AutopilotDetector";
    if (ControlButton* b = held_.get()) {
        holdLeft_ -= engine().time.unscaledDeltaTime;
        if (holdLeft_ <= 0.0f) {
            b->OnPointerUp({AutopilotPointer});
            held_ = nullptr;
        }
    } else {
        held_ = nullptr;
    }
    if (answerPrompts) AnswerPrompts();
    if (expert_) SkipIntro();
}

void Autopilot::Inspect(hw::Inspector& in) const {
    in("Path", Path);
    in("brakeDeceleration", brakeDeceleration);
    in("startAcceleration", startAcceleration);
    in("answerPrompts", answerPrompts);
    in("naive", naive);
    in("expert", expert_);
    in("distance", distance_);
    in("waiting", waiting_);
}

AutopilotSwitch::AutopilotSwitch(hw::Engine& engine) : engine_(engine) {
    system_ = engine.AddSystem(hw::Stage::Input, [this](float) { Apply(); });
}

AutopilotSwitch::~AutopilotSwitch() {
    if (hw::Engine::HasCurrent() && &hw::Engine::Current() == &engine_) engine_.RemoveSystem(system_);
}

AutopilotSwitch& AutopilotSwitch::Of(hw::Engine& engine) {
    if (auto* s = engine.GetService<AutopilotSwitch>()) return *s;
    engine.SetService(std::make_shared<AutopilotSwitch>(engine));
    return *engine.GetService<AutopilotSwitch>();
}

void AutopilotSwitch::SetOn(bool on) {
    on_ = on;
    Apply();
}

hw::GameObject* AutopilotSwitch::car() const {
    Autopilot* p = pilot_.get();
    return p ? &p->gameObject() : nullptr;
}

void AutopilotSwitch::Apply() {
    hw::GameObject* player = engine_.FindWithTag("Player");
    Autopilot* pilot = pilot_.get();
    if (pilot && (!on_ || &pilot->gameObject() != player)) {
        // Off, or the car it drove is gone or replaced.
        hw::GameObject& old = pilot->gameObject();
        pilot->SetEnabled(false);
        engine_.Destroy(pilot);
        if (auto* d = old.GetComponent<AiDriver>()) {
            if (hw::GameObject* det = d->Detector.get()) engine_.Destroy(det);
            engine_.Destroy(d);
        }
        if (auto* n = old.GetComponent<NaiveDriver>()) engine_.Destroy(n);
        pilot_ = nullptr;
    }
    if (!on_ || pilot_ || !player || !player->GetComponent<VehicleController>()) return;
    // The other kind of driver, taken off this frame, is gone by the next.
    if (naive_ ? player->GetComponent<AiDriver>() != nullptr : player->GetComponent<NaiveDriver>() != nullptr)
        return;
    // The driver first: the autopilot's physics step runs after the driver's and corrects it.
    if (naive_) {
        if (!player->GetComponent<NaiveDriver>()) player->AddComponent<NaiveDriver>();
    } else if (!player->GetComponent<AiDriver>()) {
        auto& d = player->AddComponent<AiDriver>();
        d.useNitro = true;
    }
    pilot_ = &player->AddComponent<Autopilot>();
    if (!naive_) pilot_->SetExpert(expert_);
}

void AutopilotSwitch::SetExpert(bool expert) {
    expert_ = expert;
    if (Autopilot* p = pilot_.get(); p && !p->naive) p->SetExpert(expert);
}

void AutopilotSwitch::SetNaive(bool naive) {
    if (naive == naive_) return;
    naive_ = naive;
    if (!pilot_) return;
    // Take the current driver off now; its components go at the end of the frame, and the next
    // frame's Apply puts the other kind on.
    const bool on = on_;
    on_ = false;
    Apply();
    on_ = on;
}

}  // namespace highwire
