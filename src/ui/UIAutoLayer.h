#pragma once
// Keeps the sprites, particles and nested canvases inside a view drawn with the view: when the UI
// manager gives the view's canvas a new sorting order, each renderer under this component gets that
// order plus the offset it was authored with.
#include <vector>

#include "host/Object.h"

namespace host {
class Renderer;
namespace ui {
class Canvas;
}
}  // namespace host

namespace brixel {

class UIAutoLayer : public host::Cloneable<UIAutoLayer, host::Behaviour> {
  public:
    // The sorting layer every renderer under it is moved to.
    std::string sortingLayerName = "ForwardUI";

    virtual void SetOrder(int order);
    int order() const { return order_; }

  private:
    struct Offset {
        host::Ref<host::Renderer> renderer;
        host::Ref<host::ui::Canvas> canvas;
        int offset;
    };
    std::vector<Offset> offsets_;
    bool captured_ = false;
    int order_ = 0;
};

}  // namespace brixel
