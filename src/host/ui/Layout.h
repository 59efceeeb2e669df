#pragma once
// Automatic layout: a row of children, and rectangles that take their content's size.
#include "host/Object.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

namespace host::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Something that sizes or places rectangles; the canvas runs the enabled ones before drawing.
class LayoutController : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    virtual void SetLayout() = 0;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, LayoutController> {
  public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // Places the children inside this object's rectangle.
    void SetLayout() override;
    float PreferredWidth() const;
    float PreferredHeight() const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Cloneable<ContentSizeFitter, LayoutController> {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayout() override;
};

// Preferred size of an object in canvas units: from its layout group, else its graphics, else
// its current rectangle.
float PreferredSize(const Object& object, Axis axis);

// Runs the fitters and layout groups of a subtree, children before parents.
void RunLayout(Object& root);

}  // namespace host::ui
