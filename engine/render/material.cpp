/*
 * Maps shader-style property names onto the material's fields. Setting an unknown name changes
 * nothing but logs a warning, while reading one silently yields the main colour or main texture.
 */
#include "engine/render/material.h"

#include "engine/log.h"

namespace hw {

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    if (property == "_Color")
        color = value;
    else if (property == "_EmissionColor")
        emissionColor = value;
    else
        LogWarning("Material " + name + ": no colour property " + std::string(property));
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (property == "_EmissionColor") return emissionColor;
    return color;
}

// Only the name is stored, and an empty one clears the slot, since empty stands for no texture.
void Material::SetTexture(std::string_view property, std::string textureName) {
    if (property == "_MainTex")
        mainTexture = std::move(textureName);
    else if (property == "_EmissionMap")
        emissionMap = std::move(textureName);
    else
        LogWarning("Material " + name + ": no texture property " + std::string(property));
}

std::string Material::GetTexture(std::string_view property) const {
    if (property == "_EmissionMap") return emissionMap;
    return mainTexture;
}

}  // namespace hw
