#include "flow/StartUpPictures.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <sstream>

#include "host/Assets.h"
#include "host/Files.h"
#include "host/Pictures.h"
#include "services/ServiceSlot.h"

namespace brixel {

namespace {

constexpr std::string_view LAUNCH_TAG = "launch";
constexpr std::string_view NEXT_TAG = "next";
// Far more than a start-up draws; a longer list is cut here.
constexpr uintmax_t MAX_FILE_BYTES = 64 * 1024;

struct Line {
    std::string tag, path;
    int w = 0, h = 0;
};

struct State {
    bool begun = false, ended = false;
    std::string read;               // the list as read, to write it only when it changed
    std::vector<Line> next;         // the next screen's asks, kept for PrepareNextScreen
    size_t launchNoted = SIZE_MAX;  // how many noted rasters were the launch screen's
};

State& TheState() {
    return ServiceValue<State>();
}

std::vector<Line> Parse(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string row;
    while (lines.size() < StartUpPictures::MAX_LINES && std::getline(in, row)) {
        std::istringstream fields(row);
        Line line;
        std::string w, h, extra;
        if (!(fields >> line.tag >> line.path >> w >> h) || (fields >> extra)) continue;
        if (line.tag != LAUNCH_TAG && line.tag != NEXT_TAG) continue;
        auto number = [](const std::string& s, int& out) {
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
            return ec == std::errc() && p == s.data() + s.size() && out >= 1 && out <= 4096;
        };
        if (!number(w, line.w) || !number(h, line.h)) continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Only pictures that exist as files are asked for: no log line for a name that went away.
void Prepare(const std::vector<Line>& lines, std::string_view tag) {
    std::vector<host::RasterAsk> asks;
    for (const Line& line : lines) {
        if (line.tag != tag || !host::Assets::Resolve(line.path, {".svg"})) continue;
        if (host::PicturePtr picture = host::LoadPicture(line.path))
            asks.push_back({picture, line.w, line.h, &TheState()});
    }
    if (!asks.empty()) host::RasteriseAhead(std::move(asks));
}

}  // namespace

void StartUpPictures::Begin() {
    State& s = TheState();
    if (s.begun) return;
    s.begun = true;
    s.read = host::Files::ReadText(host::Files::DataPath(FILE_NAME), MAX_FILE_BYTES).value_or("");
    std::vector<Line> lines = Parse(s.read);
    Prepare(lines, LAUNCH_TAG);
    std::erase_if(lines, [](const Line& l) { return l.tag != NEXT_TAG; });
    s.next = std::move(lines);
    host::NoteRasters(true);
}

void StartUpPictures::PrepareNextScreen() {
    State& s = TheState();
    if (!s.begun || s.ended) return;
    Prepare(s.next, NEXT_TAG);
    s.next.clear();
}

void StartUpPictures::LaunchScreenDone() {
    State& s = TheState();
    if (s.begun && !s.ended && s.launchNoted == SIZE_MAX) s.launchNoted = host::NotedRasters().size();
}

void StartUpPictures::End() {
    State& s = TheState();
    if (!s.begun || s.ended) return;
    const std::vector<host::NotedRaster> noted = host::NotedRasters();
    std::string text;
    for (size_t i = 0; i < noted.size() && i < MAX_LINES; ++i) {
        // A path the list could not read back is left out.
        if (noted[i].path.find_first_of(" \t\r\n") != std::string::npos) continue;
        text += fmt::format("{} {} {} {}\n", i < s.launchNoted ? LAUNCH_TAG : NEXT_TAG, noted[i].path,
                            noted[i].w, noted[i].h);
    }
    // Written as the player gets the screen: no flush to the disk, which a busy disk would make
    // a stall; a list lost to a power cut only costs the next start its head start.
    if (text != s.read)
        host::Files::WriteFileAtomic(host::Files::DataPath(FILE_NAME), text,
                                     host::Files::Durability::UntilPowerLoss);
    host::NoteRasters(false);
    // Only the start-up's own: a new player's level 1 has asked for its pictures by now.
    host::DropRastersAheadOf(&TheState());
    s = State();
    s.begun = s.ended = true;  // once a run
}

}  // namespace brixel
