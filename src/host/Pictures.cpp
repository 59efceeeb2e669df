#include "host/Pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "host/Assets.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/Services.h"
#include "host/TextureSlots.h"

namespace host {
namespace {

// The root element of an SVG text: where it starts, where its tag closes ('/' or '>') and its
// attributes (name, whole `name="value"` text).
struct SvgRoot {
    size_t open = 0, close = 0;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    std::optional<std::string_view> Find(std::string_view name) const {
        for (const auto& [n, whole] : attributes)
            if (n == name) {
                const size_t q = whole.find_first_of("\"'");
                return whole.substr(q + 1, whole.size() - q - 2);
            }
        return std::nullopt;
    }
};

std::optional<SvgRoot> ReadRoot(std::string_view svg) {
    SvgRoot root;
    root.open = svg.find("<svg");
    if (root.open == std::string_view::npos) return std::nullopt;
    size_t i = root.open + 4;
    for (;;) {
        const size_t at = svg.find_first_not_of(" \t\r\n", i);
        if (at == std::string_view::npos) return std::nullopt;
        if (svg[at] == '>' || svg[at] == '/') {
            root.close = at;
            return root;
        }
        const size_t eq = svg.find('=', at);
        const size_t quote = eq == std::string_view::npos ? eq : svg.find_first_of("\"'", eq);
        const size_t end = quote == std::string_view::npos ? quote : svg.find(svg[quote], quote + 1);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view name = svg.substr(at, eq - at);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
        root.attributes.emplace_back(name, svg.substr(at, end + 1 - at));
        i = end + 1;
    }
}

// A length in pixels ("24", "24px"); anything in other units is left to the rasteriser.
std::optional<float> Pixels(std::string_view v) {
    std::string text(v);
    char* end = nullptr;
    const float f = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !(f > 0)) return std::nullopt;
    const std::string_view unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return f;
}

// The natural size as the rasteriser gives it (the width and height, else the view box), read
// from the root without drawing the picture; null when the root says it in a way not read here.
}  // namespace

std::optional<Vec2> SvgSizeFromRoot(std::string_view svg) {
    const auto root = ReadRoot(svg);
    if (!root) return std::nullopt;
    const auto width = root->Find("width"), height = root->Find("height");
    if (width || height) {
        const auto w = width ? Pixels(*width) : std::nullopt, h = height ? Pixels(*height) : std::nullopt;
        if (!w || !h) return std::nullopt;
        return Vec2{std::floor(*w), std::floor(*h)};
    }
    const auto box = root->Find("viewBox");
    if (!box) return std::nullopt;
    float v[4];
    std::string text(*box);
    for (char& c : text)
        if (c == ',') c = ' ';
    const char* p = text.c_str();
    for (float& f : v) {
        char* end = nullptr;
        f = std::strtof(p, &end);
        if (end == p) return std::nullopt;
        p = end;
    }
    if (!(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return Vec2{std::floor(v[2]), std::floor(v[3])};
}

namespace {

// The root element's attributes that set the document's size; they are replaced to rasterise a
// picture stretched.
bool IsSizeAttribute(std::string_view name) {
    return name == "width" || name == "height" || name == "preserveAspectRatio";
}

class SvgPicture;
SDL_Surface* TakePrepared(const SvgPicture* picture, int w, int h);
void Note(const std::string& path, int w, int h);

class SvgPicture final : public PictureSource {
  public:
    SvgPicture(std::string path, std::string svg, Vec2 size)
        : path_(std::move(path)), svg_(std::move(svg)), size_(size) {}
    const std::string& path() const override { return path_; }
    Vec2 size() const override { return size_; }
    bool isVector() const override { return true; }
    SDL_Surface* Rasterise(int w, int h) const override {
        Note(path_, w, h);
        if (SDL_Surface* ready = TakePrepared(this, w, h)) return ready;
        return RasteriseNow(w, h);
    }
    // Reads only what construction set: the worker thread calls it too.
    SDL_Surface* RasteriseNow(int w, int h) const {
        // The rasteriser keeps the aspect ratio; a picture drawn stretched (a beam, a bar) is
        // rasterised in its drawn shape from a copy whose root says so.
        const float scaleX = float(w) / size_.x, scaleY = float(h) / size_.y;
        const bool stretched = std::fabs(scaleX - scaleY) > 0.02f * std::max(scaleX, scaleY);
        const std::string stretchedSvg = stretched ? Stretched(w, h) : std::string();
        const std::string& text = stretched && !stretchedSvg.empty() ? stretchedSvg : svg_;
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
        if (!rw) return nullptr;
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    }

  private:
    std::string Stretched(int w, int h) const {
        const auto root = ReadRoot(svg_);
        if (!root) return {};
        // The root's attributes except its size, then a view box over the whole raster.
        std::string out = svg_.substr(0, root->open) + "<svg";
        for (const auto& [name, attribute] : root->attributes)
            if (!IsSizeAttribute(name)) out += " " + std::string(attribute);
        if (!root->Find("viewBox")) out += fmt::format(" viewBox=\"0 0 {} {}\"", size_.x, size_.y);
        out += fmt::format(" width=\"{}\" height=\"{}\" preserveAspectRatio=\"none\"", w, h);
        out += svg_.substr(root->close);
        return out;
    }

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

// Rasters asked for ahead, made by one worker thread in the order asked. An item the main
// thread wants before the worker has begun it is made there instead (and skipped by the
// worker); only the one the worker is on is waited for.
struct Prepared {
    struct Item {
        std::shared_ptr<const SvgPicture> picture;
        int w = 0, h = 0;
        const void* owner = nullptr;
        SDL_Surface* surface = nullptr;
        bool started = false, done = false, taken = false;
        bool dropped = false;  // taken by DropRastersAheadOf: freed there, or by the next drop once made
    };
    std::mutex m;
    std::condition_variable cv;
    std::deque<Item> items;  // a deque: the worker's reference stays good while asks are added
    uint64_t bytes = 0;
    bool stop = false, running = false;
    std::thread worker;
    // Under the same lock: the renderer rasterises on threads of its own too.
    bool noting = false;
    std::vector<NotedRaster> noted;
};

// Worker threads reach this first as often as not (a raster started while the first frame is
// recorded notes itself here), so making it registers nothing: the reset list belongs to the
// main thread, which registers with every cache it makes.
Prepared& Prep() {
    static auto* prepared = new Prepared();
    return *prepared;
}

// The entries the main thread calls: only they put anything here, so only they need the reset.
Prepared& PrepOnMain() {
    static const bool hooked = [] {
        Services::OnReset([] {
            DropRastersAhead();
            NoteRasters(false);
        });
        return true;
    }();
    (void)hooked;
    return Prep();
}

void Work(Prepared& p) {
    std::unique_lock lock(p.m);
    for (size_t i = 0; !p.stop && i < p.items.size(); ++i) {
        Prepared::Item& item = p.items[i];
        if (item.started || item.taken) continue;
        item.started = true;
        const auto picture = item.picture;
        const int w = item.w, h = item.h;
        lock.unlock();
        SDL_Surface* surface = picture->RasteriseNow(w, h);
        lock.lock();
        item.surface = surface;  // a dropped item's is freed on the main thread, as every raster is
        item.done = true;
        p.cv.notify_all();
    }
    p.running = false;
    p.cv.notify_all();
}

SDL_Surface* TakePrepared(const SvgPicture* picture, int w, int h) {
    Prepared& p = Prep();
    std::unique_lock lock(p.m);
    for (Prepared::Item& item : p.items) {
        if (item.taken || item.picture.get() != picture || item.w != w || item.h != h) continue;
        item.taken = true;
        if (item.started) p.cv.wait(lock, [&] { return item.done; });
        SDL_Surface* surface = item.surface;
        item.surface = nullptr;
        p.bytes -= uint64_t(w) * uint64_t(h) * 4;
        return surface;  // null: not begun (made by the caller now) or failed (tried again)
    }
    return nullptr;
}

void Note(const std::string& path, int w, int h) {
    Prepared& p = Prep();
    std::lock_guard lock(p.m);
    if (!p.noting) return;
    for (const NotedRaster& n : p.noted)
        if (n.w == w && n.h == h && n.path == path) return;
    p.noted.push_back({path, w, h});
}

struct Cache {
    std::map<std::string, std::shared_ptr<PictureSource>, std::less<>> pictures;
    std::set<std::string, std::less<>> reported;
};

// Pictures by file (with its size and time), kept when the game's services are reset so that a
// new run in the same process (the simulator's next play) does not read and parse them again.
std::map<std::string, std::shared_ptr<PictureSource>>& KeptByFile() {
    static auto* kept = new std::map<std::string, std::shared_ptr<PictureSource>>();
    return *kept;
}

std::string FileKey(const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    return fmt::format("{}|{}|{}", file, size, time.time_since_epoch().count());
}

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
    // The natural size from the root when it says it plainly; the document is still read, at
    // a few pixels, so that one the rasteriser cannot read is refused here as before.
    const std::optional<Vec2> fromRoot = SvgSizeFromRoot(svg);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* natural = fromRoot ? IMG_LoadSizedSVG_RW(rw, 4, 4) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!natural) return nullptr;
    const Vec2 size = fromRoot ? *fromRoot : Vec2{float(natural->w), float(natural->h)};
    SDL_FreeSurface(natural);
    if (size.x <= 0 || size.y <= 0) return nullptr;
    return std::make_shared<SvgPicture>(std::move(name), std::move(svg), size);
}

}  // namespace

PictureSource::PictureSource() : slots_(std::make_unique<TextureSlots>()) {}
PictureSource::~PictureSource() = default;

std::optional<uint32_t> PictureSource::UniformPixel() const {
    if (uniform_) return *uniform_;
    uniform_.emplace();
    // Only small pictures are looked at: a big one is rarely one colour and costly to check.
    const Vec2 nat = size();
    if (nat.x < 1 || nat.y < 1 || nat.x * nat.y > 64 * 64) return std::nullopt;
    SDL_Surface* s = Rasterise(int(nat.x), int(nat.y));
    SDL_Surface* argb = s && s->format->format != SDL_PIXELFORMAT_ARGB8888
                            ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                            : s;
    if (argb && SDL_LockSurface(argb) == 0) {
        const auto* first = static_cast<const uint32_t*>(argb->pixels);
        bool same = true;
        for (int y = 0; y < argb->h && same; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                ptrdiff_t(y) * argb->pitch);
            same = std::all_of(row, row + argb->w, [&](uint32_t p) { return p == *first; });
        }
        if (same) *uniform_ = *first;
        SDL_UnlockSurface(argb);
    }
    if (argb && argb != s) SDL_FreeSurface(argb);
    if (s) SDL_FreeSurface(s);
    return *uniform_;
}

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
    const std::string key = FileKey(*file);
    if (auto it = KeptByFile().find(key); !key.empty() && it != KeptByFile().end()) {
        cache.pictures.emplace(std::string(path), it->second);
        return it->second;
    }
    std::shared_ptr<PictureSource> picture;
    SDL_ClearError();
    if (file->ends_with(".svg")) {
        if (auto svg = Files::ReadText(*file)) picture = ParseSvg(std::string(path), std::move(*svg));
    } else if (SDL_Surface* s = IMG_Load(file->c_str())) {
        picture = std::make_shared<BitmapPicture>(std::string(path), s);
    }
    if (!picture) {
        const std::string why = *IMG_GetError() ? IMG_GetError() : "not a sized SVG picture";
        ReportOnce(path, fmt::format("{} could not be read ({})", *file, why));
        return nullptr;
    }
    cache.pictures.emplace(std::string(path), picture);
    if (!key.empty()) KeptByFile()[key] = picture;
    return picture;
}

PicturePtr MakeSvgPicture(std::string name, std::string_view svg) {
    return ParseSvg(std::move(name), std::string(svg));
}

void UnloadUnusedPictures() {
    // Held by the caches alone: by path, and by file once it was loaded from one.
    auto& kept = KeptByFile();
    std::erase_if(TheCache().pictures, [&](const auto& kv) {
        long cacheRefs = 1;
        for (const auto& [file, p] : kept)
            if (p == kv.second) cacheRefs = 2;
        return kv.second.use_count() <= cacheRefs;
    });
    std::erase_if(kept, [](const auto& kv) { return kv.second.use_count() == 1; });
}

size_t LoadedPictureCount() {
    return TheCache().pictures.size();
}

}  // namespace host

namespace host {

void HoldRasterFormats() {
    // The rasteriser's (bytes red, green, blue, alpha) and the engine's.
    static const bool held = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888) != nullptr &&
                             SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888) != nullptr;
    (void)held;
}

void RasteriseAhead(std::vector<RasterAsk> asks) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A build without threads makes every picture where it is drawn, as if nothing was asked.
    (void)asks;
    return;
#endif
    HoldRasterFormats();
    Prepared& p = PrepOnMain();
    std::unique_lock lock(p.m);
    bool added = false;
    for (RasterAsk& ask : asks) {
        auto svg = std::dynamic_pointer_cast<const SvgPicture>(ask.picture);
        if (!svg || ask.w < 1 || ask.h < 1 || ask.w > 4096 || ask.h > 4096) continue;
        const uint64_t bytes = uint64_t(ask.w) * uint64_t(ask.h) * 4;
        if (p.bytes + bytes > AHEAD_MAX_BYTES) continue;
        bool known = false;
        for (const Prepared::Item& item : p.items)
            known = known || (!item.taken && item.picture == svg && item.w == ask.w && item.h == ask.h);
        if (known) continue;
        p.items.push_back({std::move(svg), ask.w, ask.h, ask.owner});
        p.bytes += bytes;
        added = true;
    }
    if (!added || p.running) return;
    lock.unlock();
    if (p.worker.joinable()) p.worker.join();  // finished: `running` is off
    lock.lock();
    p.stop = false;
    p.running = true;
    try {
        p.worker = std::thread([&p] { Work(p); });
    } catch (const std::system_error& e) {
        // No thread to be had: the asks are dropped and the pictures made where they are drawn.
        Log::Warn("rasterising ahead: no worker thread ({}); pictures are made as they are drawn", e.what());
        p.running = false;
        p.items.clear();
        p.bytes = 0;
    }
}

void DropRastersAhead() {
    Prepared& p = PrepOnMain();
    {
        std::lock_guard lock(p.m);
        p.stop = true;
    }
    if (p.worker.joinable()) p.worker.join();
    std::lock_guard lock(p.m);
    for (Prepared::Item& item : p.items) SDL_FreeSurface(item.surface);
    p.items.clear();
    p.bytes = 0;
    p.stop = false;
    p.running = false;
}

void DropRastersAheadOf(const void* owner) {
    Prepared& p = PrepOnMain();
    std::lock_guard lock(p.m);
    for (Prepared::Item& item : p.items) {
        // One dropped while the worker was on it: its raster came in after.
        if (item.dropped && item.done) {
            SDL_FreeSurface(item.surface);
            item.surface = nullptr;
        }
        if (item.taken || item.owner != owner) continue;
        item.taken = item.dropped = true;
        SDL_FreeSurface(item.surface);  // null unless done
        item.surface = nullptr;
        p.bytes -= uint64_t(item.w) * uint64_t(item.h) * 4;
    }
    // With the worker idle nothing refers to the items: the list does not grow level by level.
    if (!p.running)
        std::erase_if(p.items, [](const Prepared::Item& item) { return item.taken && !item.surface; });
}

bool HasRasterAhead(const Picture& picture, int w, int h) {
    Prepared& p = PrepOnMain();
    std::lock_guard lock(p.m);
    return std::any_of(p.items.begin(), p.items.end(), [&](const Prepared::Item& item) {
        return !item.taken && item.picture.get() == &picture && item.w == w && item.h == h;
    });
}

size_t RastersAheadCount(bool finishedOnly) {
    Prepared& p = PrepOnMain();
    std::lock_guard lock(p.m);
    size_t n = 0;
    for (const Prepared::Item& item : p.items) n += !item.taken && (item.done || !finishedOnly) ? 1 : 0;
    return n;
}

void NoteRasters(bool on) {
    Prepared& p = PrepOnMain();
    std::lock_guard lock(p.m);
    p.noting = on;
    if (on) p.noted.clear();
}

std::vector<NotedRaster> NotedRasters() {
    Prepared& p = PrepOnMain();
    std::lock_guard lock(p.m);
    return p.noted;
}

}  // namespace host
