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
// A handler may add or remove handlers (itself included) while the list fires; the change
// takes effect from the next firing: additions and removals made during a firing are held
// and applied when it ends. The list keeps its capacity, so once it has grown to its
// working size neither firing nor adding and removing allocates.
template <typename Handler>
class HandlerList {
  public:
    EventToken add(Handler handler) {
        const EventToken token = ++lastToken_;
        if (firing_ > 0) {
            pendingAdds_.push_back(Entry{token, std::move(handler)});
        } else {
            reserveFor(entries_);
            entries_.push_back(Entry{token, std::move(handler)});
            // Room to remove every handler while the list fires.
            if (pendingRemoves_.capacity() < entries_.capacity()) {
                pendingRemoves_.reserve(entries_.capacity());
            }
        }
        return token;
    }

    // Removes the handler added under `token`; unknown tokens are ignored.
    bool remove(EventToken token) {
        if (token == 0) {
            return false;
        }
        if (firing_ == 0) {
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->token == token) {
                    entries_.erase(it);
                    return true;
                }
            }
            return false;
        }
        for (Entry& e : pendingAdds_) {
            if (e.token == token) {
                e.token = 0;  // added and removed within one firing: it never runs
                return true;
            }
        }
        for (EventToken t : pendingRemoves_) {
            if (t == token) {
                return false;
            }
        }
        for (const Entry& e : entries_) {
            if (e.token == token) {
                reserveFor(pendingRemoves_);
                pendingRemoves_.push_back(token);
                return true;
            }
        }
        return false;
    }

    void clear() {
        if (firing_ == 0) {
            entries_.clear();
            return;
        }
        pendingAdds_.clear();
        pendingRemoves_.clear();
        for (const Entry& e : entries_) {
            pendingRemoves_.push_back(e.token);
        }
    }

    // The number of handlers the next firing will call.
    std::size_t size() const {
        std::size_t added = 0;
        for (const Entry& e : pendingAdds_) {
            added += e.token != 0 ? 1 : 0;
        }
        return entries_.size() - pendingRemoves_.size() + added;
    }
    bool empty() const { return size() == 0; }

  protected:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    // Calls `call(handler)` for every handler of this firing, in the order they were added.
    template <typename Call>
    void forEach(Call&& call) const {
        ++firing_;
        const std::size_t n = entries_.size();  // entries_ is not changed while firing
        for (std::size_t i = 0; i < n; ++i) {
            call(entries_[i].handler);
        }
        if (--firing_ == 0) {
            applyPending();
        }
    }

  private:
    template <typename V>
    static void reserveFor(V& v) {
        if (v.size() == v.capacity()) {
            v.reserve(v.empty() ? 8 : v.size() * 2);
        }
    }

    void applyPending() const {
        for (EventToken token : pendingRemoves_) {
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->token == token) {
                    entries_.erase(it);
                    break;
                }
            }
        }
        pendingRemoves_.clear();
        for (Entry& e : pendingAdds_) {
            if (e.token != 0) {
                reserveFor(entries_);
                entries_.push_back(std::move(e));
            }
        }
        pendingAdds_.clear();
    }

    // Mutable so that a const firing can apply what its handlers changed.
    mutable std::vector<Entry> entries_;
    mutable std::vector<Entry> pendingAdds_;
    mutable std::vector<EventToken> pendingRemoves_;
    EventToken lastToken_ = 0;
    mutable int firing_ = 0;
};

// A multicast list of handlers, called in the order they were added.
template <typename... Args>
class Event : public HandlerList<std::function<void(Args...)>> {
  public:
    void fire(Args... args) const {
        this->forEach([&](const auto& handler) { handler(args...); });
    }
};

// Like Event, for handlers that answer: the last handler's answer counts, and an empty
// list answers false.
template <typename... Args>
class AnswerEvent : public HandlerList<std::function<bool(Args...)>> {
  public:
    bool fire(Args... args) const {
        bool answer = false;
        this->forEach([&](const auto& handler) { answer = handler(args...); });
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
