/*
 * Runs the object tree: world positions worked out by walking up the parents, the life cycle of
 * behaviours, and the creating, moving, copying and destroying of objects. An object in the tree
 * is owned by its parent's child list or its scene's root list, while parent_ and scene_ only
 * point back, so a move must change both the list and the pointers. The flags awoken_ and live_
 * keep callbacks paired: Awake comes once, when the object is first active, then OnEnable and
 * OnDisable take turns. Destroy only queues the object or component with the engine.
 */
#include "host/Object.h"

#include <algorithm>
#include <cmath>

#include "host/Engine.h"
#include "host/Log.h"
#include "host/Scene.h"

namespace host {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    // Turns the x axis towards the y axis for positive degrees: (1, 0) by 90 becomes (0, 1).
    const float r = degrees * DEG_TO_RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// ---- Transform ----------------------------------------------------------------------------

Transform* Transform::parent() const {
    return object_->parent_ ? &object_->parent_->transform_ : nullptr;
}
int Transform::childCount() const {
    return int(object_->children_.size());
}
Transform& Transform::GetChild(int index) const {
    return object_->children_.at(size_t(index))->transform_;
}

int Transform::GetSiblingIndex() const {
    // An object with neither a parent nor a scene is in no list and reports 0.
    const auto* list = object_->OwnerList();
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == object_) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = object_->OwnerList();
    if (!list) return;
    const int from = GetSiblingIndex();
    // The index is the place after the move, when the list is one shorter before the insert.
    // Moving A to 1 in [A, B, C] leaves [B, C], then gives [B, A, C].
    index = std::clamp(index, 0, int(list->size()) - 1);
    Object::StructureChanged();
    auto moving = std::move((*list)[size_t(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(moving));
}

void Transform::SetAsLastSibling() {
    // Any number past the end will do, as SetSiblingIndex clamps it to the last place.
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as its own child. SetParent relies on that
    // to refuse making an object its own parent.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    // Only scales are multiplied and rotation is ignored, so for a turned child under an unevenly
    // scaled parent the result is an approximation.
    for (const Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale);
    return s;
}

float Transform::rotation() const {
    float r = localRotation;
    for (const Transform* p = parent(); p; p = p->parent()) r += p->localRotation;
    return r;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent()) {
        // Each level scales, then rotates, then moves, from this transform up to the root. With
        // scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and
        // then (5, 2).
        const Vec2 xy = Rotate({p.x * t->localScale.x, p.y * t->localScale.y}, t->localRotation);
        p = Vec3(xy.x, xy.y, p.z * t->localScale.z) + t->localPosition;
    }
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in the opposite order: the outermost parent first, and at each level
    // the move, the rotation, then the scale. (5, 2) in the example there goes back through (0, 2)
    // and (2, 0) to (1, 0).
    const Vec3 local = parent() ? parent()->InverseTransformPoint(world) : world;
    const Vec3 d = local - localPosition;
    const Vec2 r = Rotate({d.x, d.y}, -localRotation);
    auto safe = [](float v) { return v == 0 ? 1e-9f : v; };
    return {r.x / safe(localScale.x), r.y / safe(localScale.y), d.z / safe(localScale.z)};
}

Vec3 Transform::position() const {
    // localPosition is already in the parent's space, so the walk begins at the parent and leaves
    // out this transform's own scale and rotation.
    return parent() ? parent()->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent() ? parent()->rotation() : 0.0f);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Object& o = *object_;
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: {} cannot become a child of its own descendant {}", o.name,
                   newParent->object_->name);
        return;
    }
    // The world values and the active state must be read before Detach, since they depend on the
    // old parents.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = o.activeInHierarchy();

    std::unique_ptr<Object> self = o.Detach();
    if (newParent) {
        o.parent_ = newParent->object_;
        o.SetSceneRecursive(newParent->object_->scene_);
        newParent->object_->children_.push_back(std::move(self));
    } else {
        Scene* s = o.scene_;
        if (!s) s = Engine::Current().scenes().ActiveScene();
        o.SetSceneRecursive(s);
        s->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 gives 3.
        // Where the parent's scale is 0, the world value is kept as it is.
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Comes last, so that callbacks see the new parent, scene and position. They run only if the
    // move changed whether the object is active in the hierarchy.
    if (o.activeInHierarchy() != wasActive) o.PropagateActive(!wasActive);
}

Transform* Transform::Find(std::string_view childName) const {
    // Looks at direct children only and returns the first match.
    for (auto& c : object_->children_)
        if (c->name == childName) return &c->transform_;
    return nullptr;
}

Transform& Component::transform() const {
    return object_->transform();
}

// ---- Behaviour ----------------------------------------------------------------------------

namespace {

void Wake(Behaviour& b) {
    b.Awake();
}

}  // namespace

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Object::StructureChanged();
    // On an inactive object only the flag changes; PropagateActive reads it when the object
    // becomes active.
    if (!object().activeInHierarchy() || !awoken_) return;
    if (enabled && !live_) {
        // Set before the callback, so an OnEnable that disables its own behaviour still gets the
        // matching OnDisable.
        live_ = true;
        OnEnable();
    } else if (!enabled && live_) {
        live_ = false;
        OnDisable();
    }
}

void Behaviour::NotifyDestroyed() {
    // A behaviour that is live gets OnDisable before OnDestroy; one that is not gets OnDestroy
    // alone.
    if (live_) {
        live_ = false;
        OnDisable();
    }
    OnDestroy();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object().activeInHierarchy();
}

TaskId Behaviour::StartTask(Task task) {
    return Engine::Current().tasks().Start(std::move(task), this);
}
void Behaviour::StopAllTasks() {
    // Does nothing when there is no engine, whereas StartTask needs one.
    if (auto* e = Engine::CurrentOrNull()) e->tasks().StopAll(this);
}

// ---- Object -------------------------------------------------------------------------------

Object::Object(std::string n) : name(std::move(n)) {
    StructureChanged();
}

Object::~Object() {
    StructureChanged();
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

void Object::NotifyDestroyedTree() {
    // By index: an OnDestroy may add children, which then get their own notice.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyDestroyedTree();
    for (auto* b : GetComponents<Behaviour>()) b->NotifyDestroyed();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::Attach(std::unique_ptr<Component> c) {
    // Must be set before Awake runs below, since transform() reaches the object through it.
    c->object_ = this;
    absent_ = 0;
    StructureChanged();
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        if (auto* e = Engine::CurrentOrNull()) e->RegisterBehaviour(b);
        if (activeInHierarchy()) {
            b->awoken_ = true;
            Wake(*b);
            // Checked afresh because Awake may have disabled the behaviour, switched the object
            // off, or already caused OnEnable.
            if (b->enabled_ && !b->live_ && activeInHierarchy()) {
                b->live_ = true;
                b->OnEnable();
            }
        }
    }
}

void Object::PropagateActive(bool nowActive) {
    // Snapshot: a callback may add components or children.
    std::vector<Ref<Behaviour>> bs;
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
    for (auto& r : bs) {
        // The Ref is asked again on each turn, as an earlier callback may have removed this
        // behaviour.
        Behaviour* b = r.Get();
        if (!b) continue;
        if (nowActive) {
            if (!b->awoken_) {
                b->awoken_ = true;
                Wake(*b);
            }
            if (b->enabled_ && !b->live_ && activeInHierarchy()) {
                b->live_ = true;
                b->OnEnable();
            }
        } else if (b->live_) {
            b->live_ = false;
            b->OnDisable();
        }
    }
    std::vector<Ref<Object>> kids;
    for (auto& ch : children_) kids.emplace_back(ch.get());
    // A child that is itself switched off was inactive before and stays so, and its whole subtree
    // is skipped.
    for (auto& k : kids)
        if (Object* ch = k.Get(); ch && ch->activeSelf_) ch->PropagateActive(nowActive);
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    StructureChanged();
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    const bool after = activeInHierarchy();
    // Under an inactive parent both values are false, so only the flag changes and no callback
    // runs.
    if (before != after) PropagateActive(after);
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

std::vector<std::unique_ptr<Object>>* Object::OwnerList() {
    return parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
}

std::unique_ptr<Object> Object::Detach() {
    auto* list = OwnerList();
    if (!list) return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->get() == this) {
            // Ownership is taken out before the erase, which would otherwise destroy the object.
            // scene_ is left alone, and SetParent uses it to make the object a root of the same
            // scene.
            auto self = std::move(*it);
            list->erase(it);
            StructureChanged();
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

namespace {
// Visits objects depth first, parents before children, until f returns true. An object that is
// inactive or waiting for destruction is skipped with everything below it.
template <class F>
void VisitLoaded(F&& f) {
    auto* e = Engine::CurrentOrNull();
    if (!e) return;
    struct Walker {
        static bool Walk(Object& o, F& f) {
            if (!o.activeSelf() || o.destroyPending()) return false;
            if (f(o)) return true;
            for (int i = 0; i < o.transform().childCount(); ++i)
                if (Walk(o.transform().GetChild(i).object(), f)) return true;
            return false;
        }
    };
    bool done = false;
    e->scenes().ForEachRoot([&](Object& root) {
        // ForEachRoot is not told to stop, so the flag makes the remaining roots do nothing.
        if (!done) done = Walker::Walk(root, f);
    });
}
}  // namespace

Object* Object::Find(std::string_view n) {
    Object* found = nullptr;
    VisitLoaded([&](Object& o) {
        if (o.name != n) return false;
        found = &o;
        return true;
    });
    return found;
}

Object* Object::FindWithTag(std::string_view t) {
    Object* found = nullptr;
    VisitLoaded([&](Object& o) {
        if (o.tag != t) return false;
        found = &o;
        return true;
    });
    return found;
}

std::vector<Object*> Object::FindObjectsWithTag(std::string_view t) {
    std::vector<Object*> out;
    VisitLoaded([&](Object& o) {
        if (o.tag == t) out.push_back(&o);
        // Never stops the walk, so that all matches are gathered.
        return false;
    });
    return out;
}

// ---- free functions -----------------------------------------------------------------------

Object* CreateObject(std::string name, Object* parent) {
    if (parent) {
        auto child = std::make_unique<Object>(std::move(name));
        Object* raw = child.get();
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(child));
        return raw;
    }
    // Without a parent the object becomes a root of the active scene, or of the persistent one
    // when none is active.
    Scene* s = Engine::Current().scenes().ActiveScene();
    if (!s) s = &Engine::Current().scenes().PersistentScene();
    return s->CreateObject(std::move(name));
}

void Object::CopyInto(Object& dst, const Object& src) {
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.transform().localPosition = src.transform().localPosition;
    dst.transform().localRotation = src.transform().localRotation;
    dst.transform().localScale = src.transform().localScale;
    for (auto& c : src.components()) {
        // A component that gives no copy is reported and left out, and the rest are still copied.
        auto copy = c->Clone();
        if (!copy) {
            Log::Warn("Instantiate: a component of {} cannot be copied and was left out", src.name);
            continue;
        }
        dst.Attach(std::move(copy));
    }
    for (auto& sc : src.children_) {
        Object* dc = CreateObject(sc->name, &dst);
        // Set directly, not through SetActive, so no callbacks run while the copy is half built.
        // The name is passed to CreateObject, as CopyInto copies neither.
        dc->activeSelf_ = sc->activeSelf_;
        CopyInto(*dc, *sc);
    }
}

Object* Instantiate(const Object& original, Object* parent, bool worldPositionStays) {
    // Built inactive so that every component is in place before any Awake runs.
    Object* root = CreateObject(original.name, parent);
    root->activeSelf_ = false;
    Object::CopyInto(*root, original);
    // Done before activation, so Awake sees the final position. Only the position is kept in world
    // terms; rotation and scale stay as copied local values.
    if (worldPositionStays && parent) root->transform().SetPosition(original.transform().position());
    root->SetActive(original.activeSelf());
    return root;
}

void Destroy(Object* object) {
    if (!object || object->destroyPending_) return;
    // Makes a second Destroy do nothing and hides the object from the Find functions at once,
    // before the engine handles its queue.
    object->destroyPending_ = true;
    Object::StructureChanged();
    Engine::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component) return;
    Engine::Current().QueueDestroy(component);
}

void DontDestroyOnLoad(Object* object) {
    if (!object) return;
    if (object->transform().parent()) {
        Log::Warn("DontDestroyOnLoad only works for root objects ({})", object->name);
        return;
    }
    Scene& persistent = Engine::Current().scenes().PersistentScene();
    // Returning here keeps an object that is already persistent at its place among the roots.
    if (object->scene() == &persistent) return;
    auto self = object->Detach();
    object->SetSceneRecursive(&persistent);
    persistent.roots_.push_back(std::move(self));
}

}  // namespace host
