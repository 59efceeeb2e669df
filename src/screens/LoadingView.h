#pragma once
// The loading screen shown during a scene switch (flow/Transition): a random tip with its picture
// and a bar that follows LOADING_PROCESS (0 to 1).
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "host/Graphics.h"
#include "host/Object.h"
#include "ui/BaseContext.h"
#include "ui/BaseView.h"

namespace host::ui {
class Image;
class Text;
}  // namespace host::ui

namespace brixel {

struct SceneLoadingContext : BaseContext {
    SceneLoadingContext();
    // The switch is about to take the loading screen down: the next scene may set up its own
    // screen under it now, so the first frame without it is a settled one.
    bool leaving = false;
};

class SceneLoadingView : public BaseView {
  public:
    host::Ref<host::ui::Image> barFill;
    host::Ref<host::ui::Text> tipText;
    host::Ref<host::ui::Image> tipIcon;
    std::vector<host::PicturePtr> tipIcons;
    std::vector<std::string> tips;
    float barValue = 0;

    void OnInit() override;
    void OnEnter(std::shared_ptr<BaseContext> context) override;
    void OnExit(std::shared_ptr<BaseContext> context) override;
    void OnDestroy() override;
    void ShowRandomTip();
    void SetLoading(float value);

    static void Build(host::Object& root);

  private:
    void OnLoadingProcess(const std::any& value);
    bool listening_ = false;
};

}  // namespace brixel
