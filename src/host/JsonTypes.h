#pragma once
// The registry of classes that a JSON file may name in a "$type" member.
//
// A concrete record is registered under its full class name together with the declared types
// it may stand in for (its bases), for instance
//
//     host::json::TypeRegistry::Register<BlockTile, LevelTile>("Tessel.Game.Common.BlockTile");
//     host::json::TypeRegistry::Name<Goal>("Tessel.Game.Common.Goal");   // abstract: name only
//
// Registering is idempotent; registering a name again replaces the earlier entry. Polymorphic
// records declare `virtual void Fields(host::json::Mapper&)`, each override calling its base's.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace host::json {

class TypeRegistry {
  public:
    template <class T, class... Bases>
    static void Register(std::string fullName) {
        static_assert(!std::is_abstract_v<T>, "only concrete classes can be made from a \"$type\"");
        static_assert((std::is_base_of_v<Bases, T> && ...), "each listed type must be a base");
        Entry e;
        e.name = fullName;
        e.type = typeid(T);
        e.makers.emplace(typeid(T), [] { return static_cast<void*>(new T()); });
        (e.makers.emplace(typeid(Bases), [] { return static_cast<void*>(static_cast<Bases*>(new T())); }),
         ...);
        Add(std::move(e));
    }

    // Names a type without making it constructible by name (used for the declared element
    // type of a list in error texts, e.g. an abstract base).
    template <class T>
    static void Name(std::string fullName) {
        std::lock_guard lock(Mutex());
        Names()[typeid(T)] = std::move(fullName);
    }

    // Null when `fullName` is not registered. Otherwise a new object of the named class as a
    // `Slot*` (cast from the returned pointer), or null in `*fits` = false when that class
    // cannot stand in for `Slot`.
    template <class Slot>
    static Slot* Make(std::string_view fullName, bool* known, bool* fits) {
        std::function<void*()> maker;
        {
            std::lock_guard lock(Mutex());
            auto it = Entries().find(std::string(fullName));
            *known = it != Entries().end();
            if (!*known) return nullptr;
            auto m = it->second.makers.find(typeid(Slot));
            *fits = m != it->second.makers.end();
            if (!*fits) return nullptr;
            maker = m->second;
        }
        return static_cast<Slot*>(maker());
    }

    // The registered name of a type; `fallback` when it has none.
    static std::string NameOf(std::type_index type, std::string fallback = {});

  private:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::unordered_map<std::type_index, std::function<void*()>> makers;
    };
    static void Add(Entry e);
    static std::mutex& Mutex();
    static std::unordered_map<std::string, Entry>& Entries();
    static std::unordered_map<std::type_index, std::string>& Names();
};

}  // namespace host::json
