#include <string>

#include "content/content_files.h"
#include "content/menu/menu_parts.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/scratch_folder.h"

namespace highwire::fuzz {

// daily_rewards.json in the content folder, read into the calendar's prizes as the menu reads it.
void FuzzDailyRewards(std::string_view input) {
    static const ScratchFolder content("daily_rewards");
    content.Write("daily_rewards.json", input);
    ContentFiles files(content.path());
    for (const Reward& prize : main_menu::ReadRewards(files.Json("daily_rewards.json")))
        if (prize.reward < 0 || prize.reward > main_menu::MaxReward) Broken("a prize out of range");
}

}  // namespace highwire::fuzz
