#include "race/player.h"

#include "engine/engine.h"
#include "engine/inspector.h"

namespace highwire {

_Player* _Player::instance() {
    return hw::Engine::Current().GetInstance<_Player>();
}

void _Player::Start() {
    engine().SetInstance(this);
}

void _Player::OnCollisionEnter(const hw::Collision&) {}

void _Player::OnTriggerEnter(hw::Collider&) {}

void _Player::ResetPos() {
    poste = &gameObject();
    transform().localPosition += glm::vec3(0.0f, 2.0f, 5.0f);
}

void _Player::GiveLife() {}
void _Player::FadeOutPanel() {}
void _Player::SliderTutorialWait() {}
void _Player::waitforgivelivefun() {}
void _Player::RemoveDrag() {}
void _Player::WaitforMissionComplete() {}
void _Player::WaitforDestroyCar() {}
void _Player::waitforUiCom() {}
void _Player::Fall() {}
hw::Rigidbody* _Player::body() const {
    return nullptr;
}

void _Player::Inspect(hw::Inspector& in) const {
    in("DestroyCar", DestroyCar);
    in("BrakeMats", BrakeMats ? BrakeMats->name : std::string());
    in("poste", poste);
    in("ClearCheck", ClearCheck);
}

}  // namespace highwire
