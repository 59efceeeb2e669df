#include "host/DrawScene.h"

#include <algorithm>
#include <vector>

#include "host/Camera.h"
#include "host/Drawable.h"
#include "host/Engine.h"
#include "host/Log.h"
#include "host/Services.h"

namespace host {
namespace {

struct Entry {
    Drawable* drawable;
    int rank, order, index;
    int layer;
    bool overlay;
};

// Depth first over the active objects, the active scene before the persistent one; the visit
// number is the hierarchy order.
void Collect(Object& o, std::vector<Entry>& out, int& index) {
    if (!o.activeSelf() || o.destroyPending()) return;
    const int mine = index++;
    for (auto& c : o.components())
        if (auto* d = ComponentCast<Drawable>(c.get()); d && d->enabled())
            out.push_back({d, 0, 0, mine, 0, false});
    for (int i = 0; i < o.transform().childCount(); ++i)
        Collect(o.transform().GetChild(i).object(), out, index);
}

// The drawables in hierarchy order, found again only when the tree's structure has changed: a
// map of 450 level buttons has a handful of drawables among a few thousand objects. Their sorting
// values and layers are read every frame, since those are plain fields.
const std::vector<Entry>& DrawablesInHierarchyOrder(Engine& engine) {
    struct Found {
        const Engine* engine = nullptr;
        uint64_t version = 0;
        std::vector<Entry> entries;
    };
    static Found found;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Services::OnReset([] { found = Found(); });
    }
    if (found.engine != &engine || found.version != Object::StructureVersion() || found.entries.empty()) {
        found.entries.clear();
        int index = 0;
        engine.scenes().ForEachRoot([&](Object& root) { Collect(root, found.entries, index); });
        found.engine = &engine;
        found.version = Object::StructureVersion();
    }
    return found.entries;
}

void DrawOne(Graphics& g, Drawable& d, const Camera* camera) {
    try {
        d.Draw(g, camera);
    } catch (const std::exception& ex) {
        Log::Error("drawing {} failed: {}", d.object().name, ex.what());
    }
}

}  // namespace

void DrawScene(Graphics& g) {
    auto* engine = Engine::CurrentOrNull();
    if (!engine) return;
    ScreenSizeScope screen(g.OutputSize());

    std::vector<Entry> entries = DrawablesInHierarchyOrder(*engine);
    for (Entry& e : entries) {
        const Drawable& d = *e.drawable;
        e.rank = d.SortingLayerRank();
        e.order = d.SortingOrder();
        e.layer = d.object().layer;
        e.overlay = d.IsOverlay();
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });

    std::vector<Camera*> cameras = Camera::AllCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : cameras) {
        const Rect px = cam->pixelRect();
        if (px.w <= 0 || px.h <= 0) continue;
        g.PushClip(px);
        if (cam->clearFlags == CameraClearFlags::SolidColor)
            g.FillRect(px, cam->backgroundColor.WithAlpha(1));
        for (auto& e : entries)
            if (!e.overlay && cam->Shows(e.layer)) DrawOne(g, *e.drawable, cam);
        g.PopClip();
    }
    for (auto& e : entries)
        if (e.overlay) DrawOne(g, *e.drawable, nullptr);
}

}  // namespace host
