#pragma once
// The desktop window: an SDL window (portrait by default, resizable, high-DPI aware) with its
// renderer, feeding input and application events to the engine and presenting each frame.
//
// Where the graphics are a real GPU, the window draws through SDL's accelerated renderer. Where
// the only GL is a software rasteriser (a machine without a GPU, a virtual display) or there is
// no accelerated renderer at all, the engine's software renderer draws into the window's own
// surface and only the boxes that changed are shown: a GL rasteriser on the CPU would draw and
// upload the whole screen every frame. BRIXEL_WINDOW_RENDERER=software|accelerated forces either.
//
// Finding out what the GL is takes a context of its own (a tenth of a second where GL is a CPU
// rasteriser: the driver loads). With a note file (EngineOptions::glNote) the answer of the last
// start on the same display is taken instead, and RecheckGl probes again when a still moment
// allows, for the next start.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace host {

class Engine;
struct EngineOptions;

enum class WindowDrawing { Accelerated, Surface };

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);
// Whether the device folder (/dev) holds a GPU's device (Linux; elsewhere: true, not known).
bool HasGpuDevice(const std::filesystem::path& devices);
// What FindGlRenderer answers, without a probe, on a machine without a GPU device.
inline constexpr std::string_view NO_GPU_DEVICE = "no gpu device: a cpu rasteriser";
// The GL_RENDERER of a probe context, none where GL does not start; NO_GPU_DEVICE without a GPU
// device. Main thread.
std::optional<std::string> FindGlRenderer();
// How the window draws: `forced` is BRIXEL_WINDOW_RENDERER (null or unknown: detect);
// `glRenderer` the GL_RENDERER string of a probe context (none: GL could not start).
// Without GL the accelerated path is still tried by the caller, which falls back to the surface.
WindowDrawing ChooseWindowDrawing(const char* forced, const std::optional<std::string>& glRenderer);
// The boxes of a surface of `width` x `height` to show after a frame: everything when the frame
// was drawn in full or the window must show all again (`showAll`), the changed boxes cut to the
// surface otherwise, nothing when nothing was drawn.
std::vector<SdlRenderer::PixelRect> RectsToShow(bool drew, const SdlRenderer::Changed& changed, bool showAll,
                                                int width, int height);

// The GL note: the display it was found on (`key`) and the probe's answer (none: GL did not
// start). Read back only for the same key; anything else reads as no note.
std::string FormatGlNote(std::string_view key, const std::optional<std::string>& glRenderer);
std::optional<std::optional<std::string>> ParseGlNote(std::string_view text, std::string_view key);
// What the probe's answer depends on: the video driver, the display and the environment
// variables that choose a GL driver.
std::string GlNoteKey();

class Window {
  public:
    static std::unique_ptr<Window> Open(const EngineOptions& options);
    ~Window();

    void PumpEvents(Engine& engine);
    // Draws the frame and presents it; false when it was the frame already shown, left alone.
    bool Present(Engine& engine);

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const;
    SdlRenderer& renderer() const { return *renderer_; }
    WindowDrawing drawing() const { return drawing_; }
    // What the last Present showed of the window's surface (surface drawing only).
    const std::vector<SdlRenderer::PixelRect>& lastShown() const { return shown_; }
    // Probes GL again when this start took the note's answer, and keeps a changed answer for the
    // next start (this run draws on as it began); true when it probed. Main thread; the probe
    // takes up to a tenth of a second, so it belongs where the screen stands still.
    bool RecheckGl();
    // Drawable size in pixels (larger than the window's size in points on high-DPI screens).
    int width() const;
    int height() const;

  private:
    Window() = default;
    // Draws into the window's surface as it is now (a new one after a resize).
    void TargetSurface();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    WindowDrawing drawing_ = WindowDrawing::Accelerated;
    bool showAll_ = true;          // the window must be shown in full (first frame, exposed, new surface)
    bool resized_ = false;         // the window's surface is stale: make it again before drawing
    uint64_t presentedFrame_ = 0;  // the renderer's frame count after the last Present
    std::vector<SdlRenderer::PixelRect> shown_;
    std::string glNote_;                                 // where the probe's answer is kept; empty: nowhere
    std::optional<std::optional<std::string>> glNoted_;  // the note's answer, until rechecked
};

}  // namespace host
