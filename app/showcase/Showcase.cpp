/*
 * Builds one demonstration scene and answers clicks in it. RegisterShowcase hands Build to the
 * scene manager; Build lays out the camera, sprites, effects and interface, taking cell positions
 * and pictures from ShowcaseLayout. From then on ShowcaseClicks turns a press into a world point,
 * finds the cell through the same CellCentre and looks its block up by name under the board. The
 * two sides therefore share the Block_col_row names and rely on a board that is never moved, so a
 * change to either must be made in both.
 */
#include "showcase/Showcase.h"

#include <fmt/format.h>

#include <array>
#include <vector>

#include "host/Animator.h"
#include "host/Audio.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/LineRenderer.h"
#include "host/ParticleSystem.h"
#include "host/Pictures.h"
#include "host/PieceScatter.h"
#include "host/SpriteRenderer.h"
#include "host/Time.h"
#include "showcase/ShowcaseUi.h"

namespace brixel {
namespace {

using namespace host;

// `at` is local to `parent`; a null parent takes the CreateObject overload without one. `size` is
// in world units, so the picture's own pixel size does not set how large it appears.
Object* MakeSprite(std::string name, Object* parent, PicturePtr picture, Vec2 at, Vec2 size,
                   std::string layer, int order) {
    Object* o = parent ? CreateObject(std::move(name), parent) : CreateObject(std::move(name));
    o->transform().localPosition = Vec3(at);
    auto* s = o->AddComponent<SpriteRenderer>(std::move(picture), std::move(layer), order);
    s->size = size;
    return o;
}

// The board's backing, its cells and the title ribbon belong to the showcase only, so they
// are drawn here rather than kept with the game's art.
constexpr const char* PANEL_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="540" height="540" viewBox="0 0 540 540">
<rect x="0" y="0" width="540" height="540" rx="36" fill="#0f1530"/>
<rect x="10" y="10" width="520" height="520" rx="28" fill="#27325e"/></svg>)svg";
// The 2-unit margin on each side leaves a thin line of panel between neighbouring cells, on top of
// the 0.02 that Build takes off the pitch.
constexpr const char* CELL_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<rect x="2" y="2" width="96" height="96" rx="10" fill="#34427a"/></svg>)svg";
// 480 by 120 is the same 4:1 shape as RIBBON_SIZE (4.4 by 1.1), so the drawing is not stretched.
// Change both together.
constexpr const char* RIBBON_SVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="480" height="120" viewBox="0 0 480 120">
<path d="M0 20 L40 20 L40 100 L0 100 L20 60 Z" fill="#c9903a"/>
<path d="M480 20 L440 20 L440 100 L480 100 L460 60 Z" fill="#c9903a"/>
<rect x="30" y="8" width="420" height="92" rx="16" fill="#f2e6c8"/>
<rect x="30" y="84" width="420" height="16" rx="8" fill="#d8c7a0"/></svg>)svg";

// Clicks make a burst of sparks; a click on a block also breaks it for a moment.
class ShowcaseClicks : public Behaviour {
  public:
    ShowcaseClicks(ParticleSystem* burst, PieceScatter* pieces, Object* board)
        : burst_(burst), pieces_(pieces), board_(board) {}

    // Blocks that are due come back before the press is looked at, so they return in frames
    // without a click too, and can be broken again in that same frame.
    void Update() override {
        for (auto& h : hidden_)
            if (h.block && Time::GameTime() >= h.until) h.block->SetActive(true);
        // An entry goes once its block is active again or gone, so the list holds just the blocks
        // still waiting.
        std::erase_if(hidden_, [](const Hidden& h) { return !h.block || h.block->activeSelf(); });

        Input& in = Engine::Current().input();
        Camera* cam = Camera::main();
        if (!in.GetPointerDown() || in.PointerClaimed() || !cam || !burst_ || !pieces_) return;
        const Vec3 w = cam->ScreenToWorldPoint(Vec3(in.PointerPosition()));
        burst_->transform().SetPosition({w.x, w.y, 0});
        burst_->Play();

        // Half the pitch rather than half the block, so cells meet and a press in the gap between
        // two blocks still finds one. At x = 0.3, column 4 (centre 0) is 0.3 away and skipped,
        // while column 5 (centre 0.56) is 0.26 away and matches.
        const float half = ShowcaseLayout::PITCH / 2;
        for (int row = 0; row < ShowcaseLayout::ROWS; ++row)
            for (int col = 0; col < ShowcaseLayout::COLUMNS; ++col) {
                const Vec2 c = ShowcaseLayout::CellCentre(col, row);
                if (std::abs(w.x - c.x) > half || std::abs(w.y - c.y) > half) continue;
                Transform* t =
                    board_ ? board_->transform().Find(fmt::format("Block_{}_{}", col, row)) : nullptr;
                // A block still hidden from an earlier click gives sparks alone; going on would
                // add a second entry for it and play the pieces again.
                if (!t || !t->object().activeSelf()) return;
                // The shared scatter takes on the look of the block that was hit. The component is
                // used without a check because Build makes each block through MakeSprite, which
                // adds a SpriteRenderer.
                pieces_->picture = t->object().GetComponent<SpriteRenderer>()->sprite;
                pieces_->transform().SetPosition(Vec3(c));
                pieces_->Play();
                t->object().SetActive(false);
                // Measured in game time: a block broken at 2.0 s returns in the first Update at or
                // after 2.9 s.
                hidden_.push_back({Ref<Object>(&t->object()), Time::GameTime() + 0.9});
                return;
            }
    }

  private:
    struct Hidden {
        Ref<Object> block;
        double until;
    };
    Ref<ParticleSystem> burst_;
    Ref<PieceScatter> pieces_;
    Ref<Object> board_;
    std::vector<Hidden> hidden_;
};

void Build(Scene& scene) {
    using L = ShowcaseLayout;
    Object* camObj = scene.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = L::CAMERA_SIZE;
    cam->backgroundColor = L::BACKGROUND;

    // Added before the ribbon and with a lower order: its sorting layer alone puts it in front.
    MakeSprite("Star", nullptr, LoadPicture(L::STAR), L::STAR_AT, {L::STAR_SIZE, L::STAR_SIZE},
               "ForwardEffect", -5);
    MakeSprite("Ribbon", nullptr, MakeSvgPicture("ShowcaseRibbon", RIBBON_SVG), L::RIBBON_AT, L::RIBBON_SIZE,
               "UI", 10);

    // Blocks use CellCentre as a local position while ShowcaseClicks compares it with world
    // points. The two agree only while this object stays unmoved and unscaled.
    Object* board = scene.CreateObject("Board");
    // 9 cells of 0.56 plus 0.24 make 5.28 units, a border of 0.12 on each side.
    const float panel = L::PITCH * L::COLUMNS + 0.24f;
    MakeSprite("Panel", board, MakeSvgPicture("ShowcasePanel", PANEL_SVG), {0, L::BOARD_Y}, {panel, panel},
               "Bg", 0);
    // Made once, outside the loops, and shared by all the cells.
    PicturePtr cell = MakeSvgPicture("ShowcaseCell", CELL_SVG);
    for (int row = 0; row < L::ROWS; ++row)
        for (int col = 0; col < L::COLUMNS; ++col) {
            const Vec2 c = L::CellCentre(col, row);
            MakeSprite(fmt::format("Cell_{}_{}", col, row), board, cell, c,
                       {L::PITCH - 0.02f, L::PITCH - 0.02f}, "Bg", 1);
            // A tile lower on the board is drawn behind the one above it, and one further left
            // in front of the one to its right.
            const int order = (L::COLUMNS - col) * 100 + (L::ROWS - row);
            // The order runs from 909 at column 0, row 0 down to 101 at column 8, row 8. Rows add
            // at most 9, so the step of 100 lets the column decide first. The name must keep
            // column before row, as ShowcaseClicks searches for it.
            MakeSprite(fmt::format("Block_{}_{}", col, row), board, LoadPicture(L::PictureAt(col, row)), c,
                       {L::BLOCK_SIZE, L::BLOCK_SIZE}, "Default", order);
        }

    // A highlighted tile: the glow pulses through an animator.
    Object* glow = MakeSprite("Highlight", board, LoadPicture("Effects/Highlight"), L::CellCentre(6, 2),
                              {0.95f, 0.95f}, "Game", 1000);
    auto* anim = glow->AddComponent<Animator>();
    // The first and last keys of both tracks are equal, so the pulse starts over without a jump.
    // The peak of size and opacity is halfway, at 0.6 s.
    anim->AddState("Pulse",
                   AnimationClip::Keyframed("Pulse", 1.2f,
                                            {AnimationTrack::Scale({{0, 0.85f}, {0.6f, 1.1f}, {1.2f, 0.85f}}),
                                             AnimationTrack::Alpha({{0, 0.7f}, {0.6f, 1}, {1.2f, 0.7f}})},
                                            true));

    Object* laser = CreateObject("Laser", board);
    auto* line = laser->AddComponent<LineRenderer>();
    line->SetPositions(Vec3(L::CellCentre(1, 7)), Vec3(L::CellCentre(7, 7)));
    line->width = 0.22f;
    line->picture = LoadPicture("Effects/Laser");

    // Sparkles drifting off the star, so a still frame shows particles too.
    Object* sparkleObj = scene.CreateObject("StarSparkles");
    sparkleObj->transform().localPosition = Vec3(L::STAR_AT);
    auto* sparkles = sparkleObj->AddComponent<ParticleSystem>();
    sparkles->burstCount = 6;
    sparkles->emissionRate = 14;
    sparkles->loop = true;
    sparkles->lifetime = 1.4f;
    sparkles->startSpeedMin = 0.3f;
    sparkles->startSpeedMax = 0.9f;
    sparkles->startColor = Color::RGB8(255, 240, 170);
    sparkles->picture = LoadPicture("Effects/Spark");
    sparkles->spinMax = 180;
    sparkles->startSize = 0.22f;
    sparkles->sizeOverLifeEnd = 0.2f;
    sparkles->alphaOverLifeEnd = 0.4f;
    sparkles->sortingLayerName = "ForwardEffect";
    sparkles->sortingOrder = -10;  // behind the star, over the ribbon
    // A fixed seed, set before Play so that the first particles already draw from it, keeps the
    // sparkles repeatable between runs.
    sparkles->Seed(7);
    sparkles->Play();

    // Only set up here; ShowcaseClicks moves it to the pointer and plays it. Its order of 100 puts
    // it over the star (-5) and the sparkles (-10) in the same sorting layer.
    Object* burstObj = scene.CreateObject("ClickBurst");
    auto* burst = burstObj->AddComponent<ParticleSystem>();
    burst->burstCount = 48;
    burst->lifetime = 0.75f;
    burst->startSpeedMin = 1.5f;
    burst->startSpeedMax = 4.5f;
    burst->gravity = 7;
    burst->startColor = Color::RGB8(255, 214, 90);
    burst->picture = LoadPicture("Effects/Spark");
    burst->spinMax = 360;
    burst->startSize = 0.24f;
    burst->sizeOverLifeEnd = 0.3f;
    burst->sortingLayerName = "ForwardEffect";
    burst->sortingOrder = 100;

    Object* piecesObj = scene.CreateObject("ClickPieces");
    auto* pieces = piecesObj->AddComponent<PieceScatter>();
    // Same size as a block, so the pieces match the block they replace. Their order of 2000 is
    // above the highest block order, 909, and the glow's 1000.
    pieces->size = {L::BLOCK_SIZE, L::BLOCK_SIZE};
    pieces->sortingOrder = 2000;

    scene.CreateObject("Input")->AddComponent<ShowcaseClicks>(burst, pieces, board);

    // The interface half: a canvas with a Chinese title, a scroll strip and a button that
    // plays the button sound through an ordinary audio player.
    Object* uiRoot = scene.CreateObject("InterfaceRoot");
    auto* click = uiRoot->AddComponent<AudioSource>();
    click->clip = AudioClip::Load("audio/UI/Button");
    // The callback keeps a Ref and tests it at each click, so a click does nothing once the audio
    // player is gone.
    BuildShowcaseCanvas(uiRoot, [source = Ref<AudioSource>(click)] {
        if (source) source->Play();
    });
}

}  // namespace

// Columns run to the right and rows run down, with the middle cell on the board's centre. Cell (4,
// 4) is at (0, 0.3); cell (0, 0) is at x = -4 * 0.56 = -2.24 and y = 0.3 + 4 * 0.56 = 2.54.
Vec2 ShowcaseLayout::CellCentre(int col, int row) {
    return {(float(col) - (COLUMNS - 1) / 2.0f) * PITCH, BOARD_Y + ((ROWS - 1) / 2.0f - float(row)) * PITCH};
}

// Each string is one row from the top, each digit one column from the left: (2, 0) reads '2' and
// gives 2. Both indexes must be 0 to 8, as nothing checks them. The local ROWS hides the layout's
// constant of that name, which still sets the array's size.
int ShowcaseLayout::BlockAt(int col, int row) {
    // Patches of one colour here and there, like a board a few moves in.
    static constexpr std::array<const char*, ROWS> ROWS = {
        "112233445", "112234455", "661234455", "663333216", "644552216",
        "544552116", "522661133", "422664433", "411664433",
    };
    return ROWS[size_t(row)][size_t(col)] - '0';
}

std::string ShowcaseLayout::PictureAt(int col, int row) {
    // Two boosters among the blocks, as a board looks after a few good moves.
    if (col == 7 && row == 4) return "Boosters/Dynamite";
    // The boosters are tested first, so the digits the table holds for these two cells do not
    // show.
    if (col == 1 && row == 3) return "Boosters/HorizontalBomb";
    return fmt::format("Tiles/Block{}", BlockAt(col, row));
}

// Both main functions load the scene by this same string, so a new name has to be changed there
// too.
void RegisterShowcase(SceneManager& scenes) {
    scenes.Register("Showcase", Build);
}

}  // namespace brixel
