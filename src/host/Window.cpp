#include "host/Window.h"

#include <SDL.h>

#include <stdexcept>

#include "host/Engine.h"
#include "host/InputEvents.h"
#include "host/Log.h"
#include "host/SdlRenderer.h"

namespace host {

std::unique_ptr<Window> Window::Open(const EngineOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    std::unique_ptr<Window> w(new Window());
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string("SDL window could not open: ") + SDL_GetError());
    }
    w->renderer_ = SdlRenderer::ForWindow(w->window_, options.vsync);
    return w;
}

Window::~Window() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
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
        // The window system may have lost what was shown.
        if (ev.type == SDL_WINDOWEVENT && ev.window.event != SDL_WINDOWEVENT_MOVED) renderer_->Invalidate();
        TranslateEvent(ev, engine);
    }
}

bool Window::Present(Engine&) {
    // A frame that would draw exactly what the window shows is neither drawn nor presented.
    if (!renderer_->RenderFrame(true)) return false;
    renderer_->Present();
    return true;
}

}  // namespace host
