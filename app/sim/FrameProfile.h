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
    FrameProfile(host::Engine& engine, int width, int height);
    ~FrameProfile();
    FrameProfile(const FrameProfile&) = delete;
    FrameProfile& operator=(const FrameProfile&) = delete;

    std::string Json() const;

  private:
    host::Engine& engine_;
    bool each_ = false;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<host::SdlRenderer> renderer_;
    std::vector<double> step_, draw_, frame_;
};

}  // namespace brixel::sim
