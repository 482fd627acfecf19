/*
 * Chooses a figure's starting animation once, in Start, by writing a random index into its
 * animator; without an animator it only warns.
 */
#include "track/super_hero.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace highwire {

void SuperHero::Start() {
    auto* animator = GetComponent<hw::Animator>();
    if (!animator) {
        hw::LogWarning("SuperHero on " + gameObject().Path() + " has no animator");
        return;
    }
    animator->SetInteger("ran0", engine().random().Range(0, AnimationCount));
}

}  // namespace highwire
