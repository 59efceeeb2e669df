#pragma once
// CPU particles: bursts (and an optional steady rate) of small pictures or soft round dots,
// moving in the world under gravity, shrinking and fading over their life.
#include <cstdint>
#include <random>
#include <vector>

#include "host/Renderer.h"

namespace host {

class ParticleSystem : public Cloneable<ParticleSystem, Renderer> {
  public:
    int burstCount = 20;     // emitted at once by Play
    float emissionRate = 0;  // per second while playing, for `duration` (looping: forever)
    float duration = 1;
    bool loop = false;
    bool playOnEnable = false;  // pooled effects start when taken from their pool
    float lifetime = 1;
    float startSpeedMin = 1, startSpeedMax = 3;  // world units per second
    float direction = 90;                        // degrees, 90 is up
    float spreadAngle = 360;                     // the cone around `direction`
    float gravity = 0;                           // world units per second squared, downward
    Color startColor = Color::White();
    float startSize = 0.2f;                            // world units
    float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;  // size multipliers, linear over life
    float alphaOverLifeStart = 1, alphaOverLifeEnd = 0;
    float spinMax = 0;  // degrees per second, random in +-spinMax
    int maxParticles = 1000;
    PicturePtr picture;  // null: a soft round dot

    ParticleSystem();

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every particle at once.
    void Clear();
    void Emit(int count);
    // Playing, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    bool isPlaying() const { return emitting_; }
    int particleCount() const { return int(particles_.size()); }
    void Seed(uint32_t seed) { rng_.seed(seed); }

    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;
    void Draw(Graphics& graphics, const Camera* camera) override;
    void FirstDraws(const Camera& camera, std::vector<FirstDraw>& out) const override;

  private:
    float RasterPixels(float pixelsPerUnit) const;
    struct Particle {
        Vec2 position, velocity;
        float age, size, rotation, spin;
    };
    float Random(float lo, float hi);

    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    bool emitting_ = false;
    float playTime_ = 0, emitDebt_ = 0;
};

// The soft round dot particles use without a picture.
PicturePtr SoftDotPicture();

}  // namespace host
