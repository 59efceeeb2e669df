/*
 * Writes the loader's log lines and puts work off by a frame through a coroutine.
 */
#include "ui/Res.h"

#include "host/Engine.h"
#include "host/Log.h"

namespace brixel {
namespace {

// Taken by value so the coroutine frame owns work across the wait; a reference could dangle by
// then.
host::Task RunLater(std::function<void()> work) {
    co_await host::WaitFrames(1);
    work();
}

}  // namespace

void Res::LogStart(std::string_view path) {
    host::Log::Info("Load Start:{}", path);
}
void Res::LogSuccess(std::string_view path) {
    host::Log::Info("Load Success:{}", path);
}
void Res::LogCallBack(std::string_view asset) {
    host::Log::Info("Load CallBack:{}", asset);
}

void Res::Later(std::function<void()> work) {
    StartTask(RunLater(std::move(work)));
}

}  // namespace brixel
