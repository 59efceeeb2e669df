#pragma once
// An item button: the first press asks for confirmation while the player has the use-item hint;
// otherwise (and after OK, which clears the hint) it posts USE_ITEM.
#include "host/Object.h"

namespace host::ui {
class Button;
class Text;
}  // namespace host::ui

namespace brixel {

class BtnUseItem : public host::Behaviour {
  public:
    host::Ref<host::ui::Button> btn;
    host::Ref<host::Object> adGroup;
    host::Ref<host::Object> freeGroup;
    host::Ref<host::ui::Text> cntTxt;

    void Start() override;
    void UseItem();
};

}  // namespace brixel
