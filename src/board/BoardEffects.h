#pragma once
// The board's effect objects: what each effect pool's template shows when it is taken (pieces,
// sparks, smoke, flashes, glows, trails, lasers), tinted as the tile tables say.
#include <string>
#include <string_view>
#include <vector>

#include "host/Graphics.h"
#include "host/Object.h"

namespace Tessel {

// Restarts an effect every time it is taken from its pool: clears what its last use left, and
// plays its particles on the first frame unless whoever placed it already did. With
// `tintFromScatter`, the sparks take the colour given to the root's piece scatter.
class EffectPlayer : public host::Cloneable<EffectPlayer, host::Behaviour> {
  public:
    bool tintFromScatter = false;
    void OnEnable() override;
    void Update() override;

  private:
    bool started_ = false;
};

// A sprite that grows and fades once per use.
class FlashSprite : public host::Cloneable<FlashSprite, host::Behaviour> {
  public:
    float duration = 0.4f;
    float scaleFrom = 0.5f, scaleTo = 1.5f;
    float alphaFrom = 1, alphaTo = 0;
    float spin = 0;  // degrees per second
    // Stretch along one axis only (line blasts): 0 both, 1 x, 2 y.
    int axis = 0;
    void OnEnable() override { elapsed_ = 0; }
    void Update() override;
    // The scale it gives its object `seconds` into a use.
    host::Vec3 ScaleAt(float seconds) const;

  private:
    float elapsed_ = 0;
};

// A glow that breathes while shown, a few breaths at a time.
class GlowPulse : public host::Cloneable<GlowPulse, host::Behaviour> {
  public:
    float period = 1.0f;
    float alphaLow = 0.55f, alphaHigh = 1;
    float scaleLow = 0.96f, scaleHigh = 1.08f;
    float spin = 0;
    // Pulses this many times, then holds its brightest for `restFor` seconds and pulses on.
    int restAfter = 3;
    float restFor = 12;
    void OnEnable() override {
        elapsed_ = shown_ = 0;
        resting_ = false;
    }
    void Update() override;
    // Its scale `seconds` into its first breath.
    float ScaleAt(float seconds) const;

  private:
    float elapsed_ = 0, shown_ = 0;
    bool resting_ = false;
};

// Turns the object so that its picture's head points where it is moving (trails).
class FaceMotion : public host::Cloneable<FaceMotion, host::Behaviour> {
  public:
    void OnEnable() override { known_ = false; }
    void Update() override;

  private:
    bool known_ = false;
    host::Vec3 last_;
};

// The colour bomb's beam: a flickering width and sparks running at its far end.
class LaserPulse : public host::Cloneable<LaserPulse, host::Behaviour> {
  public:
    void OnEnable() override { elapsed_ = 0; }
    void Update() override;

  private:
    float elapsed_ = 0;
};

// How much a combo's two boosters shrink as they circle into one another (a fraction of their size).
constexpr float COMBO_SHRINK = 0.4f;

// Shows the two boosters of a combo circling into one another.
class ComboPair : public host::Cloneable<ComboPair, host::Behaviour> {
  public:
    float duration = 0.6f;
    void OnEnable() override { elapsed_ = 0; }
    void Update() override;

  private:
    float elapsed_ = 0;
};

// The sparks' colour of each colour block, Block1 … Block6: the colour of its picture.
const std::vector<host::Color>& BlockSparkColors();

// Dresses an effect template made by a board pool ("Effects/…") by the recipe of its name; a name
// with no recipe is logged and keeps only what its template has.
void DressEffect(std::string_view path, host::Object& effect);
// Whether DressEffect has a recipe for `path` ("Effects/Smoke"), and the names of all it has.
bool HasEffectRecipe(std::string_view path);
std::vector<std::string> EffectRecipeNames();

}  // namespace Tessel
