/*
 * Wraps a view's build function in a factory and registers it under the view's path.
 */
#include "ui/ViewTemplate.h"

#include "host/Resources.h"
#include "host/ui/RectTransform.h"

namespace brixel {

void RegisterViewTemplate(std::string path, std::function<void(host::Object& root)> build) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The name and the build function are captured by value, because the factory can run after
    // this call has returned, and more than once.
    host::Resources::RegisterTemplate(path, [name, build = std::move(build)](host::Object* parent) {
        host::Object* root = host::CreateObject(name, parent);
        root->SetActive(false);
        auto* rect = root->AddComponent<host::ui::RectTransform>();
        rect->Stretch();
        build(*root);
        root->SetActive(true);
        return root;
    });
}

}  // namespace brixel
