/*
 * Links the nitro control to the gas control and to the chase camera's field of view. Press and
 * release switch the gas, while the fixed step between them reads the current car's remaining
 * nitro and picks the view.
 */
#include "race/nos_helper.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/control_button.h"
#include "platform/vehicle/vehicle_controller.h"
#include "race/player.h"

namespace highwire {

void NosHelper::Start() {
    if (auto* car = engine().FindWithTag("Player")) Player = car->GetComponent<VehicleController>();
    nosbtn = GetComponent<ControlButton>();
}

void NosHelper::FixedUpdate() {
    // A respawned car is a new object: read the nitro of the current one.
    if (auto* current = _Player::instance())
        if (auto* controller = current->GetComponent<VehicleController>()) Player = controller;
    // With the control up, this step leaves the camera alone; the return to 70 comes from
    // NosBtnUp.
    auto* button = nosbtn.get();
    auto* camera = Cam.get();
    if (!button || !button->Pressed || !camera) return;
    auto* car = Player.get();
    // Nitro of exactly 5 already gives 70, as a missing car does; 5.1 gives 120.
    camera->MaxFieldOfView = car && car->Nitro > NitroThreshold ? BoostFieldOfView : NormalFieldOfView;
}

void NosHelper::NosBtnDown() {
    if (auto* gas = gasbtn.get()) gas->Pressed = true;
}

void NosHelper::NosBtnUp() {
    if (auto* gas = gasbtn.get()) gas->Pressed = false;
    if (auto* camera = Cam.get()) camera->MaxFieldOfView = NormalFieldOfView;
}

void NosHelper::Inspect(hw::Inspector& in) const {
    in("gasbtn", gasbtn);
    in("Cam", Cam);
    in("Player", Player);
    in("nosbtn", nosbtn);
}

}  // namespace highwire
