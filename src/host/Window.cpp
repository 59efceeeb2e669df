#include "host/Window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "host/Engine.h"
#include "host/Files.h"
#include "host/InputEvents.h"
#include "host/Log.h"

namespace host {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The GL renderer's name, from a context on a hidden window of its own (the game's window keeps
// its flags); none where GL does not start (SDL's dummy driver, no GL library).
std::optional<std::string> ProbeGlRenderer() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return std::nullopt;
    std::optional<std::string> name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char*(SDLCALL*)(unsigned);
        constexpr unsigned RENDERER_NAME = 0x1F01;  // GL_RENDERER
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const unsigned char* s = get ? get(RENDERER_NAME) : nullptr)
            name = reinterpret_cast<const char*>(s);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

constexpr std::string_view NOTE_KEY = "key ";
constexpr std::string_view NOTE_GL = "gl ";
constexpr std::string_view NOTE_NO_GL = "none";
constexpr uintmax_t MAX_NOTE_BYTES = 4096;

// One line of the note: a value that holds a line break is kept on its line.
std::string OneLine(std::string_view s) {
    std::string out(s);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return out;
}

void KeepGlNote(const std::string& path, const std::optional<std::string>& gl) {
    if (path.empty()) return;
    // Lost to a power cut, it only costs the next start its probe.
    if (!Files::WriteFileAtomic(path, FormatGlNote(GlNoteKey(), gl), Files::Durability::UntilPowerLoss))
        Log::Warn("the GL note {} could not be written", path);
}

}  // namespace

std::string FormatGlNote(std::string_view key, const std::optional<std::string>& glRenderer) {
    std::string text(NOTE_KEY);
    text += OneLine(key);
    text += '\n';
    text += glRenderer && !glRenderer->empty() ? std::string(NOTE_GL) + OneLine(*glRenderer) : NOTE_NO_GL;
    text += '\n';
    return text;
}

std::optional<std::optional<std::string>> ParseGlNote(std::string_view text, std::string_view key) {
    const size_t first = text.find('\n');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = text.find('\n', first + 1);
    if (second == std::string_view::npos || second + 1 != text.size()) return std::nullopt;
    const std::string_view keyLine = text.substr(0, first);
    const std::string_view glLine = text.substr(first + 1, second - first - 1);
    if (keyLine != std::string(NOTE_KEY) + OneLine(key)) return std::nullopt;
    if (glLine == NOTE_NO_GL) return std::optional<std::string>();
    if (!glLine.starts_with(NOTE_GL) || glLine.size() == NOTE_GL.size()) return std::nullopt;
    return std::optional<std::string>(std::string(glLine.substr(NOTE_GL.size())));
}

std::string GlNoteKey() {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string key = std::string("driver=") + (driver ? driver : "");
    // The display, and what makes the GL loader pick another driver for it.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
                             "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME", "DRI_PRIME"}) {
        const char* value = SDL_getenv(name);
        key += ' ';
        key += name;
        key += '=';
        key += value ? value : "";
    }
    return OneLine(key);
}

bool HasGpuDevice(const std::filesystem::path& devices) {
#ifdef __linux__
    // A GPU driver draws through a DRM node (/dev/dri/card*, renderD*) or NVIDIA's own devices.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return std::filesystem::exists(devices / "nvidiactl", ec);
#else
    (void)devices;
    return true;  // not known without asking GL
#endif
}

std::optional<std::string> FindGlRenderer() {
    // Without a GPU there is only a CPU rasteriser to find, and loading it to ask would take a
    // tenth of a second.
    if (!HasGpuDevice("/dev")) return std::string(NO_GPU_DEVICE);
    return ProbeGlRenderer();
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's CPU rasterisers, Windows' built-in GL and Google's CPU implementation.
    static constexpr std::array<std::string_view, 7> SOFTWARE = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic", "swiftshader", NO_GPU_DEVICE};
    const std::string name = Lower(glRenderer);
    return std::any_of(SOFTWARE.begin(), SOFTWARE.end(),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

WindowDrawing ChooseWindowDrawing(const char* forced, const std::optional<std::string>& glRenderer) {
    const std::string force = forced ? Lower(forced) : std::string();
    if (force == "software") return WindowDrawing::Surface;
    if (force == "accelerated") return WindowDrawing::Accelerated;
    if (glRenderer && IsSoftwareRasteriser(*glRenderer)) return WindowDrawing::Surface;
    return WindowDrawing::Accelerated;
}

std::vector<SdlRenderer::PixelRect> RectsToShow(bool drew, const SdlRenderer::Changed& changed, bool showAll,
                                                int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (showAll || (drew && changed.whole)) return {{0, 0, width, height}};
    std::vector<SdlRenderer::PixelRect> out;
    if (!drew) return out;
    for (const SdlRenderer::PixelRect& b : changed.boxes) {
        const int x0 = std::max(0, b.x), y0 = std::max(0, b.y);
        const int x1 = std::min(width, b.x + b.w), y1 = std::min(height, b.y + b.h);
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return out;
}

std::unique_ptr<Window> Window::Open(const EngineOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    Log::Mark("video up");
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string("SDL window could not open: ") + SDL_GetError());
    }
    Log::Mark("window made");
    const char* forced = SDL_getenv("BRIXEL_WINDOW_RENDERER");
    std::optional<std::string> gl;
    if (!forced || !*forced) {
        w->glNote_ = options.glNote;
        if (!w->glNote_.empty())
            if (auto text = Files::ReadText(w->glNote_, MAX_NOTE_BYTES))
                w->glNoted_ = ParseGlNote(*text, GlNoteKey());
        if (w->glNoted_) {
            gl = *w->glNoted_;
            Log::Info("GL renderer: {} (as the last start found it)", gl ? *gl : std::string("none"));
        } else {
            gl = FindGlRenderer();
            Log::Info("GL renderer: {}", gl ? *gl : std::string("none"));
            KeepGlNote(w->glNote_, gl);
        }
    }
    Log::Mark("GL known");
    w->drawing_ = ChooseWindowDrawing(forced, gl);
    if (w->drawing_ == WindowDrawing::Accelerated) {
        // Detected, with no accelerated renderer to be had: into the surface, rather than SDL's
        // software renderer, which shows the whole window every frame.
        const bool detected = !(forced && *forced);
        try {
            w->renderer_ = SdlRenderer::ForWindow(w->window_, options.vsync, !detected);
        } catch (const std::exception& ex) {
            Log::Warn("{}; drawing into the window's surface", ex.what());
        }
        if (!w->renderer_ || (detected && w->renderer_->software())) {
            w->renderer_.reset();
            w->drawing_ = WindowDrawing::Surface;
        }
    }
    if (w->drawing_ == WindowDrawing::Surface) {
        // The window's surface in memory, shown by the window system: SDL would otherwise keep it
        // in a GL texture and draw that whole, on the same CPU rasteriser this path avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        try {
            w->TargetSurface();
            Log::Info("renderer: software, into the window's surface");
        } catch (const std::exception& ex) {
            Log::Warn("{}; using SDL's renderer", ex.what());
            w->drawing_ = WindowDrawing::Accelerated;
            w->renderer_ = SdlRenderer::ForWindow(w->window_, options.vsync);
        }
    }
    Log::Mark("renderer made");
    return w;
}

Window::~Window() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::RecheckGl() {
    if (!glNoted_) return false;
    const std::optional<std::string> noted = *glNoted_;
    glNoted_.reset();
    const std::optional<std::string> gl = FindGlRenderer();
    Log::Mark("GL looked at again");
    if (gl != noted) {
        Log::Info("GL renderer: {} now (the last start found {}); the next start draws for it",
                  gl ? *gl : std::string("none"), noted ? *noted : std::string("none"));
        KeepGlNote(glNote_, gl);
    }
    return true;
}

void Window::TargetSurface() {
    // The renderer goes before SDL frees the surface it draws into, which the next
    // SDL_GetWindowSurface after a resize does.
    renderer_.reset();
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) throw std::runtime_error(std::string("the window's surface is missing: ") + SDL_GetError());
    renderer_ = SdlRenderer::ForSurface(s);
    presentedFrame_ = renderer_->frame();
    showAll_ = true;
    resized_ = false;
}

SDL_Renderer* Window::sdlRenderer() const {
    return renderer_->sdl();
}

int Window::width() const {
    return int(renderer_->OutputSize().x);
}
int Window::height() const {
    return int(renderer_->OutputSize().y);
}

void Window::PumpEvents(Engine& engine) {
    // Translation (mouse points to output pixels, touch, back key, focus) lives in InputEvents.
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // Another window's events (the GL probe's hidden one) are not this window's focus or size.
        if (ev.type == SDL_WINDOWEVENT && ev.window.windowID != SDL_GetWindowID(window_)) continue;
        if (ev.type == SDL_WINDOWEVENT && ev.window.event != SDL_WINDOWEVENT_MOVED) {
            if (drawing_ == WindowDrawing::Accelerated) {
                // The window system may have lost what was shown.
                renderer_->Invalidate();
            } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                       ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                resized_ = true;
            } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                       ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                // The surface still holds the frame; the window only needs it shown again.
                showAll_ = true;
            }
        }
        TranslateEvent(ev, engine);
    }
    // At once, so that the frame's layout already reads the new size.
    if (resized_) {
        try {
            TargetSurface();
        } catch (const std::exception& ex) {
            // Tried again with the next resize; meanwhile frames are drawn into a surface of
            // their own and not shown.
            Log::Warn("{}", ex.what());
            resized_ = false;
            int w = 0, h = 0;
            SDL_GetWindowSizeInPixels(window_, &w, &h);
            renderer_ = SdlRenderer::Offscreen(std::max(1, w), std::max(1, h));
        }
    }
}

bool Window::Present(Engine&) {
    if (drawing_ == WindowDrawing::Accelerated) {
        // A frame that would draw exactly what the window shows is neither drawn nor presented.
        if (!renderer_->RenderFrame(true)) return false;
        renderer_->Present();
        return true;
    }
    shown_.clear();
    if (renderer_->surface()) return renderer_->RenderFrame(true);  // no window surface to show into
    // A frame drawn in between (a screenshot) is in the surface but not in the window.
    if (renderer_->frame() != presentedFrame_) showAll_ = true;
    const bool drew = renderer_->RenderFrame(true);
    presentedFrame_ = renderer_->frame();
    const SDL_Surface* s = renderer_->target();
    shown_ = RectsToShow(drew, renderer_->lastChanged(), showAll_, s->w, s->h);
    showAll_ = false;
    if (shown_.empty()) return drew;
    std::vector<SDL_Rect> rects;
    rects.reserve(shown_.size());
    for (const SdlRenderer::PixelRect& r : shown_) rects.push_back({r.x, r.y, r.w, r.h});
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) != 0) {
        Log::Warn("showing the frame failed: {}", SDL_GetError());
        showAll_ = true;
    }
    return true;
}

}  // namespace host
