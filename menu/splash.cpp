/*
 * Start only sets the timer; the scene changes when WaitMain runs.
 */
#include "menu/splash.h"

#include "engine/engine.h"

namespace highwire {

void Splash::Start() { Invoke(&Splash::WaitMain, 3.0f); }

void Splash::WaitMain() { engine().LoadScene("MainMenu"); }

}  // namespace highwire
