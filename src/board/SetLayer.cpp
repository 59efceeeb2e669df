/*
 * Walks a visual's whole transform tree depth first, stamping layer and sorting values.
 */
#include "board/SetLayer.h"

#include "host/Renderer.h"

namespace Tessel::GameUtil {

void SetLayer(host::Object& object, int layer, std::string_view sortLayer, int sortOrder) {
    object.layer = layer;
    if (auto* r = object.GetComponent<host::Renderer>()) {
        r->sortingLayerName = std::string(sortLayer);
        if (sortOrder >= 0) r->sortingOrder = sortOrder;
    }
    auto& t = object.transform();
    // From 3, the first two children get 6 and 7, the first grandchild 12.
    for (int i = 0; i < t.childCount(); ++i)
        SetLayer(t.GetChild(i).object(), layer, sortLayer, sortOrder * 2 + i);
}

}  // namespace Tessel::GameUtil
