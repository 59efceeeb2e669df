// Arbitrary bytes into the configuration table's decoder, as a packed file and (first byte odd)
// deflated first so that the message parser itself meets them. It must accept or refuse, never
// crash; what it accepts must survive the box lookups and a round trip through the encoder.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <google/protobuf/stubs/logging.h>

#include "config/ZorvoConfig.h"
#include "host/Log.h"
#include "host/Zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Quiet once: the message parser writes a line to stderr for every string that is not
    // UTF-8, which cost more than the run itself.
    static const bool quiet = (host::Log::SetEnabled(false), google::protobuf::SetLogHandler(nullptr), true);
    (void)quiet;
    const std::span<const uint8_t> input(data, size);
    zorvo::ZorvoConfig& config = zorvo::ZorvoConfig::Instance();
    const bool raw = size == 0 || (data[0] & 1) == 0;
    const bool loaded = raw ? config.LoadData(input) : config.LoadData(host::Zlib::Deflate(input.subspan(1)));
    if (!loaded) return 0;

    const zorvo::GameConfigAll* all = zorvo::ZorvoConfig::getConfig();
    if (all == nullptr) std::abort();
    for (const auto& box : all->rewardboxs()) {
        for (int roll : {0, 37, 100}) {
            try {
                const auto dic = zorvo::ZorvoConfig::GetRewardDic(box, roll);
                if (!dic.contains(brixel::ItemType::Coin)) std::abort();  // coins are always there
            } catch (const std::invalid_argument&) {
                // a booster kind outside the four: refused with "Convert error"
            }
        }
    }
    std::string again;
    if (!all->SerializeToString(&again)) std::abort();
    zorvo::GameConfigAll reread;
    if (!reread.ParseFromString(again) || reread.SerializeAsString() != again) std::abort();
    return 0;
}
