#pragma once
// The desktop window: an SDL window with a renderer, feeding input and application events to
// the engine and presenting each frame.
#include <memory>

struct SDL_Window;
struct SDL_Renderer;

namespace host {

class Engine;
struct EngineOptions;

class Window {
public:
    static std::unique_ptr<Window> Open(const EngineOptions& options);
    ~Window();

    void PumpEvents(Engine& engine);
    void Present(Engine& engine);

    SDL_Window* sdlWindow() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int width() const;
    int height() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace host
