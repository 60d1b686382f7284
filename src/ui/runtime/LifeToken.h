#pragma once
// Lets code that may outlive an object find out that the object has gone, without keeping
// it alive: a coroutine resuming after its page was replaced, a busy guard restoring a
// button whose page tree is gone.
//
//   LifeToken attached_;                      // the owner's member; End() or destruction
//   auto attached = attached_.Watched();      // before the first co_await
//   co_await Worker([&] { ... });
//   if (!attached) co_return;                 // the owner ended meanwhile
//
// UI thread only, like what it watches. A watch is cheap to copy and never dangles.

#include <memory>

namespace Vantorel::Ui {

class LifeToken {
public:
    class Watch {
    public:
        Watch() = default;  // watches nothing: never alive
        [[nodiscard]] bool Alive() const noexcept { return flag_ && *flag_; }
        [[nodiscard]] explicit operator bool() const noexcept { return Alive(); }

    private:
        friend class LifeToken;
        explicit Watch(std::shared_ptr<const bool> flag) noexcept : flag_(std::move(flag)) {}
        std::shared_ptr<const bool> flag_;
    };

    LifeToken() = default;
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    ~LifeToken() { End(); }

    // Every watch reports the end from now on; later calls do nothing.
    void End() noexcept {
        ended_ = true;
        if (flag_) *flag_ = false;
        flag_.reset();
    }
    [[nodiscard]] bool Ended() const noexcept { return ended_; }
    // A watch of this token; after End() one that is already over.
    [[nodiscard]] Watch Watched() const {
        if (ended_) return Watch();
        if (!flag_) flag_ = std::make_shared<bool>(true);  // most owners are never watched
        return Watch(flag_);
    }

private:
    mutable std::shared_ptr<bool> flag_;
    bool ended_ = false;
};

}  // namespace Vantorel::Ui
