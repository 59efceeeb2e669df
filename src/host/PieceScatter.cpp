/*
 * Breaks a picture into a grid of pieces and animates them as simple particles. Play fills the
 * piece list, Update passes the frame time to Simulate, which moves the pieces and drops the
 * expired ones, and Draw projects those left through the camera. Nothing is simulated or drawn
 * until Play has run, and playing again replaces the pieces still in flight.
 */
#include "host/PieceScatter.h"

#include <algorithm>
#include <cmath>

#include "host/Camera.h"
#include "host/Time.h"

namespace host {

PieceScatter::PieceScatter() {
    sortingLayerName = "Game";
}

float PieceScatter::Random(float lo, float hi) {
    // The distribution needs ordered bounds. Equal or reversed ones give lo and draw no number
    // from the generator.
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void PieceScatter::Play() {
    pieces_.clear();
    const int cols = std::max(1, columns), rws = std::max(1, rows);
    // Read once: pieces live in world space, so moving the object later does not carry them along.
    const Vec2 centre = transform().position().xy();
    for (int r = 0; r < rws; ++r)
        for (int c = 0; c < cols; ++c) {
            // Piece centre relative to the picture's centre, y up.
            const Vec2 off{((c + 0.5f) / cols - 0.5f) * size.x, (0.5f - (r + 0.5f) / rws) * size.y};
            const float len = off.Length();
            // The middle piece of an odd grid, or the only piece of a 1 by 1 grid, has no outward
            // direction; it goes straight up.
            const Vec2 dir = len > 0 ? off / len : Vec2{0, 1};
            const float speed = Random(speedMin, speedMax);
            pieces_.push_back({{float(c) / cols, float(r) / rws, 1.0f / cols, 1.0f / rws},
                               centre + off,
                               dir * speed + Vec2{0, upward},
                               0,
                               Random(-spinMax, spinMax),
                               0});
        }
}

void PieceScatter::Simulate(float dt) {
    // A zero step leaves even expired pieces in the list.
    if (dt <= 0) return;
    for (auto& p : pieces_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(pieces_, [this](const Piece& p) { return p.age >= lifetime; });
}

void PieceScatter::Update() {
    Simulate(Time::DeltaTime());
}

void PieceScatter::FirstDraws(const Camera& camera, std::vector<FirstDraw>& out) const {
    if (!picture) return;
    const float ppu = camera.PixelsPerUnit();
    const Vec3 scale = transform().lossyScale();
    const Vec2 px{std::fabs(size.x * scale.x * ppu), std::fabs(size.y * scale.y * ppu)};
    if (px.x > 0 && px.y > 0) out.push_back({picture, px, false});
}

void PieceScatter::Draw(Graphics& g, const Camera* camera) {
    if (!camera || !picture || pieces_.empty()) return;
    const float ppu = camera->PixelsPerUnit();
    const Vec3 scale = transform().lossyScale();
    const float fullW = size.x * scale.x * ppu, fullH = size.y * scale.y * ppu;
    DrawParams p;
    p.rasterSize = Vec2{std::fabs(fullW), std::fabs(fullH)};
    for (const auto& q : pieces_) {
        const float w = fullW * q.uv.w, h = fullH * q.uv.h;
        const Vec3 s = camera->WorldToScreenPoint(Vec3(q.position));
        p.dst = {s.x - w / 2, s.y - h / 2, w, h};
        p.srcUV = q.uv;
        p.angle = -q.rotation;
        const float t = lifetime > 0 ? q.age / lifetime : 1.0f;
        // The fade is slow at first: at 0.4 s of a 0.8 s lifetime t is 0.5 and the alpha factor is
        // still 0.75.
        p.tint = color.WithAlpha(color.a * (fade ? 1 - t * t : 1.0f));
        g.DrawPicture(*picture, p);
    }
}

}  // namespace host
