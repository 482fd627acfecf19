#include <string>

#include "fuzz/fuzz_targets.h"
#include "promo/cross_promo_descriptor.h"

namespace highwire::fuzz {

// The cross-promotion descriptor as downloaded, read for both phone platforms.
void FuzzPromoDescriptor(std::string_view input) {
    const std::string text(input);
    for (const char* platform : {"-Android", "-iOS"}) {
        const auto descriptor = CrossPromoDescriptor::Parse(text, platform);
        if (descriptor && descriptor->AppsCount != static_cast<int>(descriptor->Items.size()))
            Broken("the descriptor's AppsCount differs from its list");
    }
}

}  // namespace highwire::fuzz
