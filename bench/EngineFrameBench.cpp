// Cost of one engine frame with a busy scene: 2,000 objects whose behaviour does a little work
// every Update, 500 running tweens and 200 tasks waiting on time or on a condition.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Task.h"
#include "host/Tween.h"

namespace {
constexpr float FRAME = 1.0f / 60.0f;
constexpr int OBJECTS = 2000;
constexpr int TWEENS = 500;
constexpr int TASKS = 200;

struct Wobble : host::Behaviour {
    float phase = 0;
    void Update() override {
        phase += 0.05f;
        // Wraps by subtraction after about 126 updates, which keeps `phase` small however long the
        // benchmark runs.
        if (phase > 6.2831853f) phase -= 6.2831853f;
    }
};

host::Task WaitLong() {
    // A million seconds is 60 million frames at this step, so the task stays waiting throughout.
    co_await host::WaitSeconds(1e6f);
}
// The condition reads through the pointer, so the flag must outlive the frames being run.
host::Task WaitFor(const bool* flag) {
    co_await host::WaitUntil([flag] { return *flag; });
}

void BM_EngineFrame(benchmark::State& state) {
    host::Log::SetEnabled(false);
    host::Engine engine;
    std::vector<host::Object*> objects;
    engine.scenes().Register("Bench", [&](host::Scene& scene) {
        for (int i = 0; i < OBJECTS; ++i) {
            host::Object* o = scene.CreateObject("tile");
            o->transform().localPosition = {float(i % 9), float(i / 9), 0};
            o->AddComponent<Wobble>();
            objects.push_back(o);
        }
    });
    engine.scenes().LoadScene("Bench");
    engine.Step(FRAME);

    std::vector<float> values(TWEENS);
    for (int i = 0; i < TWEENS; ++i) {
        // Spreads the tweens evenly: tween i takes object 4 * i, from 0 up to 1996, so no two
        // share a transform. The switch then gives 125 tweens of each kind.
        host::Transform& t = objects[size_t(i) * OBJECTS / TWEENS]->transform();
        switch (i % 4) {
            case 0:
                host::Tweens::MoveLocalY(t, t.localPosition.y - 0.62f, 0.7f)
                    .SetLoops(-1, host::LoopType::Yoyo);
                break;
            case 1:
                host::Tweens::Scale(t, 1.2f, 0.5f).SetLoops(-1, host::LoopType::Yoyo);
                break;
            case 2:
                host::Tweens::Rotate(t, 360, 2.0f, host::RotateMode::Beyond360).SetLoops(-1);
                break;
            default: {
                // `values` has its full size before this loop and does not grow, so the address
                // captured by both lambdas stays put while frames run.
                float* v = &values[size_t(i)];
                host::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.4f)
                    .SetEase(host::Ease::InOutSine)
                    .SetLoops(-1, host::LoopType::Yoyo);
                break;
            }
        }
    }
    bool never = false;
    for (int i = 0; i < TASKS; ++i) {
        // The highest index is 199 * 7 = 1393, within the 2000 objects. Odd tasks wait on time,
        // even ones on the flag, 100 of each.
        host::Behaviour* owner = objects[size_t(i) * 7]->GetComponent<Wobble>();
        engine.tasks().Start(i % 2 ? WaitLong() : WaitFor(&never), owner);
    }
    // Thirty steps are half a second, longer than the 0.4 s tweens, so one that failed to loop
    // would be missing from the count checked next.
    for (int i = 0; i < 30; ++i) engine.Step(FRAME);  // warm: pools and lists at size
    if (engine.tweens().ActiveCount() != TWEENS || engine.tasks().Count() != size_t(TASKS))
        state.SkipWithError("the scene is not what the benchmark says");

    for (auto _ : state) engine.Step(FRAME);
    state.counters["tweens"] = engine.tweens().ActiveCount();
    state.counters["tasks"] = double(engine.tasks().Count());
    host::Log::SetEnabled(true);
}
// Each repetition calls the function afresh and rebuilds the scene; only the aggregates over the
// ten are reported.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
}  // namespace
