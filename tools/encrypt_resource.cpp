// Packaging step: encrypts a JSON resource under the application's key and IV texts, the form the
// game's JSON loader opens. Usage: brixel_encrypt_resource <app_settings.json> <input.json> <output>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/Json.h"
#include "services/AesUtil.h"
#include "services/AppSettings.h"

namespace {

bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "encrypt_resource: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: brixel_encrypt_resource <app_settings.json> <input.json> <output>");
    std::string settingsText, plain;
    if (!ReadWhole(argv[1], settingsText)) return Fail(std::string("cannot read ") + argv[1]);
    if (!ReadWhole(argv[2], plain)) return Fail(std::string("cannot read ") + argv[2]);
    try {
        const brixel::AppSettings settings = brixel::AppSettings::Parse(settingsText, argv[1]);
        if (settings.aesKey.empty() || settings.aesIv.size() != 16)
            return Fail("the settings need an aesKey and a 16-character aesIv");
        // Only JSON is shipped this way; catching a broken file here beats a failed load in game.
        if (!host::json::IsObjectOrArrayText(plain))
            return Fail(std::string(argv[2]) + " is not a JSON object or array");
        const std::string cipher = brixel::AesUtil::EncryptWith(settings.aesKey, settings.aesIv, plain);
        if (brixel::AesUtil::DecryptWith(settings.aesKey, settings.aesIv, cipher) != plain)
            return Fail("the encrypted text does not decrypt back to the input");
        const std::filesystem::path out(argv[3]);
        std::filesystem::create_directories(out.parent_path());
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << cipher;
        if (!file.flush()) return Fail(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
