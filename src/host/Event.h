#pragma once
// A list of callbacks that can be added to and removed from while it is being raised.
#include <functional>
#include <utility>
#include <vector>

namespace host {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler h) {
        handlers_.push_back({++nextId_, std::move(h)});
        return nextId_;
    }
    void Remove(int id) {
        for (auto& e : handlers_)
            if (e.first == id) e.second = nullptr;
    }
    void Clear() { handlers_.clear(); }
    void operator()(Args... args) {
        // Index loop: a handler may add others (they run next time) or remove any.
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n && i < handlers_.size(); ++i)
            if (auto h = handlers_[i].second) h(args...);
        std::erase_if(handlers_, [](const auto& e) { return !e.second; });
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

}  // namespace host
