#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mr::engine {

// Identifies one handler of an Event; 0 is never handed out.
using EventToken = std::uint64_t;

class Subscription;

// What a Subscription knows of the list it names: the list keeps a chain of the
// subscriptions that name it, so whichever of the two goes first, the other is told.
class HandlerListBase {
  public:
    HandlerListBase() = default;
    HandlerListBase(const HandlerListBase&) = delete;
    HandlerListBase& operator=(const HandlerListBase&) = delete;

  protected:
    ~HandlerListBase();
    // Drops the handler at once: it is not called again, not even later in a firing in
    // progress.
    virtual void cancel(EventToken token) = 0;

  private:
    friend class Subscription;
    Subscription* subscriptions_ = nullptr;
};

// Owns one handler of an Event: when the subscription ends (reset, reassigned or
// destroyed) the handler is dropped at once, so an owner that holds its subscriptions as
// members cannot outlive its handlers, even when it ends in the middle of a firing. If
// the event goes first, the subscription just becomes inactive. Movable, not copyable;
// it allocates nothing.
class Subscription {
  public:
    Subscription() = default;
    Subscription(HandlerListBase& list, EventToken token) : token_(token) {
        if (token != 0) {
            link(list);
        }
    }
    Subscription(Subscription&& other) noexcept { take(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (!list_) {
            return;
        }
        HandlerListBase* list = list_;
        const EventToken token = token_;
        unlink();
        list->cancel(token);
    }
    bool active() const { return list_ != nullptr; }

  private:
    friend class HandlerListBase;

    void link(HandlerListBase& list) {
        list_ = &list;
        prev_ = nullptr;
        next_ = list.subscriptions_;
        if (next_) {
            next_->prev_ = this;
        }
        list.subscriptions_ = this;
    }
    void unlink() {
        if (prev_) {
            prev_->next_ = next_;
        } else {
            list_->subscriptions_ = next_;
        }
        if (next_) {
            next_->prev_ = prev_;
        }
        list_ = nullptr;
        token_ = 0;
        prev_ = next_ = nullptr;
    }
    void take(Subscription& other) {
        if (!other.list_) {
            return;
        }
        HandlerListBase& list = *other.list_;
        const EventToken token = other.token_;
        other.unlink();
        token_ = token;
        link(list);
    }

    HandlerListBase* list_ = nullptr;
    EventToken token_ = 0;
    Subscription* prev_ = nullptr;
    Subscription* next_ = nullptr;
};

inline HandlerListBase::~HandlerListBase() {
    for (Subscription* s = subscriptions_; s;) {
        Subscription* next = s->next_;
        s->list_ = nullptr;
        s->token_ = 0;
        s->prev_ = s->next_ = nullptr;
        s = next;
    }
}

// The shared handler list behind Event and AnswerEvent.
//
// A handler may add or remove handlers (itself included) while the list fires; the change
// takes effect from the next firing: additions and removals made during a firing are held
// and applied when it ends. The one exception is a Subscription that ends: its handler is
// dropped at once. The list keeps its capacity, so once it has grown to its working size
// neither firing nor adding and removing allocates.
template <typename Handler>
class HandlerList : public HandlerListBase {
  public:
    HandlerList() = default;
    ~HandlerList() = default;

    EventToken add(Handler handler) {
        const EventToken token = ++lastToken_;
        if (firing_ > 0) {
            pendingAdds_.push_back(Entry{token, std::move(handler)});
        } else {
            reserveFor(entries_);
            entries_.push_back(Entry{token, std::move(handler)});
            // Room to remove every handler while the list fires, and to add as many.
            if (pendingRemoves_.capacity() < entries_.capacity()) {
                pendingRemoves_.reserve(entries_.capacity());
            }
            if (pendingAdds_.capacity() < entries_.capacity()) {
                pendingAdds_.reserve(entries_.capacity());
            }
        }
        return token;
    }

    // Room for `count` handlers at once: adding and removing up to that many never
    // allocates.
    void reserve(std::size_t count) {
        entries_.reserve(count);
        pendingRemoves_.reserve(count);
        pendingAdds_.reserve(count);
    }

    // Adds a handler owned by the returned subscription.
    [[nodiscard]] Subscription subscribe(Handler handler) {
        return Subscription(*this, add(std::move(handler)));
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
            if (e.token != 0) {
                reserveFor(pendingRemoves_);
                pendingRemoves_.push_back(e.token);
            }
        }
    }

    // The number of handlers the next firing will call.
    std::size_t size() const {
        std::size_t n = 0;
        for (const Entry& e : entries_) {
            n += e.token != 0 ? 1 : 0;
        }
        for (const Entry& e : pendingAdds_) {
            n += e.token != 0 ? 1 : 0;
        }
        return n - pendingRemoves_.size();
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
            if (entries_[i].token != 0) {  // 0: its subscription ended during this firing
                call(entries_[i].handler);
            }
        }
        if (--firing_ == 0) {
            applyPending();
        }
    }

  private:
    void cancel(EventToken token) override {
        if (firing_ == 0) {
            remove(token);
            return;
        }
        for (auto it = pendingRemoves_.begin(); it != pendingRemoves_.end(); ++it) {
            if (*it == token) {
                pendingRemoves_.erase(it);
                break;
            }
        }
        for (Entry& e : pendingAdds_) {
            if (e.token == token) {
                e.token = 0;
                return;
            }
        }
        for (Entry& e : entries_) {
            if (e.token == token) {
                e.token = 0;  // skipped for the rest of this firing, erased when it ends
                return;
            }
        }
    }

    template <typename V>
    static void reserveFor(V& v) {
        if (v.size() == v.capacity()) {
            v.reserve(v.empty() ? 8 : v.size() * 2);
        }
    }

    void applyPending() const {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const Entry& e) { return e.token == 0; }),
                       entries_.end());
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

}  // namespace mr::engine
