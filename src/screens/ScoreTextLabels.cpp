/*
 * Copies the board's score texts onto labels of the screen, matching them by index and not by
 * identity: the first text drives ScoreText0, the next ScoreText1. Text, place and alpha are
 * written on every call, so a label can serve another text the next time.
 */
#include "screens/ScoreTextLabels.h"

#include <string>

#include "board/GameScene.h"
#include "board/GameUi.h"
#include "board/ObjectPool.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "ui/ScreenArt.h"

namespace brixel {

void SyncScoreTexts(host::Object& screen, Tessel::GameScene& scene) {
    // Without a pool it returns before the layer is made, and labels already there stay untouched.
    if (!scene.scoreTextPool) return;
    host::Transform* layerT = screen.transform().Find("ScoreTexts");
    host::Object* layer =
        layerT ? &layerT->object()
               : host::ui::CreateUiObject("ScoreTexts", &screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    // Drawn over the panels.
    layer->transform().SetAsLastSibling();
    const auto texts = scene.scoreTextPool->object().GetComponentsInChildren<Tessel::ScoreText>();
    int shown = 0;
    for (const Tessel::ScoreText* t : texts) {
        const std::string name = "ScoreText" + std::to_string(shown++);
        host::Transform* labelT = layer->transform().Find(name);
        host::ui::Text* label = labelT ? labelT->object().GetComponent<host::ui::Text>() : nullptr;
        // Made on first need and found by name afterwards, so the look is set up once.
        if (!label) {
            label = art::Label(layer, name, "", 64, art::TEXT_GOLD, {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 90});
            label->outline = true;
            label->outlineColor = art::TEXT_DARK;
            label->outlineWidth = 4;
        }
        label->object().SetActive(true);
        label->text = t->text;
        label->rectTransform().anchoredPosition = t->anchoredPosition;
        label->color.a = t->alpha;
    }
    // Spare labels are hidden, not destroyed: going from three texts to one hides labels 1 and 2.
    for (int i = shown; i < layer->transform().childCount(); ++i)
        layer->transform().GetChild(i).object().SetActive(false);
}

}  // namespace brixel
