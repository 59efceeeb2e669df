#pragma once
// A block breaking: its picture cut into a few pieces that fly apart, spin and fall.
#include <random>
#include <vector>

#include "host/Renderer.h"

namespace host {

class PieceScatter : public Cloneable<PieceScatter, Renderer> {
  public:
    PicturePtr picture;
    Vec2 size{0.62f, 0.62f};  // world size of the whole picture
    int columns = 2, rows = 2;
    float speedMin = 1.5f, speedMax = 3.5f;  // outward, world units per second
    float upward = 3;                        // added upward speed
    float gravity = 14;
    float spinMax = 540;  // degrees per second
    float lifetime = 0.8f;
    Color color = Color::White();
    bool fade = true;

    PieceScatter();
    void Play();
    void Clear() { pieces_.clear(); }
    bool IsAlive() const { return !pieces_.empty(); }
    int pieceCount() const { return int(pieces_.size()); }
    void Seed(uint32_t seed) { rng_.seed(seed); }
    void Simulate(float dt);

    void Update() override;
    void Draw(Graphics& graphics, const Camera* camera) override;
    void FirstDraws(const Camera& camera, std::vector<FirstDraw>& out) const override;

  private:
    struct Piece {
        Rect uv;
        Vec2 position, velocity;
        float rotation, spin, age;
    };
    float Random(float lo, float hi);
    std::vector<Piece> pieces_;
    std::minstd_rand rng_;
};

}  // namespace host
