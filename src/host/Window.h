#pragma once
// The desktop window: an SDL window (portrait by default, resizable, high-DPI aware) with its
// renderer, feeding input and application events to the engine and presenting each frame.
#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace host {

class Engine;
class SdlRenderer;
struct EngineOptions;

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
    // Drawable size in pixels (larger than the window's size in points on high-DPI screens).
    int width() const;
    int height() const;

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace host
