// Arbitrary bytes as the packed language file (deflated property-list XML): the texts load or are
// refused with a log line, and a lookup afterwards still answers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LangProxy.h"
#include "host/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (host::Log::SetEnabled(false), true);
    (void)quiet;
    auto& lang = brixel::LangProxy::Instance();
    lang.LoadText(std::vector<uint8_t>(data, data + size));
    (void)lang.getText("LB_GAME_LEVEL", {{"level", "3"}});
    return 0;
}
