#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "engine/sequence.h"

namespace hw {
class Image;
class Button;
class Text;
class GameObject;
}  // namespace hw

namespace highwire {

// The loading screen: loads a scene in the background behind a progress bar and a tip, and
// switches it in only when the player presses the load button.
class LoadingManager : public hw::Component {
public:
    static LoadingManager* instance();

    hw::Handle<hw::Image> loadingBar;
    hw::Handle<hw::Button> LoadButton;
    hw::Handle<hw::GameObject> LoadingWindow;
    std::vector<std::string> TipStrings;
    hw::Handle<hw::Text> TipText;
    std::string loadingSceneName;
    std::string unloadSceneName;
    std::shared_ptr<hw::AsyncOperation> operation;

    void Awake() override;
    void LoadLevel(const std::string& LoadSceneName, const std::string& UnloadSceneName);
    void SwitchScene();
    void CancelOperation();
    hw::Sequence LoadAsynchronously(std::string name);

    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
