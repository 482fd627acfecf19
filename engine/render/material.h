#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace hw {

// How a surface looks: a colour (multiplied with the mesh's vertex colours), an optional main
// texture, and emission switched by the "_EMISSION" keyword. Renderers share materials, so a
// change (a brake light turning on) shows on every renderer that uses it.
class Material {
  public:
    Material() = default;
    explicit Material(glm::vec4 c, std::string n = {}) : name(std::move(n)), color(c) {}

    std::string name;
    glm::vec4 color{1.0f};
    std::string mainTexture;  // a texture name of the TextureLibrary, empty: none
    glm::vec2 mainTextureScale{1.0f};
    std::string emissionMap;  // "_EmissionMap", empty: emission colour alone
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool unlit = false;        // colour as is, no light or shadow (signs, sky props)
    bool transparent = false;  // alpha-blended after the opaque pass
    float smoothness = 0.2f;   // strength of the specular highlight

    void EnableKeyword(std::string_view keyword) { keywords_.insert(std::string(keyword)); }
    void DisableKeyword(std::string_view keyword) {
        if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
    }
    bool IsKeywordEnabled(std::string_view keyword) const {
        return keywords_.find(keyword) != keywords_.end();
    }
    bool emissionEnabled() const { return IsKeywordEnabled("_EMISSION"); }

    /// Named properties as shaders know them: "_Color", "_EmissionColor".
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;
    /// Named textures: "_MainTex", "_EmissionMap".
    void SetTexture(std::string_view property, std::string textureName);
    std::string GetTexture(std::string_view property) const;

  private:
    std::set<std::string, std::less<>> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(glm::vec4 color, std::string name = {}) {
    return std::make_shared<Material>(color, std::move(name));
}

}  // namespace hw
