/*
 * Turns each drawing call into an entry in one list, so a test can check what was drawn, in what
 * order and with which parameters. Created textures carry only a width and height, no pixels.
 * Clips are logged like draws and cut nothing off. The list and the texture count keep growing
 * over the object's life, so expected numbers are running totals.
 */
#pragma once
// A Graphics that records what is drawn, for UI tests without a renderer.
#include <SDL.h>

#include <string>
#include <vector>

#include "host/Graphics.h"

namespace host::test {

class FakeTexture : public Texture {
  public:
    FakeTexture(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }

  private:
    int w_, h_;
};

class FakePicture : public Picture {
  public:
    FakePicture(std::string path, Vec2 size) : path_(std::move(path)), size_(size) {}
    const std::string& path() const override { return path_; }
    Vec2 size() const override { return size_; }

  private:
    std::string path_;
    Vec2 size_;
};

struct DrawCall {
    enum Kind { Picture, Texture, Fill, Line, PushClip, PopClip } kind;
    std::string what;  // picture path
    DrawParams params;
    Rect rect;  // fill or clip
    Color color;
    // Not owned, and null except for Texture calls. The enumerator Texture above hides the class
    // name, hence the host:: prefix.
    const host::Texture* texture = nullptr;
};

class FakeGraphics : public Graphics {
  public:
    explicit FakeGraphics(Vec2 size = {540, 960}) : size_(size) {}
    Vec2 OutputSize() const override { return size_; }
    void DrawPicture(const host::Picture& p, const DrawParams& params) override {
        calls.push_back({DrawCall::Picture, p.path(), params, {}, {}, nullptr});
    }
    void DrawTexture(const host::Texture& t, const DrawParams& params) override {
        calls.push_back({DrawCall::Texture, "", params, {}, {}, &t});
    }
    void FillRect(const Rect& dst, Color color) override {
        calls.push_back({DrawCall::Fill, "", {}, dst, color, nullptr});
    }
    // Only the colour is kept; the end points and the width are dropped.
    void DrawLine(Vec2, Vec2, float, Color color) override {
        calls.push_back({DrawCall::Line, "", {}, {}, color});
    }
    // Reads just the surface's size, so it must not be null; the surface is not freed here.
    std::shared_ptr<host::Texture> CreateTexture(SDL_Surface* surface) override {
        ++texturesCreated;
        lastSurfaceSize = {float(surface->w), float(surface->h)};
        return std::make_shared<FakeTexture>(surface->w, surface->h);
    }
    void PushClip(const Rect& r) override { calls.push_back({DrawCall::PushClip, "", {}, r, {}, nullptr}); }
    void PopClip() override { calls.push_back({DrawCall::PopClip, "", {}, {}, {}, nullptr}); }

    // Returns copies in draw order, so later draws do not disturb a result already taken.
    std::vector<DrawCall> Of(DrawCall::Kind k) const {
        std::vector<DrawCall> out;
        for (auto& c : calls)
            if (c.kind == k) out.push_back(c);
        return out;
    }

    std::vector<DrawCall> calls;
    int texturesCreated = 0;
    Vec2 lastSurfaceSize;

  private:
    Vec2 size_;
};

}  // namespace host::test
