// The level validator: every level file given (or every *.json in a folder) loads with the
// game's rules, passes CheckLevel, and builds a board whose every cell holds a tile.
//   brixel-validate-levels FILE|DIR...
// Prints one line per problem and exits with 1 when there is any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardSession.h"
#include "board/GameScene.h"
#include "board/LevelCheck.h"
#include "host/Files.h"
#include "host/Log.h"

namespace fs = std::filesystem;

// Exit status 2 means there was nothing to check, 1 a failed setup or at least one bad level, 0 no
// problems.
int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path p = argv[i];
        // A folder is read one level deep and filtered by extension; a path given directly is
        // taken whatever its extension.
        if (fs::is_directory(p)) {
            for (const auto& e : fs::directory_iterator(p))
                if (e.path().extension() == ".json") files.push_back(e.path());
        } else {
            files.push_back(p);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: brixel-validate-levels FILE|DIR...\n");
        return 2;
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        // Orders numerically named levels by value, so 2.json comes before 10.json, which a plain
        // path comparison would reverse. Other names get -1 and sort first; equal numbers fall
        // back to path order.
        const auto num = [](const fs::path& p) {
            const std::string s = p.stem().string();
            return std::all_of(s.begin(), s.end(), ::isdigit) && !s.empty() ? std::stol(s) : -1L;
        };
        return num(a) != num(b) ? num(a) < num(b) : a < b;
    });
    host::Log::SetEnabled(false);
    std::string dir = (fs::temp_directory_path() / "brixel-validate-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so dir holds the real folder name only after
    // this call and must be a mutable string.
    if (!::mkdtemp(dir.data())) return 1;
    host::Files::SetDataDir(dir);
    int bad = 0;
    for (const fs::path& file : files) {
        std::vector<std::string> problems;
        // Caught per file, so a level that throws is listed as a problem and the remaining ones
        // are still checked.
        try {
            const Tessel::Level level = Tessel::LoadLevelFile(file.string());
            problems = Tessel::CheckLevel(level);
            const std::string stem = file.stem().string();
            // An all-digit name must equal the id as text: 12.json with id 13 is reported, and so
            // is 012.json with id 12. A name with any other character, such as test.json, may
            // carry any id.
            if (stem == std::to_string(level.id) || !std::all_of(stem.begin(), stem.end(), ::isdigit)) {
            } else {
                problems.push_back("its id is " + std::to_string(level.id));
            }
            // The board is built only for a level that has passed the checks above.
            if (problems.empty()) {
                Tessel::BoardSession::Options o;
                o.levelFile = file.string();
                o.audio = host::AudioMode::Silent;
                o.guidesDone = true;
                Tessel::BoardSession session(o);
                const Tessel::GameScene& s = session.scene();
                for (size_t i = 0; i < s.tileEntities.size(); ++i) {
                    // Cells and level tiles share an index. An empty cell is accepted only where
                    // the level has a BlockTile of type None; for any other tile type the cast
                    // gives null and the cell is reported.
                    const auto* cell = dynamic_cast<const Tessel::BlockTile*>(level.tiles[i].get());
                    if (!s.tileEntities[i] && !(cell && cell->type == Tessel::BlockType::None))
                        problems.push_back("cell " + std::to_string(i) +
                                           " holds no tile once the board is built");
                }
            }
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
        for (const std::string& p : problems) std::printf("%s: %s\n", file.string().c_str(), p.c_str());
        // Counts files, not messages: a level with three problems adds one.
        bad += problems.empty() ? 0 : 1;
    }
    // The error_code overload keeps a failed cleanup from throwing, and the exit status ignores
    // it.
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("%zu levels checked, %d with problems\n", files.size(), bad);
    return bad ? 1 : 0;
}
