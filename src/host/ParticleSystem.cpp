/*
 * Simulates small particles on the CPU and draws them as tinted pictures. Play restarts the
 * emission clock and emits a burst; each frame Update has Simulate move and age the live
 * particles, remove the expired ones and emit at the steady rate. Draw then derives size and alpha
 * from a particle's age. Particles keep world positions, so moving the object changes only where
 * later ones are born.
 */
#include "host/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Pictures.h"
#include "host/Services.h"
#include "host/Time.h"

namespace host {

// The reset callback is registered once, on the first call; it empties the slot, and the next call
// builds the picture again.
PicturePtr SoftDotPicture() {
    static auto* dot = [] {
        auto* p = new PicturePtr();
        Services::OnReset([p] { p->reset(); });
        return p;
    }();
    if (!*dot)
        *dot = MakeSvgPicture("SoftDot", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<defs><radialGradient id="g" cx="32" cy="32" r="32" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#fff" stop-opacity="1"/><stop offset="0.45" stop-color="#fff" stop-opacity="0.8"/>
<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
<circle cx="32" cy="32" r="32" fill="url(#g)"/></svg>)svg");
    return *dot;
}

ParticleSystem::ParticleSystem() {
    sortingLayerName = "Game";
}

float ParticleSystem::Random(float lo, float hi) {
    // An empty or reversed range gives lo, which also keeps the distribution's requirement that lo
    // is not above hi.
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void ParticleSystem::Play() {
    emitting_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    // The burst joins particles still alive from an earlier Play; only Clear removes those.
    Emit(burstCount);
    // A plain burst has nothing more to emit; its particles keep it alive.
    if (emissionRate <= 0 && !loop) emitting_ = false;
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().position();
    // Particles past the cap are dropped, not postponed: with 990 alive and a cap of 1000,
    // Emit(20) adds 10.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        const float angle = (direction + Random(-spreadAngle / 2, spreadAngle / 2)) * DEG_TO_RAD;
        const float speed = Random(startSpeedMin, startSpeedMax);
        particles_.push_back({origin.xy(), Vec2{std::cos(angle), std::sin(angle)} * speed, 0, startSize,
                              Random(0, 360), Random(-spinMax, spinMax)});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts on this step's movement.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before new ones are emitted, which frees their places under
    // maxParticles.
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (!emitting_) return;
    playTime_ += dt;
    if (emissionRate > 0) {
        // The fraction carries over between steps: at 6 per second and a dt of 0.25 the debt is
        // 1.5, so one is emitted and 0.5 kept; the next step reaches 2 and emits two.
        emitDebt_ += emissionRate * dt;
        const int n = int(emitDebt_);
        emitDebt_ -= float(n);
        Emit(n);
    }
    if (!loop && playTime_ >= duration) emitting_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) {
        // Without this, particles left from the previous use would reappear with the new burst.
        Clear();
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
    if (IsAlive())
        if (Engine* engine = Engine::CurrentOrNull()) engine->NoteMotion(object(), "particles");
}

float ParticleSystem::RasterPixels(float ppu) const {
    // One raster size for the whole system, so shrinking particles share a texture.
    const float maxMul = std::max(sizeOverLifeStart, sizeOverLifeEnd);
    // At size 0.2, a largest multiplier of 1 and 100 pixels per unit this gives 20; tiny systems
    // stop at 4.
    return std::max(4.0f, startSize * maxMul * ppu);
}

void ParticleSystem::FirstDraws(const Camera& camera, std::vector<FirstDraw>& out) const {
    PicturePtr pic = picture ? picture : SoftDotPicture();
    const float px = RasterPixels(camera.PixelsPerUnit());
    if (pic) out.push_back({pic, {px, px}, false});
}

void ParticleSystem::Draw(Graphics& g, const Camera* camera) {
    if (!camera || particles_.empty()) return;
    PicturePtr pic = picture ? picture : SoftDotPicture();
    if (!pic) return;
    const float ppu = camera->PixelsPerUnit();
    const float rasterPx = RasterPixels(ppu);
    DrawParams p;
    p.rasterSize = Vec2{rasterPx, rasterPx};
    for (const auto& q : particles_) {
        const float t = lifetime > 0 ? q.age / lifetime : 1.0f;
        const float px = q.size * mathf::Lerp(sizeOverLifeStart, sizeOverLifeEnd, t) * ppu;
        const float a = startColor.a * mathf::Lerp(alphaOverLifeStart, alphaOverLifeEnd, t);
        if (px <= 0.25f || a <= 0) continue;
        const Vec3 s = camera->WorldToScreenPoint(Vec3(q.position));
        p.dst = {s.x - px / 2, s.y - px / 2, px, px};
        // The default dot looks the same at every angle, so only a custom picture is turned.
        p.angle = picture ? -q.rotation : 0;
        p.tint = startColor.WithAlpha(a);
        g.DrawPicture(*pic, p);
    }
}

}  // namespace host
