#pragma once
// `brixel-sim --profile`: every frame the engine steps is also drawn with the software renderer
// into a surface of the chosen size, and the step, the drawing and their sum are timed. After
// the run, one JSON line gives the frame count and the P50/P90/P99/max of each in milliseconds.
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace host {
class Engine;
class SdlRenderer;
}  // namespace host

namespace brixel::sim {

class FrameProfile {
  public:
    // The renderer is made at once, so that a level loaded after it (as in the window, where it
    // is there from the start) sees a renderer draw; frames are timed from Attach.
    FrameProfile(int width, int height);
    FrameProfile(host::Engine& engine, int width, int height) : FrameProfile(width, height) {
        Attach(engine);
    }
    void Attach(host::Engine& engine);
    ~FrameProfile();
    FrameProfile(const FrameProfile&) = delete;
    FrameProfile& operator=(const FrameProfile&) = delete;

    std::string Json() const;

  private:
    host::Engine* engine_ = nullptr;
    bool each_ = false;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<host::SdlRenderer> renderer_;
    std::vector<double> step_, draw_, frame_;
};

}  // namespace brixel::sim
