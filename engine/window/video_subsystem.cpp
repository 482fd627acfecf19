/*
 * Pairs one SDL_InitSubSystem call with one SDL_QuitSubSystem call, and skips the quit when the
 * start failed.
 */
#include "engine/window/video_subsystem.h"

#include <SDL.h>

namespace hw {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
}

VideoSubsystem::VideoSubsystem() : ok_(SDL_InitSubSystem(kSubsystems) == 0) {}

VideoSubsystem::~VideoSubsystem() {
    if (ok_) SDL_QuitSubSystem(kSubsystems);
}

}  // namespace hw
