/*
 * Moves renderers and nested sorted canvases to a new order while keeping their spacing, by adding
 * offsets recorded on the first SetOrder call.
 */
#include "ui/UIAutoLayer.h"

#include "host/Renderer.h"
#include "host/ui/Canvas.h"

namespace brixel {

void UIAutoLayer::SetOrder(int order) {
    order_ = order;
    // The first call learns the authored orders; later ones only move them.
    if (!captured_) {
        captured_ = true;
        for (auto* r : object().GetComponentsInChildren<host::Renderer>(true))
            offsets_.push_back({r, nullptr, r->sortingOrder});
        for (auto* c : object().GetComponentsInChildren<host::ui::Canvas>(true))
            if (c->overrideSorting && !c->isRootCanvas()) offsets_.push_back({nullptr, c, c->sortingOrder});
    }
    // The order is added to the stored offset, not to the current order: offset 3 gives 103 at
    // order 100 and 203 at 200. Entries whose Refs are both null are skipped.
    for (auto& o : offsets_) {
        if (auto* r = o.renderer.Get()) {
            r->sortingLayerName = sortingLayerName;
            r->sortingOrder = order + o.offset;
        } else if (auto* c = o.canvas.Get()) {
            c->sortingLayerName = sortingLayerName;
            c->sortingOrder = order + o.offset;
        }
    }
}

}  // namespace brixel
