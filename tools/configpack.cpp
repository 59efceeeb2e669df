// Packs the configuration table: parses the text-format source as one zorvo.GameConfigAll,
// checks what the reward screens rely on, and writes the binary message as one zlib stream.
//
//     brixel_configpack assets/Data/GameConfig.textproto build/assets/Data/GameConfig
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PackedFile.h"
#include "config/GameConfig.pb.h"

namespace {

constexpr int RED_PACK = -1;
constexpr int BOOSTER_KINDS = 4;
constexpr int WHEEL_SEGMENTS = 8;
constexpr int BOX_SLOTS = 4;

int Fail(const std::string& message) {
    std::fprintf(stderr, "configpack: %s\n", message.c_str());
    return 1;
}

class Collector : public google::protobuf::io::ErrorCollector {
  public:
    void AddError(int line, int column, const std::string& message) override {
        text += std::to_string(line + 1) + ":" + std::to_string(column + 1) + ": " + message + "\n";
    }
    std::string text;
};

// What the game would meet as a broken screen or a division by zero, refused while building.
std::string Check(const zorvo::GameConfigAll& all) {
    if (!all.has_constants()) return "constants are missing";
    // The wheel picture (UI/Rewards/Wheel) is drawn with this many wedges.
    if (all.rewardluckys_size() != WHEEL_SEGMENTS)
        return "the lucky wheel needs " + std::to_string(WHEEL_SEGMENTS) + " segments, as its picture has";
    for (int i = 0; i < all.rewardluckys_size(); ++i) {
        const auto& s = all.rewardluckys(i);
        // The wheel turns to segment uId - 1, so segments must be numbered by their place.
        if (s.uid() != i + 1)
            return "rewardLuckys entry " + std::to_string(i) + " must have uId " + std::to_string(i + 1);
        if (s.weight() < 0) return "rewardLuckys uId " + std::to_string(s.uid()) + " has a negative weight";
    }
    bool spinnable = false;
    for (const auto& s : all.rewardluckys()) spinnable = spinnable || s.weight() > 0;
    // Every spin after the first draws a ticket; without weights there is none to draw.
    if (!spinnable) return "rewardLuckys needs a segment with a weight above 0";
    if (all.freerewards_size() == 0) return "there is no free reward";
    bool drawable = false;
    for (const auto& f : all.freerewards()) {
        if (f.weight() < 0) return "freeRewards uId " + std::to_string(f.uid()) + " has a negative weight";
        drawable = drawable || (f.rewardtype() != RED_PACK && f.weight() > 0);
    }
    // After the first free reward the draw repeats until it meets such an entry.
    if (!drawable) return "freeRewards needs an entry that is not a red packet and has a weight above 0";
    if (all.rewardboxs_size() == 0) return "there is no star reward box";
    for (const auto& b : all.rewardboxs()) {
        const std::string name = "rewardBoxs uId " + std::to_string(b.uid());
        if (b.starcnt() <= 0) return name + " needs a starCnt above 0";
        for (const auto& r : b.rewards())
            if (r.rewardboostertype() < 0 || r.rewardboostertype() >= BOOSTER_KINDS)
                return name + " names booster kind " + std::to_string(r.rewardboostertype());
        if (b.randomrewards_size() > BOOSTER_KINDS)
            return name + " has more random weights than booster kinds";
        // The box screen (config/RewardScreens.cpp) has BOX_SLOTS item slots and the coins always take
        // one of them; a kind listed twice takes one slot.
        std::set<int> kinds;
        for (const auto& r : b.rewards()) kinds.insert(r.rewardboostertype());
        if (b.rewardtype() == zorvo::GameConfigRewardBox::LIST && 1 + int(kinds.size()) > BOX_SLOTS)
            return name + " lists more boosters than the box screen has slots";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: brixel_configpack <GameConfig.textproto> <output>");
    const std::filesystem::path input = argv[1], output = argv[2];

    std::ifstream in(input, std::ios::binary);
    if (!in) return Fail("cannot read " + input.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    zorvo::GameConfigAll all;
    google::protobuf::TextFormat::Parser parser;
    Collector errors;
    parser.RecordErrorsTo(&errors);
    if (!parser.ParseFromString(text, &all)) return Fail(input.string() + ":" + errors.text);
    if (const std::string problem = Check(all); !problem.empty())
        return Fail(input.string() + ": " + problem);

    std::string binary;
    if (!all.SerializeToString(&binary)) return Fail("cannot encode the table");
    if (const std::string problem = brixel::tools::WritePackedFile(binary, output); !problem.empty())
        return Fail(problem);
    return 0;
}
