#pragma once
// The build's asset packers write their output as one zlib stream (RFC 1950), written aside and
// renamed, so an interrupted build never leaves half a file that looks current.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace brixel::tools {

// "" on success, else what went wrong.
inline std::string WritePackedFile(std::string_view data, const std::filesystem::path& output) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<Bytef> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return "compression failed";
    std::error_code ec;
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), ec);
    const std::filesystem::path temporary = output.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(size));
        // A small file sits in the stream's buffer until it is closed: only closing shows the error.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return "cannot write " + temporary.string();
        }
    }
    std::filesystem::rename(temporary, output, ec);
    if (ec) return "cannot rename " + temporary.string() + ": " + ec.message();
    return "";
}

}  // namespace brixel::tools
