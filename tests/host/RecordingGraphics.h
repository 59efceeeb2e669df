/*
 * Each drawing call is appended to one list in the order it came, so a test can draw a scene and
 * then check the geometry and tints asked for. No pixels are made, and entries pile up until the
 * test clears the list.
 */
#pragma once
// A Graphics that records what is drawn, for tests of sorting, cameras and geometry.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Graphics.h"

namespace testing_render {

// Filled by position in the braces below, so the field order must match them; fields a kind does
// not use keep their defaults.
struct DrawCall {
    std::string kind;  // "picture", "texture", "fill", "line", "push", "pop"
    std::string what;  // picture path
    host::DrawParams params;
    host::Rect rect;
    host::Vec2 a, b;
    float width = 0;
    host::Color color;
};

class RecordingGraphics : public host::Graphics {
  public:
    // At the default height, an orthographicSize of 4.8 gives 960 / 9.6 = 100 pixels per unit.
    explicit RecordingGraphics(host::Vec2 size = {540, 960}) : size_(size) {}
    host::Vec2 OutputSize() const override { return size_; }
    void DrawPicture(const host::Picture& p, const host::DrawParams& params) override {
        calls.push_back({"picture", p.path(), params, {}, {}, {}, 0, {}});
    }
    void DrawTexture(const host::Texture&, const host::DrawParams& params) override {
        calls.push_back({"texture", "", params, {}, {}, {}, 0, {}});
    }
    void FillRect(const host::Rect& r, host::Color c) override {
        calls.push_back({"fill", "", {}, r, {}, {}, 0, c});
    }
    void DrawLine(host::Vec2 a, host::Vec2 b, float w, host::Color c) override {
        calls.push_back({"line", "", {}, {}, a, b, w, c});
    }
    std::shared_ptr<host::Texture> CreateTexture(SDL_Surface*) override { return nullptr; }
    // Kept as passed, not intersected with the clips around it.
    void PushClip(const host::Rect& r) override { calls.push_back({"push", "", {}, r, {}, {}, 0, {}}); }
    void PopClip() override { calls.push_back({"pop", "", {}, {}, {}, {}, 0, {}}); }

    // Returns copies in call order, which outlive a later calls.clear().
    std::vector<DrawCall> Of(const std::string& kind) const {
        std::vector<DrawCall> out;
        for (auto& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    std::vector<DrawCall> calls;

  private:
    host::Vec2 size_;
};

}  // namespace testing_render
