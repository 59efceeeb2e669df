#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
// Objects are owned by their parent or by their scene; everyone else holds a Ref.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/Math.h"
#include "host/Ref.h"

namespace host {

class Object;
class Scene;
class Task;
using TaskId = uint64_t;

// Position, z rotation (degrees) and scale relative to the parent.
class Transform {
  public:
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale = Vec3::One();

    Object& object() const { return *object_; }
    Transform* parent() const;
    int childCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Reparents under `parent` (null: the scene root). With worldPositionStays the object keeps
    // where it is on screen; otherwise it keeps its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Transform* Find(std::string_view childName) const;

  private:
    friend class Object;
    explicit Transform(Object* o) : object_(o) {}
    Object* object_;
};

class Component : public Trackable {
  public:
    Component() = default;
    Component(const Component&) = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    // Copies the component for Instantiate; components that cannot be copied return null.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  private:
    friend class Object;
    Object* object_ = nullptr;
};

// `dynamic_cast<T*>(c)`, remembering for each concrete component type where its T lies. A cast
// compares type names all the way up the hierarchy, and the frame's walks over the scenes ask
// most objects for components they do not have (masks, groups, drawables) or for a base of the
// one they have (a Graphic of an Image). Within one concrete type every base sits at the same
// offset, so the first answer serves every later object of that type.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        constexpr std::ptrdiff_t NOT_A_T = PTRDIFF_MIN;
        // A small table by the type's address: a collision only means asking dynamic_cast again.
        struct Known {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = NOT_A_T;
        };
        thread_local std::array<Known, 128> known{};
        const std::type_info* type = &typeid(*c);
        Known& k = known[(reinterpret_cast<uintptr_t>(type) / alignof(std::type_info)) % known.size()];
        char* const base = reinterpret_cast<char*>(c);
        if (k.type != type) {
            T* t = dynamic_cast<T*>(c);
            k = {type, t ? reinterpret_cast<char*>(t) - base : NOT_A_T};
            return t;
        }
        return k.offset == NOT_A_T ? nullptr : reinterpret_cast<T*>(base + k.offset);
    }
}

// Gives a component a Clone that copy-constructs it.
template <class Derived, class Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A component the engine calls: lifecycle, every frame, application pause and quit.
class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    // Called once a frame. A behaviour that does not override it is dropped from the frame's
    // update list after its first frame (this base version marks it), so a screen of a few
    // thousand images and texts pays only for the behaviours that do something each frame.
    // Overrides must not call it.
    virtual void Update() { noUpdate_ = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Starts a task owned by this behaviour: it ends when the behaviour is destroyed.
    TaskId StartTask(Task task);
    void StopAllTasks();

  private:
    friend class Object;
    friend class Engine;
    // OnDisable (when it is live) and then OnDestroy, as the behaviour is about to be freed.
    void NotifyDestroyed();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and OnDisable not yet
    bool noUpdate_ = false;
};

class Object : public Trackable {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    explicit Object(std::string name = "Object");
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        const uint64_t bit = AbsentBit<T>();
        if (absent_ & bit) return nullptr;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        absent_ |= bit;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls f(T*) for each component that is a T, in order, without building a list: the frame's
    // walks over the scenes ask this of every object.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        const uint64_t bit = AbsentBit<T>();
        if (absent_ & bit) return;
        bool any = false;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) {
                any = true;
                f(t);
            }
        if (!any) absent_ |= bit;
    }
    // Searches this object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Searches this object and its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Changes whenever the tree could draw differently in what it holds or in its order: an
    // object made or freed, a component added or removed, a parent, sibling order, active or
    // enabled flag changed, a destruction queued, a scene switched. Walks that keep what they
    // found over the whole tree (the drawables in drawing order) start again when it moves.
    static uint64_t StructureVersion() { return structureVersion_; }
    static void StructureChanged() { ++structureVersion_; }

    // Active objects of the loaded scenes, by name or tag.
    static Object* Find(std::string_view name);
    static Object* FindWithTag(std::string_view tag);
    static std::vector<Object*> FindObjectsWithTag(std::string_view tag);

  private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Behaviour;
    friend Object* CreateObject(std::string, Object*);
    friend Object* Instantiate(const Object&, Object*, bool);
    friend void Destroy(Object*);
    friend void Destroy(Component*);
    friend void DontDestroyOnLoad(Object*);

    static void CopyInto(Object& dst, const Object& src);
    // Most look-ups ask an object for a kind of component it does not have (a group, a mask, a
    // canvas of its own). The first 64 kinds asked for get a bit each, set on the object once it
    // is known to have none; adding a component clears them all, removing one cannot make a kind
    // appear.
    template <class T>
    static uint64_t AbsentBit() {
        static const int slot = nextAbsentSlot_++;
        return slot < 64 ? uint64_t(1) << slot : 0;
    }
    // Tells every behaviour of the tree, children first, that it is about to be freed.
    void NotifyDestroyedTree();

    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);
    void SetSceneRecursive(Scene* s);
    std::unique_ptr<Object> Detach();
    // The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<Object>>* OwnerList();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }

    Transform transform_{this};
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    static inline uint64_t structureVersion_ = 0;
    static inline std::atomic<int> nextAbsentSlot_{0};
    mutable uint64_t absent_ = 0;
};

// Creates an object in the active scene (or under `parent`).
Object* CreateObject(std::string name, Object* parent = nullptr);
// Copies an object with its children and copyable components (flying copies of tiles, pools).
Object* Instantiate(const Object& original, Object* parent = nullptr, bool worldPositionStays = false);
// Destruction is deferred to the end of the frame; Refs read null from then on.
void Destroy(Object* object);
void Destroy(Component* component);
// Moves a root object into the scene that outlives scene loads.
void DontDestroyOnLoad(Object* object);

}  // namespace host
