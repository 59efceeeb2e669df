// Cost of opening and closing a dialog over the map with both views already built: the push, the
// pause, the canvas and layer set-up, the page events, the pop with its resume.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "host/Assets.h"
#include "host/Engine.h"
#include "host/Files.h"
#include "host/Log.h"
#include "ui/BaseView.h"
#include "ui/ContextManager.h"
#include "ui/UIManager.h"
#include "ui/ViewTemplate.h"

namespace {

class BenchView : public brixel::BaseView {};

void BM_PushAndPopADialogOverTheMap(benchmark::State& state) {
    // mkdtemp writes the real name over the XXXXXX in place, so from here on `pattern` is the path
    // of the folder made.
    std::string pattern = (std::filesystem::temp_directory_path() / "brixel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    host::Files::SetDataDir(pattern);
    host::Log::SetEnabled(false);
    {
        host::EngineOptions options;
        options.audio = host::AudioMode::Silent;
        // The engine lives in this inner block so that it is destroyed before the data folder is
        // reset and deleted below.
        host::Engine engine(options);
        engine.scenes().Register("Ui", [](host::Scene&) {});
        engine.scenes().LoadScene("Ui");
        engine.Step(1.0f / 60);
        // Both view paths get the same bare view, so the figures hold the cost of the stack and
        // BaseView, without any real dialog's content.
        for (const brixel::UIType* t : {&brixel::UIType::MapView, &brixel::UIType::SettingView})
            brixel::RegisterViewTemplate(t->Path, [](host::Object& root) { root.AddComponent<BenchView>(); });
        brixel::UIManager::Create();
        brixel::ContextManager::Create();
        auto& stack = brixel::ContextManager::Instance();
        // The map is pushed once and stays underneath. Each iteration pushes the settings dialog
        // and pops it again, so every round starts from the same stack.
        stack.Push(std::make_shared<brixel::BaseContext>(brixel::UIType::MapView));
        for (auto _ : state) {
            stack.Push(std::make_shared<brixel::BaseContext>(brixel::UIType::SettingView));
            stack.Pop(brixel::UIType::SettingView, true);
        }
        benchmark::DoNotOptimize(stack.PeekOrNull());
    }
    host::Log::SetEnabled(true);
    host::Files::ResetDataDir();
    std::error_code ec;
    // With an error code passed in, a failed removal is ignored instead of throwing out of the
    // benchmark.
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_PushAndPopADialogOverTheMap);

}  // namespace
