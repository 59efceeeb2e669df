#pragma once
// Loads a JSON resource onto a record: plain JSON is used as it stands, anything else is taken
// to be the encrypted form and decrypted first. Every failure (missing resource, undecryptable
// text, syntax, mapping) throws host::JsonError naming the resource.
#include <functional>
#include <string>
#include <string_view>

#include "host/Json.h"

namespace Tessel {

class JsonFileLoader {
  public:
    // Turns the encrypted form back into text; throws when it cannot.
    using Decryptor = std::function<std::string(std::string_view cipherText)>;

    explicit JsonFileLoader(Decryptor decryptor) : decryptor_(std::move(decryptor)) {}

    template <class T>
    T LoadJsonFile(std::string_view path) const {
        return host::json::FromText<T>(ReadText(path), path);
    }

    // The resource's JSON text, decrypted when needed.
    std::string ReadText(std::string_view path) const;

  private:
    Decryptor decryptor_;
};

}  // namespace Tessel
