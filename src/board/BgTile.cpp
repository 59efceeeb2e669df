/*
 * Builds the tiles drawn behind the board and keeps them in step with it. CreateBackgroundTiles
 * drops the old set, makes one tile per grid cell, gives it an index and a colour, refreshes it,
 * and adds the curtain last. A tile holds the pieces of all four quadrants, and a refresh only
 * switches them on or off by which neighbouring cells are empty. SetInfo has to come before
 * RefreshBg, which works out column and row from the index and ends by tinting the fills it has
 * just switched on.
 */
#include "board/BgTile.h"

#include <algorithm>

#include "board/BoardCurtain.h"
#include "board/GameScene.h"
#include "board/Level.h"
#include "board/SetLayer.h"
#include "host/Assets.h"
#include "host/SpriteRenderer.h"

namespace Tessel {

namespace {

// Every piece picture covers the whole cell and reaches a tenth of a cell beyond it on each side
// (its quadrant is drawn inside), so all pieces sit centred on the cell at 1.2 cells.
constexpr float PIECE_SCALE = 1.2f;
// The edge pieces of each quadrant's holder: its horizontal-side edge, then its vertical-side one.
const char* const SIDE_NAMES[4][2] = {{"L", "T"}, {"R", "T"}, {"L", "B"}, {"R", "B"}};

// A picture that does not resolve leaves the renderer without one, but the object is still made,
// so the quadrant lists keep their four entries.
host::Object* Piece(host::Object* parent, const std::string& name, const std::string& picture, float cell) {
    host::Object* o = host::CreateObject(name, parent);
    host::PicturePtr pic =
        host::Assets::Resolve(picture, {".svg", ".png"}) ? host::LoadPicture(picture) : nullptr;
    auto* sr = o->AddComponent<host::SpriteRenderer>(pic, "Bg", 0);
    sr->size = host::Vec2{cell * PIECE_SCALE, cell * PIECE_SCALE};
    return o;
}

void Off(host::Object* o) {
    if (!o) return;
    o->SetActive(false);
    GameUtil::SetLayer(*o, o->layer, "Bg", 0);
}

void Show(const host::Ref<host::Object>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

host::Object* MakeBgTile(host::Object* parent, float cell) {
    host::Object* root = host::CreateObject("Background", parent);
    auto* bg = root->AddComponent<BgTile>();
    for (int q = 0; q < 4; ++q) {
        const std::string qs = "_Q" + std::to_string(q) + "_Light";
        bg->normalBgs.emplace_back(
            Piece(root, "normalBg" + std::to_string(q), "Background/SquareFill" + qs, cell));
        bg->roundBgs.emplace_back(
            Piece(root, "roundBg" + std::to_string(q), "Background/RoundFill" + qs, cell));
        // The two edge strips are told apart only by name; RefreshBg finds them again through
        // SIDE_NAMES.
        host::Object* holder = host::CreateObject("normalSide" + std::to_string(q), root);
        for (const char* side : SIDE_NAMES[q])
            Piece(holder, side, std::string("Background/Edge") + side + qs, cell);
        bg->normalSides.emplace_back(holder);
        bg->outConors.emplace_back(
            Piece(root, "outConor" + std::to_string(q), "Background/OuterCorner" + qs, cell));
        bg->innerConors.emplace_back(
            Piece(root, "innerConor" + std::to_string(q), "Background/InnerCorner" + qs, cell));
    }
    return root;
}

void BgTile::RefreshBg(const GameScene& scene) {
    for (auto* list : {&innerConors, &outConors, &normalSides, &normalBgs, &roundBgs})
        for (auto& o : *list) Off(o.Get());
    const int w = scene.width();
    // A scene without width would divide by zero, so it falls back to cell 0. With w = 9, idx 20
    // is column 2, row 2.
    const int x = w > 0 ? idx % w : 0, y = w > 0 ? idx / w : 0;
    const bool v = scene.IsEmptyBlock(x, y);
    const bool g = scene.IsEmptyBlock(x - 1, y), l = scene.IsEmptyBlock(x + 1, y);
    const bool t = scene.IsEmptyBlock(x, y - 1), u = scene.IsEmptyBlock(x, y + 1);
    const bool wTL = scene.IsEmptyBlock(x - 1, y - 1), m = scene.IsEmptyBlock(x + 1, y - 1);
    const bool h = scene.IsEmptyBlock(x - 1, y + 1), o = scene.IsEmptyBlock(x + 1, y + 1);
    const bool E = !v;
    // For each quadrant, A is the neighbour to its side, B the one above or below and D the
    // diagonal one; true means empty. Cells at the rim ask for coordinates such as -1, so
    // IsEmptyBlock has to accept them.
    const bool A[4] = {g, l, g, l}, B[4] = {t, t, u, u}, D[4] = {wTL, m, h, o};
    for (int q = 0; q < 4 && q < int(normalBgs.size()); ++q) {
        const bool round = E && A[q] && B[q];
        const bool square = E && !round;
        Show(roundBgs[q], round);
        Show(normalBgs[q], square);
        Show(outConors[q], round);
        Show(normalSides[q], square);
        if (host::Object* holder = normalSides[q].Get()) {
            // A strip needs the diagonal cell empty too. If only the side cell is empty, that cell
            // draws an inner corner here, and a strip would run into it.
            if (auto* hs = holder->transform().Find(SIDE_NAMES[q][0]))
                hs->object().SetActive(A[q] && D[q] && !B[q]);
            if (auto* vs = holder->transform().Find(SIDE_NAMES[q][1]))
                vs->object().SetActive(B[q] && D[q] && !A[q]);
        }
        Show(innerConors[q], v && !A[q] && !B[q] && !D[q]);
    }
    RefreshColor();
}

// Inactive fills keep their old colour, so a fill switched on later needs another call. Edges and
// corners are not tinted.
void BgTile::RefreshColor() {
    for (auto* list : {&normalBgs, &roundBgs})
        for (auto& o : *list)
            if (o && o->activeSelf())
                if (auto* sr = o->GetComponent<host::SpriteRenderer>()) sr->color = _color;
}

void GameScene::CreateBackgroundTiles() {
    _bgTiles.clear();
    // The curtain hangs under this root too, so it goes with the old tiles.
    if (backgroundRoot_) host::Destroy(backgroundRoot_);
    backgroundRoot_ = host::CreateObject("BackgroundTiles", &object());
    const int w = width(), h = height();
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const int idx = row * w + col;
            host::Object* cell = MakeBgTile(backgroundRoot_, HorizontalPitch());
            cell->name = "Background";
            cell->transform().SetPosition(tilePositions[idx]);
            auto* bg = cell->GetComponent<BgTile>();
            host::Color c = backgroundColors.empty() ? host::Color::White()
                                                     : backgroundColors[idx % backgroundColors.size()];
            auto* bt = dynamic_cast<const BlockTile*>(level.tiles[idx].get());
            // Only a BlockTile of type Empty makes the fill clear; a null tile or one of another
            // class gets full opacity.
            c.a = bt && bt->type == BlockType::Empty ? 0.0f : 1.0f;
            bg->SetInfo(idx, c);
            bg->RefreshBg(*this);
            _bgTiles.push_back(bg);
        }
    }
    if (tilePositions.empty()) return;
    float top = tilePositions.front().y;
    for (const host::Vec2& p : tilePositions) top = std::max(top, p.y);
    // Just above the frame's top border, which reaches a little past the top row's cells.
    host::Object* curtain = host::CreateObject("BoardCurtain", backgroundRoot_);
    // Pieces are 1.2 cells across, so with equal pitches they end 0.6 above the top row's centres,
    // and 0.62 clears them. A top row at 3 with a pitch of 1 puts the edge at 3.62.
    curtain->AddComponent<BoardCurtain>()->bottomY = top + VerticalPitch() * 0.62f;
}

}  // namespace Tessel
