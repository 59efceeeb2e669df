#include "host/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "host/Assets.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "host/TextureSlots.h"

namespace host {
namespace {

class SvgPicture final : public PictureSource {
  public:
    SvgPicture(std::string path, std::string svg, Vec2 size)
        : path_(std::move(path)), svg_(std::move(svg)), size_(size) {}
    const std::string& path() const override { return path_; }
    Vec2 size() const override { return size_; }
    bool isVector() const override { return true; }
    SDL_Surface* Rasterise(int w, int h) const override {
        SDL_RWops* rw = SDL_RWFromConstMem(svg_.data(), int(svg_.size()));
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    }

  private:
    std::string path_, svg_;
    Vec2 size_;
};

class BitmapPicture final : public PictureSource {
  public:
    BitmapPicture(std::string path, SDL_Surface* s) : path_(std::move(path)), surface_(s) {}
    ~BitmapPicture() override { SDL_FreeSurface(surface_); }
    const std::string& path() const override { return path_; }
    Vec2 size() const override { return {float(surface_->w), float(surface_->h)}; }
    bool isVector() const override { return false; }
    SDL_Surface* Rasterise(int, int) const override { return SDL_DuplicateSurface(surface_); }

  private:
    std::string path_;
    SDL_Surface* surface_;
};

struct Cache {
    std::map<std::string, std::shared_ptr<PictureSource>, std::less<>> pictures;
    std::set<std::string, std::less<>> reported;
};

Cache& TheCache() {
    static auto* cache = [] {
        auto* c = new Cache();
        Services::OnReset([c] { *c = Cache(); });
        Resources::OnUnloadUnused([] { UnloadUnusedPictures(); });
        return c;
    }();
    return *cache;
}

void ReportOnce(std::string_view path, std::string_view why) {
    if (TheCache().reported.insert(std::string(path)).second) Log::Warn("picture {}: {}", path, why);
}

std::shared_ptr<PictureSource> ParseSvg(std::string name, std::string svg) {
    // SDL2_image 2.6 leaks its parse result when a document has no size, so text that cannot
    // be a sized SVG picture never reaches it.
    const bool sized = svg.find("viewBox") != std::string::npos || svg.find("width") != std::string::npos;
    if (svg.find("<svg") == std::string::npos || !sized) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    // The natural size is the view box: rasterise once without a size to read it.
    SDL_Surface* natural = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!natural) return nullptr;
    const Vec2 size{float(natural->w), float(natural->h)};
    SDL_FreeSurface(natural);
    if (size.x <= 0 || size.y <= 0) return nullptr;
    return std::make_shared<SvgPicture>(std::move(name), std::move(svg), size);
}

}  // namespace

PictureSource::PictureSource() : slots_(std::make_unique<TextureSlots>()) {}
PictureSource::~PictureSource() = default;

int RoundUpRasterSize(int px) {
    if (px <= 1) return 1;
    const int step = px <= 64 ? 8 : px <= 256 ? 16 : px <= 1024 ? 32 : 64;
    return std::min(4096, (px + step - 1) / step * step);
}

PicturePtr LoadPicture(std::string_view path) {
    Cache& cache = TheCache();
    if (auto it = cache.pictures.find(path); it != cache.pictures.end()) return it->second;
    if (cache.reported.contains(path)) return nullptr;

    auto file = Assets::Resolve(path, {".svg", ".png"});
    if (!file) {
        ReportOnce(path, "not found");
        return nullptr;
    }
    std::shared_ptr<PictureSource> picture;
    SDL_ClearError();
    if (file->ends_with(".svg")) {
        std::ifstream in(*file, std::ios::binary);
        std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in || in.eof()) picture = ParseSvg(std::string(path), std::move(svg));
    } else if (SDL_Surface* s = IMG_Load(file->c_str())) {
        picture = std::make_shared<BitmapPicture>(std::string(path), s);
    }
    if (!picture) {
        const std::string why = *IMG_GetError() ? IMG_GetError() : "not a sized SVG picture";
        ReportOnce(path, fmt::format("{} could not be read ({})", *file, why));
        return nullptr;
    }
    cache.pictures.emplace(std::string(path), picture);
    return picture;
}

PicturePtr MakeSvgPicture(std::string name, std::string_view svg) {
    return ParseSvg(std::move(name), std::string(svg));
}

void UnloadUnusedPictures() {
    std::erase_if(TheCache().pictures, [](const auto& kv) { return kv.second.use_count() == 1; });
}

size_t LoadedPictureCount() {
    return TheCache().pictures.size();
}

}  // namespace host
