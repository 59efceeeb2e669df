/*
 * Times each engine step together with a software drawing of the same frame. Attach installs a
 * step observer that draws, measures and appends one value to each of three lists, and Json sorts
 * copies of them into percentiles.
 */
#include "sim/FrameProfile.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/Engine.h"
#include "host/SdlRenderer.h"

namespace brixel::sim {
namespace {

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double p) {
    // Five values at p = 50 give rank ceil(2.5) = 3, the third smallest. The clamp keeps p = 0 on
    // the first value.
    if (sorted.empty()) return 0;
    const size_t rank = size_t(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Takes a copy, so sorting leaves the recorded frame order alone. With no frames every figure is
// 0.
nlohmann::ordered_json Summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    nlohmann::ordered_json j;
    j["p50"] = round(Percentile(ms, 50));
    j["p90"] = round(Percentile(ms, 90));
    j["p99"] = round(Percentile(ms, 99));
    j["max"] = round(ms.empty() ? 0 : ms.back());
    return j;
}

}  // namespace

FrameProfile::FrameProfile(int width, int height) : each_(std::getenv("BRIXEL_PROFILE_EACH") != nullptr) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("no surface to profile into: ") + SDL_GetError());
    renderer_ = host::SdlRenderer::ForSurface(surface_);
}

// An engine attached earlier loses its observer first. The new one captures `this`, so it must not
// outlive the profile.
void FrameProfile::Attach(host::Engine& engine) {
    if (engine_) engine_->SetStepObserver({});
    engine_ = &engine;
    engine_->SetStepObserver([this](double stepSeconds) {
        const Uint64 start = SDL_GetPerformanceCounter();
        renderer_->RenderFrame();
        const double drawMs =
            double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
        step_.push_back(stepSeconds * 1000.0);
        draw_.push_back(drawMs);
        // Summed per frame, because percentiles of step and draw cannot be added afterwards.
        frame_.push_back(stepSeconds * 1000.0 + drawMs);
        // Every frame's figures on stderr, to find which moments of a sequence cost.
        if (each_)
            std::fprintf(stderr, "frame %zu step %.3f draw %.3f\n", frame_.size(), stepSeconds * 1000.0,
                         drawMs);
    });
}

// The engine must still be alive here. The renderer goes before the surface it draws into.
FrameProfile::~FrameProfile() {
    if (engine_) engine_->SetStepObserver({});
    renderer_.reset();
    SDL_FreeSurface(surface_);
}

std::string FrameProfile::Json() const {
    nlohmann::ordered_json j;
    j["frames"] = frame_.size();
    j["step"] = Summary(step_);
    j["draw"] = Summary(draw_);
    j["frame"] = Summary(frame_);
    return j.dump();
}

}  // namespace brixel::sim
