#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"

// Shapes drawn in code as signed distances, for sprites made at start-up.
namespace hw::sdf {

using Sdf = std::function<float(glm::vec2)>;  // signed distance in sprite units (-1..1), inside < 0

float Circle(glm::vec2 p, glm::vec2 c, float r);
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width);
float Polyline(glm::vec2 p, std::initializer_list<glm::vec2> pts, float width);
// Signed distance to a simple polygon (any winding).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v);
float Ring(glm::vec2 p, glm::vec2 c, float r, float width);
// An arc of a ring from angle a0 to a1 (radians, counter-clockwise from +x).
float Arc(glm::vec2 p, glm::vec2 c, float r, float width, float a0, float a1);
float Union(float a, float b);
float Cut(float a, float b);
glm::vec2 Rotate(glm::vec2 p, float a);
std::vector<glm::vec2> Star(int points, float outer, float inner, glm::vec2 c = {0, 0});
// Draws a shape into a white image whose alpha is the anti-aliased coverage.
ImageData Render(int width, int height, const Sdf& sdf);
ImageData VerticalGradient(int h);

}  // namespace hw::sdf
