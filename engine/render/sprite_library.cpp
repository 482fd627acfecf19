/*
 * Keeps named images and packs them into one square atlas on demand. Add and AddDrawn only store
 * an entry and mark the atlas dirty; the next Find or atlas() call packs everything again.
 * DrawAhead can run pending drawings on another thread beforehand, and Pack collects them first.
 * Serial numbers tie each result to the entry it was drawn for. The maps have no lock, so only the
 * drawings themselves leave the calling thread.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/sdf_shapes.h"

namespace hw {

SpriteLibrary::SpriteLibrary() {
    using namespace sdf;
    const int icon = 96;
    Add("", Render(4, 4, [](glm::vec2) { return -1.0f; }));
    Add("white", Render(4, 4, [](glm::vec2) { return -1.0f; }));
    // Sliced shapes: a corner radius in pixels equals the border.
    Add("rounded", Render(64, 64, [](glm::vec2 p) { return Box(p, {0, 0}, {1, 1}, 0.75f); }), glm::vec4(24));
    // Half of 32 pixels is one unit, so the 0.6 radius covers 9.6 pixels and the border of 10
    // holds the whole curve.
    Add("rounded_small",
        Render(32, 32,
               [](glm::vec2 p) {
                   return Box(p, {0, 0}, {1, 1}, 0.6f);
               }),
        glm::vec4(10));
    // The radius is half the image; a border of 31 leaves two middle pixels to stretch.
    Add("pill", Render(64, 64, [](glm::vec2 p) { return Box(p, {0, 0}, {1, 1}, 1.0f); }), glm::vec4(31));
    Add("rounded_outline",
        Render(64, 64,
               [](glm::vec2 p) {
                   // abs turns the filled box into a band 0.06 to each side of its edge, so its
                   // outside lands exactly on 1.0, the image edge.
                   return std::abs(Box(p, {0, 0}, {0.94f, 0.94f}, 0.7f)) - 0.06f;
               }),
        glm::vec4(26));
    Add("gradient", VerticalGradient(64));
    // A radius just under 1 leaves over a pixel of margin for the smoothed edge.
    Add("circle", Render(icon, icon, [](glm::vec2 p) { return Circle(p, {0, 0}, 0.97f); }));
    Add("ring", Render(icon, icon, [](glm::vec2 p) { return Ring(p, {0, 0}, 0.88f, 0.16f); }));
    Add("soft_circle", [&] {
        ImageData img = Render(icon, icon, [](glm::vec2 p) { return Circle(p, {0, 0}, 1.0f); });
        for (int y = 0; y < icon; ++y)
            for (int x = 0; x < icon; ++x) {
                const float dx = (x + 0.5f) / icon * 2 - 1, dy = (y + 0.5f) / icon * 2 - 1;
                // Overwrites the alpha from Render with a squared falloff: halfway out, 0.5
                // becomes 0.25, stored as 63.
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                img.rgba[static_cast<size_t>((y * icon + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(a * a * 255);
            }
        return img;
    }());
}

SpriteLibrary::~SpriteLibrary() {
    // A running drawing cannot be cancelled, so destruction waits for it.
    if (ahead_.valid()) ahead_.wait();
}

// Replaces any entry of the same name; a rejected image leaves the earlier entry in place.
void SpriteLibrary::Add(const std::string& name, const ImageData& image, glm::vec4 border) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width * image.height * 4)) {
        LogWarning("Sprite " + name + " has no pixels; not added");
        return;
    }
    images_[name] = Entry{image, border, {}, nextSerial_++};
    dirty_ = true;
}

// `draw` may run on another thread, so it must not touch state shared with the caller. Its image
// is checked only once it has been drawn.
void SpriteLibrary::AddDrawn(const std::string& name, std::function<ImageData()> draw, glm::vec4 border) {
    images_[name] = Entry{ImageData{}, border, std::move(draw), nextSerial_++};
    dirty_ = true;
}

void SpriteLibrary::DrawAhead() {
    // One batch at a time: entries added after it started are drawn by Pack or a later batch.
    if (ahead_.valid()) return;
    std::vector<std::pair<Drawn, std::function<ImageData()>>> work;
    for (const auto& [name, e] : images_)
        if (e.draw) work.push_back({Drawn{name, e.serial, {}}, e.draw});
    if (work.empty()) return;
    // The drawings are pure functions of their own copies: nothing here is shared with the caller.
    ahead_ = std::async(std::launch::async, [work = std::move(work)]() mutable {
        std::vector<Drawn> drawn;
        for (auto& [d, draw] : work) {
            d.image = draw();
            drawn.push_back(std::move(d));
        }
        return drawn;
    });
}

// get() blocks until the batch is done and leaves the future invalid, which lets DrawAhead start
// again.
void SpriteLibrary::TakeDrawnAhead() {
    if (!ahead_.valid()) return;
    for (Drawn& d : ahead_.get()) {
        auto it = images_.find(d.name);
        // An entry replaced meanwhile keeps its own drawing.
        if (it == images_.end() || it->second.serial != d.serial || !it->second.draw) continue;
        if (d.image.width <= 0 || d.image.height <= 0) {
            LogWarning("Sprite " + d.name + " has no pixels; not added");
            images_.erase(it);
            continue;
        }
        it->second.image = std::move(d.image);
        // Clearing the function marks the entry as drawn, so Pack does not draw it again.
        it->second.draw = nullptr;
    }
}

void SpriteLibrary::Pack() {
    TakeDrawnAhead();
    // Drawn sprites are made only now: a run that never draws (headless) never pays for them.
    for (auto it = images_.begin(); it != images_.end();) {
        Entry& e = it->second;
        if (e.draw) {
            e.image = e.draw();
            e.draw = nullptr;
            if (e.image.width <= 0 || e.image.height <= 0) {
                LogWarning("Sprite " + it->first + " has no pixels; not added");
                // erase already returns the next entry, hence no increment in the loop header.
                it = images_.erase(it);
                continue;
            }
        }
        ++it;
    }
    // Shelf packing, tallest first, with a two-pixel gutter against bleeding under filtering.
    std::vector<const std::pair<const std::string, Entry>*> order;
    // These pointers into the map stay valid because images_ is not changed again below.
    for (const auto& e : images_) order.push_back(&e);
    std::sort(order.begin(), order.end(),
              [](auto* a, auto* b) { return a->second.image.height > b->second.image.height; });
    const int gutter = 2;
    int width = 512;
    // A sprite wider than the atlas would fit on no shelf, so the starting width covers the widest
    // one with its gutters.
    for (auto* e : order) width = std::max(width, e->second.image.width + 2 * gutter);
    for (;;) {
        int x = 0, y = 0, shelf = 0;
        std::map<std::string, glm::ivec2> at;
        for (auto* e : order) {
            const int w = e->second.image.width + 2 * gutter, h = e->second.image.height + 2 * gutter;
            // Sprites 96 pixels wide take 100 with gutters: five fit in 512 and the sixth opens a
            // new shelf.
            if (x + w > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            at[e->first] = {x + gutter, y + gutter};
            x += w;
            shelf = std::max(shelf, h);
        }
        const int height = y + shelf;
        // Too tall for a square: double the width and lay everything out afresh.
        if (height > width) {
            width *= 2;
            continue;
        }
        atlas_.width = width;
        atlas_.height = width;
        atlas_.rgba.assign(static_cast<size_t>(width * width * 4), 0);
        // References returned earlier by Find end here.
        sprites_.clear();
        for (auto* e : order) {
            const ImageData& img = e->second.image;
            const glm::ivec2 o = at[e->first];
            // Copy row by row with the edge pixels repeated into the gutter.
            const size_t rowBytes = static_cast<size_t>(img.width) * 4;
            for (int yy = -gutter; yy < img.height + gutter; ++yy) {
                const std::uint8_t* src =
                    &img.rgba[static_cast<size_t>(std::clamp(yy, 0, img.height - 1)) * rowBytes];
                // Atlas rows run bottom-up so that v grows upwards like canvas y.
                const int ay = width - 1 - (o.y + yy);
                std::uint8_t* dst = &atlas_.rgba[static_cast<size_t>((ay * width + o.x - gutter) * 4)];
                for (int g = 0; g < gutter; ++g) dst = std::copy_n(src, 4, dst);
                dst = std::copy_n(src, rowBytes, dst);
                for (int g = 0; g < gutter; ++g) dst = std::copy_n(src + rowBytes - 4, 4, dst);
            }
            Sprite s;
            const float fw = static_cast<float>(width);
            // Left, bottom, right, top. A 64 x 64 sprite at (2, 2) in a 512 atlas spans v from
            // 446/512 to 510/512.
            s.uv = {o.x / fw, (width - o.y - img.height) / fw, (o.x + img.width) / fw, (width - o.y) / fw};
            s.border = e->second.border;
            s.size = {img.width, img.height};
            sprites_[e->first] = s;
        }
        // Rises with each pack, so a user of the atlas can tell that its pixels changed.
        atlas_.version++;
        dirty_ = false;
        return;
    }
}

// May pack first, and so wait for drawings. Do not keep the reference across a later pack.
const Sprite& SpriteLibrary::Find(const std::string& name) {
    if (dirty_) Pack();
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    // insert succeeds only the first time, so each missing name is logged once.
    if (warned_.insert(name).second)
        LogWarning("No sprite named \"" + name + "\"; drawn as a plain rectangle");
    return sprites_.at("");
}

const ImageData& SpriteLibrary::atlas() {
    if (dirty_) Pack();
    return atlas_;
}

// Reads the entries without packing, so sprites still to be drawn are listed too.
std::set<std::string> SpriteLibrary::names() const {
    std::set<std::string> out;
    for (const auto& e : images_) out.insert(e.first);
    return out;
}

// Creates the library on first use and leaves it with the engine as a service.
SpriteLibrary& SpriteLibrary::Of(Engine& engine) {
    if (auto* s = engine.GetService<SpriteLibrary>()) return *s;
    engine.SetService(std::make_shared<SpriteLibrary>());
    return *engine.GetService<SpriteLibrary>();
}

}  // namespace hw
