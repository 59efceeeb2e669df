#include <benchmark/benchmark.h>

#include "host/Collider2D.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Physics2D.h"
#include "host/Rigidbody2D.h"

using namespace host;

namespace {

// A 9 x 9 board of 0.62 tiles, the size of the largest level.
void BuildBoard() {
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            Object* tile = CreateObject("tile");
            tile->tag = "Block";
            tile->transform().localPosition = {(col - 4) * 0.62f, (4 - row) * 0.62f, 0};
            tile->AddComponent<BoxCollider2D>()->size = {0.62f, 0.62f};
        }
}

struct Board {
    Engine engine;
    Board() {
        Log::SetEnabled(false);
        engine.scenes().Register("Board", [](Scene&) { BuildBoard(); });
        engine.scenes().LoadScene("Board");
        engine.Step(1.0f / 60);
    }
};

}  // namespace

// One tap located on the board: what the input gate pays per tap.
static void BM_OverlapPointOnBoard(benchmark::State& state) {
    Board board;
    int i = 0;
    for (auto _ : state) {
        const Vec2 p{((i * 37) % 100) / 100.0f * 5.6f - 2.8f, ((i * 53) % 100) / 100.0f * 5.6f - 2.8f};
        benchmark::DoNotOptimize(Physics2D::OverlapPoint(p));
        ++i;
    }
}
BENCHMARK(BM_OverlapPointOnBoard);

// One physics step with the board's colliders and a number of falling life-loss pieces.
static void BM_PhysicsStepWithPieces(benchmark::State& state) {
    Board board;
    for (int k = 0; k < state.range(0); ++k) {
        Object* piece = CreateObject("TempEffect");
        piece->transform().localPosition = {k * 0.01f, 10, 0};
        auto* rb = piece->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);  // keeps them in the air for the whole run
        rb->AddForce({0.5f, 0}, ForceMode2D::Impulse);
        rb->AddTorque(3, ForceMode2D::Impulse);
    }
    for (auto _ : state) board.engine.physics().Step(1.0f / 60);
}
BENCHMARK(BM_PhysicsStepWithPieces)->Arg(0)->Arg(20);
