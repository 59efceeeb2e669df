// Arbitrary bytes as the packed language file (deflated property-list XML): the texts load or are
// refused with a log line, and a lookup afterwards still answers. With the first byte odd the rest
// is deflated first, so that mutations of the XML itself reach the property-list reader (changed
// bytes of a deflated stream rarely inflate).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/LangProxy.h"
#include "host/Log.h"
#include "host/Zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (host::Log::SetEnabled(false), true);
    (void)quiet;
    auto& lang = brixel::LangProxy::Instance();
    if (size > 0 && (data[0] & 1) != 0) {
        const auto packed = host::Zlib::Deflate(std::span<const uint8_t>(data + 1, size - 1));
        lang.LoadText(std::vector<uint8_t>(packed.begin(), packed.end()));
    } else {
        lang.LoadText(std::vector<uint8_t>(data, data + size));
    }
    (void)lang.getText("LB_GAME_LEVEL", {{"level", "3"}});
    return 0;
}
