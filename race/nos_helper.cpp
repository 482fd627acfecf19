#include "race/nos_helper.h"

#include "engine/inspector.h"

namespace highwire {

void NosHelper::Start() {}
void NosHelper::FixedUpdate() {}
void NosHelper::NosBtnDown() {}
void NosHelper::NosBtnUp() {}
void NosHelper::Inspect(hw::Inspector&) const {}

}  // namespace highwire
