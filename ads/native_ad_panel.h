#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hw {
class GameObject;
class MeshRenderer;
class Text;
}  // namespace hw

namespace highwire {

class NativeAd;
class NativeAdLoader;
struct NativeAdEventArgs;
struct AdFailedToLoadEventArgs;

// One native ad of ad network 0 drawn on a billboard in the scene: the icon and the first image as
// textures of 3D surfaces, the headline, call to action and store in text fields, and the rating
// as a row of stars. One load per start; the panel keeps what it shows until its scene is left.
class NativeAdPanel : public hw::Component {
  public:
    hw::Handle<hw::MeshRenderer> IconRenderer;
    std::vector<hw::Handle<hw::GameObject>> ArrayTexture = [] {
        std::vector<hw::Handle<hw::GameObject>> list;
        list.reserve(1);
        return list;
    }();
    hw::Handle<hw::Text> Title;
    hw::Handle<hw::Text> ButtonTitle;
    std::vector<hw::Handle<hw::MeshRenderer>> Stars;
    hw::Handle<hw::Text> Store;
    glm::vec4 StarActiveColor{1.0f};
    glm::vec4 StarInactiveColor{1.0f};
    bool isDebug = true;

    std::shared_ptr<NativeAdLoader> adLoader;
    std::shared_ptr<NativeAd> nativeAd;
    bool nativeAdLoaded = false;
    std::vector<std::string> LTextureImages;

    void Start() override;
    void RequestNativeAd();
    void HandleNativeAdLoaded(NativeAdLoader& sender, const NativeAdEventArgs& args);
    void HandleNativeAdFailedToLoad(NativeAdLoader& sender, const AdFailedToLoadEventArgs& args);
    void SetStars(double num);
    void OnClick();
    void Inspect(hw::Inspector& in) const override;
};

}  // namespace highwire
