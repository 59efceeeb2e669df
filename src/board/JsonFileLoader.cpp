#include "board/JsonFileLoader.h"

#include <exception>

#include "host/Resources.h"

namespace Tessel {

std::string JsonFileLoader::ReadText(std::string_view path) const {
    auto text = host::Resources::LoadText(path);
    if (!text) throw host::JsonError(std::string(path), "", "the resource does not exist");
    // Plain text that opens like JSON is JSON, broken or not: its syntax error is the one to
    // report, not that it fails to decrypt.
    if (host::json::StartsLikeJson(*text)) return *text;
    if (!decryptor_)
        throw host::JsonError(std::string(path), "", "the text is not JSON and cannot be decrypted");
    try {
        return decryptor_(*text);
    } catch (const host::JsonError&) {
        throw;
    } catch (const std::exception& e) {
        throw host::JsonError(std::string(path), "",
                              std::string("the text is neither JSON nor decryptable: ") + e.what());
    }
}

}  // namespace Tessel
