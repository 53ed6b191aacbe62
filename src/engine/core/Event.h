#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mr::engine {

// Identifies one handler of an Event; 0 is never handed out.
using EventToken = std::uint64_t;

// The shared handler list behind Event and AnswerEvent.
//
// The list is copy-on-write: firing holds on to the list as it was when the firing began,
// so a handler may add or remove handlers (itself included) and the change takes effect
// from the next firing. Firing itself never allocates.
template <typename Handler>
class HandlerList {
  public:
    EventToken add(Handler handler) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        EventToken token = ++lastToken_;
        next->push_back(Entry{token, std::move(handler)});
        list_ = std::move(next);
        return token;
    }

    // Removes the handler added under `token`; unknown tokens are ignored.
    bool remove(EventToken token) {
        if (!list_ || token == 0) {
            return false;
        }
        auto next = std::make_shared<List>();
        next->reserve(list_->size());
        bool found = false;
        for (const Entry& e : *list_) {
            if (e.token == token) {
                found = true;
            } else {
                next->push_back(e);
            }
        }
        if (!found) {
            return false;
        }
        list_ = next->empty() ? nullptr : std::move(next);
        return true;
    }

    void clear() { list_.reset(); }
    bool empty() const { return !list_ || list_->empty(); }
    std::size_t size() const { return list_ ? list_->size() : 0; }

  protected:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> snapshot() const { return list_; }

  private:
    std::shared_ptr<const List> list_;
    EventToken lastToken_ = 0;
};

// A multicast list of handlers, called in the order they were added.
template <typename... Args>
class Event : public HandlerList<std::function<void(Args...)>> {
  public:
    void fire(Args... args) const {
        auto list = this->snapshot();
        if (!list) {
            return;
        }
        for (const auto& e : *list) {
            e.handler(args...);
        }
    }
};

// Like Event, for handlers that answer: the last handler's answer counts, and an empty
// list answers false.
template <typename... Args>
class AnswerEvent : public HandlerList<std::function<bool(Args...)>> {
  public:
    bool fire(Args... args) const {
        auto list = this->snapshot();
        bool answer = false;
        if (!list) {
            return answer;
        }
        for (const auto& e : *list) {
            answer = e.handler(args...);
        }
        return answer;
    }
};

// Removes a handler when it goes out of scope; movable, not copyable.
class Subscription {
  public:
    Subscription() = default;
    template <typename E>
    Subscription(E& event, EventToken token) : remover_([&event, token] { event.remove(token); }) {}
    Subscription(Subscription&& other) noexcept : remover_(std::move(other.remover_)) {
        other.remover_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            remover_ = std::move(other.remover_);
            other.remover_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (remover_) {
            auto r = std::move(remover_);
            remover_ = nullptr;
            r();
        }
    }
    bool active() const { return static_cast<bool>(remover_); }

  private:
    std::function<void()> remover_;
};

}  // namespace mr::engine
