// Costs of the bus paths a frame can hit many times: a send to a few listeners, a UI event dispatch,
// and a text lookup with a placeholder.
#include <benchmark/benchmark.h>

#include "core/LangProxy.h"
#include "core/Message.h"
#include "core/MsgType.h"
#include "ui/EventManager.h"

namespace {

struct Counter {
    long n = 0;
    void On() { ++n; }
    void OnEvent(const brixel::EventManager::Event&) { ++n; }
};

void BM_MessageSendFourListeners(benchmark::State& state) {
    brixel::Message::Reset();
    Counter c[4];
    for (auto& x : c) brixel::Message::AddListener<&Counter::On>(brixel::MsgType::ON_STAR_CHANGE, &x);
    for (auto _ : state) brixel::Message::Send(brixel::MsgType::ON_STAR_CHANGE);
    benchmark::DoNotOptimize(c[3].n);
    brixel::Message::Reset();
}
BENCHMARK(BM_MessageSendFourListeners);

void BM_DispatchUIEvent(benchmark::State& state) {
    brixel::EventManager::Reset();
    Counter c;
    auto& m = brixel::EventManager::Instance();
    m.AddUIEventListener<&Counter::OnEvent>(brixel::EventID::UI_UPDATE_CUTOUT, &c);
    brixel::EventParams params;
    params.cutoutConfig_param1 = brixel::CutoutConfig::SHOP_CUTOUTCONFIG;
    for (auto _ : state) m.DispatchUIEvent(brixel::EventID::UI_UPDATE_CUTOUT, params);
    benchmark::DoNotOptimize(c.n);
    brixel::EventManager::Reset();
}
BENCHMARK(BM_DispatchUIEvent);

void BM_GetTextWithPlaceholder(benchmark::State& state) {
    brixel::LangProxy::Reset();
    brixel::Message::Reset();
    auto& lang = brixel::LangProxy::Instance();
    lang.Init(nullptr);  // the packed language file of the build
    if (!lang.isInited) {
        state.SkipWithError("language file not built");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(lang.getText("LB_NO_MOVES_DESC", {{"cnt", "5"}}));
    brixel::LangProxy::Reset();
    brixel::Message::Reset();
}
BENCHMARK(BM_GetTextWithPlaceholder);

}  // namespace
