#pragma once
// The members of a JSON object, in the order they were added (written files follow the records'
// declaration order).
//
// nlohmann's ordered map keeps them in a vector of std::pair<const Key, T>. That pair cannot be
// moved without the chance of a throw (its const key can only be copied), so each time the vector
// grew it copied every member whole, and a member's value is a tree: a file of nested objects
// was copied over and over, once per level of recursion, until the stack ran out. Here the vector
// grows by hand, copying only the keys and moving the values, so no tree is ever copied by
// adding a member.
#include <nlohmann/ordered_map.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

namespace host::json {

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
struct OrderedMembers : nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
    using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;
    using Container = typename Base::Container;
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::key_type;
    using typename Base::mapped_type;
    using typename Base::size_type;
    using typename Base::value_type;

    OrderedMembers() noexcept(noexcept(Base())) = default;
    explicit OrderedMembers(const Allocator& alloc) : Base(alloc) {}
    template <class It>
    OrderedMembers(It first, It last, const Allocator& alloc = Allocator()) : Base(first, last, alloc) {}
    OrderedMembers(std::initializer_list<value_type> init, const Allocator& alloc = Allocator())
        : Base(init, alloc) {}

    template <class K>
    std::pair<iterator, bool> emplace(K&& key, T&& value) {
        if (auto it = Find(key); it != this->end()) return {it, false};
        MakeRoom();
        Container::emplace_back(std::forward<K>(key), std::move(value));
        return {std::prev(this->end()), true};
    }

    template <class K>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <class K>
    const T& operator[](K&& key) const {
        return this->at(std::forward<K>(key));
    }

    std::pair<iterator, bool> insert(value_type&& value) {
        return emplace(value.first, std::move(value.second));
    }
    std::pair<iterator, bool> insert(const value_type& value) {
        if (auto it = Find(value.first); it != this->end()) return {it, false};
        MakeRoom();
        Container::push_back(value);
        return {std::prev(this->end()), true};
    }
    template <class InputIt,
              class = std::enable_if_t<std::is_convertible_v<
                  typename std::iterator_traits<InputIt>::iterator_category, std::input_iterator_tag>>>
    void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) insert(*first);
    }

  private:
    template <class K>
    iterator Find(const K& key) {
        return std::find_if(this->begin(), this->end(), [&](const value_type& m) { return m.first == key; });
    }

    // Room for one more member without the vector's own regrowth: a new block is filled with
    // copied keys and moved values. Should a key copy throw, the values go back where they were.
    void MakeRoom() {
        if (this->size() < this->capacity()) return;
        Container grown(this->get_allocator());
        grown.reserve(std::max<size_type>(4, 2 * this->capacity()));
        try {
            for (auto& member : *this) grown.emplace_back(member.first, std::move(member.second));
        } catch (...) {
            for (size_type i = 0; i < grown.size(); ++i)
                Container::operator[](i).second = std::move(grown[i].second);
            throw;
        }
        Container::swap(grown);
    }
};

}  // namespace host::json
