#include "host/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "host/DrawScene.h"
#include "host/Log.h"
#include "host/Pictures.h"

namespace host {
namespace {

// Sizes kept per picture and renderer before the least recently drawn is dropped.
constexpr size_t RASTERS_PER_PICTURE = 6;

RendererToken NewToken() {
    static std::atomic<uint64_t> next{1};
    return std::make_shared<const uint64_t>(next++);
}

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Texture* Upload(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (!t) {
        Log::Warn("texture upload failed: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// A texture made from a surface (text, generated images). It keeps a copy of the pixels so any
// renderer can draw it, including one made after it.
class SdlTexture final : public Texture {
  public:
    explicit SdlTexture(SDL_Surface* copy) : pixels_(copy) {}
    ~SdlTexture() override {
        slots_.Clear();
        SDL_FreeSurface(pixels_);
    }
    int width() const override { return pixels_->w; }
    int height() const override { return pixels_->h; }
    SDL_Texture* For(SdlRenderer& r) const {
        if (SDL_Texture* t = slots_.Find(r.token(), 0, 0, r.frame())) return t;
        SDL_Texture* t = Upload(r.sdl(), pixels_);
        if (t) slots_.Add(r.token(), 0, 0, t, r.frame(), 1);
        return t;
    }

  private:
    SDL_Surface* pixels_;
    mutable TextureSlots slots_;
};

// Rasterisers leave fully transparent pixels black. Filtering mixes them into the edges, which
// turns the rim of a small picture dark; giving them the colour of a visible neighbour (alpha
// stays 0) keeps edges clean. Two passes cover what linear filtering reaches.
SDL_Surface* BleedEdges(SDL_Surface* in) {
    SDL_Surface* s = in->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? in
                         : SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ARGB8888, 0);
    if (s != in) SDL_FreeSurface(in);
    if (!s || SDL_LockSurface(s) != 0) return s;
    const int w = s->w, h = s->h;
    std::vector<Uint32> src(size_t(w) * size_t(h));
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            std::memcpy(&src[size_t(y) * size_t(w)], static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        size_t(w) * 4);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                const Uint32 p = src[size_t(y) * size_t(w) + size_t(x)];
                if ((p >> 24) != 0 || (p & 0xffffffu) != 0) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const Uint32 q = src[size_t(ny) * size_t(w) + size_t(nx)];
                        if ((q >> 24) == 0 && (q & 0xffffffu) == 0) continue;
                        r += (q >> 16) & 0xff, g += (q >> 8) & 0xff, b += q & 0xff, ++n;
                    }
                if (n) row[x] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
            }
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!r->renderer_) {
        Log::Warn("no accelerated renderer ({}), using the software renderer", SDL_GetError());
        r->renderer_ =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        r->software_ = true;
    }
    if (!r->renderer_)
        throw std::runtime_error(std::string("SDL renderer could not start: ") + SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info("renderer: {}{}", info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->token_ = NewToken();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    SDL_Surface* s = NewSurface(width, height);
    if (!s) throw std::runtime_error(std::string("offscreen surface could not be made: ") + SDL_GetError());
    auto r = ForSurface(s);
    r->ownSurface_ = s;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForSurface(SDL_Surface* target) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->renderer_ = SDL_CreateSoftwareRenderer(target);
    if (!r->renderer_)
        throw std::runtime_error(std::string("software renderer could not start: ") + SDL_GetError());
    r->target_ = target;
    r->software_ = true;
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->token_ = NewToken();
    return r;
}

SdlRenderer::~SdlRenderer() {
    // Textures cached in pictures see the token die and forget this renderer's copies, which
    // SDL frees with the renderer.
    token_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ownSurface_) SDL_FreeSurface(ownSurface_);
}

Vec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    if (target_) return {float(target_->w), float(target_->h)};
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::RenderFrame() {
    ++frame_;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawScene(*this);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer_);
}

SDL_Surface* SdlRenderer::ReadFrame() {
    if (target_) {
        SDL_Surface* copy = NewSurface(target_->w, target_->h);
        if (copy) {
            SDL_SetSurfaceBlendMode(target_, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(target_, nullptr, copy, nullptr);
        }
        return copy;
    }
    const Vec2 size = OutputSize();
    SDL_Surface* s = NewSurface(int(size.x), int(size.y));
    if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        Log::Warn("reading the frame failed: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool SdlRenderer::SaveFrame(const std::string& path) {
    SDL_Surface* s = ReadFrame();
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Warn("screenshot {} could not be saved: {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// ---- drawing ------------------------------------------------------------------------------

bool SdlRenderer::OffClip(const Rect& d, float angle) const {
    Rect area = clips_.empty() ? Rect{0, 0, OutputSize().x, OutputSize().y} : clips_.back();
    Rect b = d;
    if (angle != 0) {
        // The rotated rectangle stays within the circle through its corners.
        const float r = std::sqrt(d.w * d.w + d.h * d.h);
        const Vec2 c = d.Center();
        b = {c.x - r, c.y - r, 2 * r, 2 * r};
    }
    return b.x > area.x + area.w || b.y > area.y + area.h || b.x + b.w < area.x || b.y + b.h < area.y;
}

SDL_Texture* SdlRenderer::TextureFor(const Picture& picture, Vec2 want, int* w, int* h) {
    auto* src = dynamic_cast<const PictureSource*>(&picture);
    if (!src) return nullptr;
    const Vec2 nat = src->size();
    int tw = int(nat.x), th = int(nat.y);
    if (src->isVector()) {
        // Rasterise at the drawn size, keeping the picture's aspect; the long side is rounded
        // up so small changes of size share a raster.
        const float scale = std::max(std::fabs(want.x) / nat.x, std::fabs(want.y) / nat.y);
        const bool wide = nat.x >= nat.y;
        const float longSide = (wide ? nat.x : nat.y) * scale;
        const int lp = RoundUpRasterSize(int(std::ceil(longSide - 0.01f)));
        const float k = float(lp) / (wide ? nat.x : nat.y);
        tw = wide ? lp : std::max(1, int(std::lround(nat.x * k)));
        th = wide ? std::max(1, int(std::lround(nat.y * k))) : lp;
    }
    *w = tw;
    *h = th;
    if (SDL_Texture* t = src->slots().Find(token_, tw, th, frame_)) return t;
    SDL_Surface* s = src->Rasterise(tw, th);
    if (s) s = BleedEdges(s);
    if (!s) {
        Log::Warn("picture {} could not be rasterised at {}x{}: {}", src->path(), tw, th, SDL_GetError());
        return nullptr;
    }
    SDL_Texture* t = Upload(renderer_, s);
    SDL_FreeSurface(s);
    if (t) src->slots().Add(token_, tw, th, t, frame_, RASTERS_PER_PICTURE);
    return t;
}

void SdlRenderer::Copy(SDL_Texture* tex, int tw, int th, const DrawParams& p) {
    Rect d = p.dst;
    bool fx = p.flipX, fy = p.flipY;
    Vec2 pivot = p.pivot;
    if (d.w < 0) d = {d.x + d.w, d.y, -d.w, d.h}, fx = !fx, pivot.x = 1 - pivot.x;
    if (d.h < 0) d = {d.x, d.y + d.h, d.w, -d.h}, fy = !fy, pivot.y = 1 - pivot.y;
    if (d.w <= 0 || d.h <= 0 || p.tint.a <= 0 || OffClip(d, p.angle)) return;

    SDL_Rect src{0, 0, tw, th};
    if (p.srcUV) {
        const Rect& uv = *p.srcUV;
        src = {int(std::lround(uv.x * tw)), int(std::lround(uv.y * th)), int(std::lround(uv.w * tw)),
               int(std::lround(uv.h * th))};
        if (src.w <= 0 || src.h <= 0) return;
    }
    SDL_SetTextureColorMod(tex, Byte(p.tint.r), Byte(p.tint.g), Byte(p.tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(p.tint.a));
    const SDL_FRect dst{d.x, d.y, d.w, d.h};
    const SDL_FPoint centre{pivot.x * d.w, pivot.y * d.h};
    const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    if (p.angle == 0 && flip == 0)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, p.angle, &centre, SDL_RendererFlip(flip));
}

void SdlRenderer::DrawPicture(const Picture& picture, const DrawParams& p) {
    Vec2 want{std::fabs(p.dst.w), std::fabs(p.dst.h)};
    if (p.rasterSize) {
        want = *p.rasterSize;
    } else if (p.srcUV && p.srcUV->w > 0 && p.srcUV->h > 0) {
        want = {want.x / p.srcUV->w, want.y / p.srcUV->h};
    }
    if (want.x < 0.5f && want.y < 0.5f) return;
    if (!p.rasterSize && OffClip(p.dst, p.angle)) return;  // no raster for what cannot show
    int tw = 0, th = 0;
    if (SDL_Texture* t = TextureFor(picture, want, &tw, &th)) Copy(t, tw, th, p);
}

void SdlRenderer::DrawTexture(const Texture& texture, const DrawParams& p) {
    auto* t = dynamic_cast<const SdlTexture*>(&texture);
    if (!t) return;
    if (SDL_Texture* tex = t->For(*this)) Copy(tex, t->width(), t->height(), p);
}

void SdlRenderer::FillRect(const Rect& r, Color c) {
    if (c.a <= 0) return;
    // Opaque fills need no blending, which the software renderer does pixel by pixel.
    const Uint8 a = Byte(c.a);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), a);
    const SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &f);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawLine(Vec2 a, Vec2 b, float width, Color c) {
    const Vec2 d = b - a;
    const float len = d.Length();
    if (len <= 0 || width <= 0 || c.a <= 0) return;
    const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    const SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    const SDL_Vertex v[4] = {
        {{a.x + n.x, a.y + n.y}, col, {0, 0}},
        {{b.x + n.x, b.y + n.y}, col, {0, 0}},
        {{b.x - n.x, b.y - n.y}, col, {0, 0}},
        {{a.x - n.x, a.y - n.y}, col, {0, 0}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) {
        Log::Warn("texture could not be made: {}", SDL_GetError());
        return nullptr;
    }
    return std::make_shared<SdlTexture>(copy);
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    const int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
    const int x1 = int(std::ceil(c.x + c.w)), y1 = int(std::ceil(c.y + c.h));
    // An empty clip must clip everything; SDL reads a zero-size rectangle as "no clip".
    SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    if (c.w <= 0 || c.h <= 0) r = {-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        const float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
        const float x1 = std::min(o.x + o.w, r.x + r.w), y1 = std::min(o.y + o.h, r.y + r.h);
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    ApplyClip();
}

}  // namespace host
