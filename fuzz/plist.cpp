// Arbitrary text into the property-list parser: it must answer or refuse, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto plist = brixel::PList::Parse(text, &error);
    if (plist) {
        for (const auto& [key, value] : plist->Entries()) {
            if (plist->Find(key) == nullptr) __builtin_trap();  // every listed key can be found
            (void)value.AsString();
        }
    }
    return 0;
}
