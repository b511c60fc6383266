// Callback<R(Args...)>: the game's type-erased callable, used wherever a function is stored.
// We keep our own because std::function costs the web build seven functions and RTTI per lambda.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

// Calling an empty callback is a bug: it says so and ends the program, in every build.
[[noreturn]] inline void CallbackCalledEmpty() {
    std::fputs("Callback: an empty callback was called\n", stderr);
    std::abort();
}

template <class Signature> class Callback;

// A callable of up to three pointers (at least 16 bytes) that moves without throwing lives inside
// the callback; a larger one lives on the heap. Per callable type there is one invoke function and,
// unless the callable is trivially copyable and stored inline (most lambdas: a `this` and a few
// values), one manage function that copies, moves and destroys it; a trivial one is copied as
// bytes.
template <class R, class... Args> class Callback<R(Args...)> {
    static constexpr std::size_t kBytes = 3 * sizeof(void*) < 16 ? 16 : 3 * sizeof(void*);
    static constexpr std::size_t kAlign =
        alignof(void*) < alignof(double) ? alignof(double) : alignof(void*);
    struct Storage {
        alignas(kAlign) unsigned char bytes[kBytes];
    };
    enum class Op { Copy, Move, Destroy };
    using Invoke = R (*)(Storage&, Args&&...);
    using Manage = void (*)(Op, Storage* to, Storage* from);

    template <class F>
    static constexpr bool kInline = sizeof(F) <= sizeof(Storage) && kAlign % alignof(F) == 0 &&
                                    std::is_nothrow_move_constructible_v<F>;
    template <class F>
    static constexpr bool kTrivial =
        kInline<F>&& std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;

    template <class F> static F& Inline(Storage& s) {
        return *std::launder(reinterpret_cast<F*>(s.bytes));
    }
    template <class F> static F*& Heap(Storage& s) {
        return *std::launder(reinterpret_cast<F**>(s.bytes));
    }
    template <class F> static F& Target(Storage& s) {
        if constexpr (kInline<F>)
            return Inline<F>(s);
        else
            return *Heap<F>(s);
    }

    template <class F> static R CallTarget(Storage& s, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(Target<F>(s), std::forward<Args>(args)...);
        else
            return std::invoke(Target<F>(s), std::forward<Args>(args)...);
    }

    template <class F> static void ManageInline(Op op, Storage* to, Storage* from) {
        switch (op) {
        case Op::Copy:
            ::new (static_cast<void*>(to->bytes)) F(Inline<F>(*from));
            break;
        case Op::Move:
            ::new (static_cast<void*>(to->bytes)) F(std::move(Inline<F>(*from)));
            Inline<F>(*from).~F();
            break;
        case Op::Destroy:
            Inline<F>(*to).~F();
            break;
        }
    }
    template <class F> static void ManageHeap(Op op, Storage* to, Storage* from) {
        switch (op) {
        case Op::Copy:
            ::new (static_cast<void*>(to->bytes)) F*(new F(*Heap<F>(*from)));
            break;
        case Op::Move:
            std::memcpy(to->bytes, from->bytes, sizeof(F*));
            break;
        case Op::Destroy:
            delete Heap<F>(*to);
            break;
        }
    }

    // A null function pointer or an empty stored function makes an empty callback, not one that
    // fails when called.
    template <class F> static bool IsNull(const F& f) {
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || IsStored<F>::value)
            return !f;
        else
            return false;
    }
    template <class F> struct IsStored : std::false_type {};
    template <class S> struct IsStored<Callback<S>> : std::true_type {};
    template <class S> struct IsStored<std::function<S>> : std::true_type {};

  public:
    using result_type = R;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {} // NOLINT: an empty callback is written as nullptr

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    Callback(F&& f) { // NOLINT: any callable converts, as a lambda passed where one is stored
        static_assert(std::is_copy_constructible_v<D>, "a callback's callable must be copyable");
        if (IsNull(f)) return;
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(storage.bytes)) D(std::forward<F>(f));
            if constexpr (!kTrivial<D>) manage = &ManageInline<D>;
        } else {
            ::new (static_cast<void*>(storage.bytes)) D*(new D(std::forward<F>(f)));
            manage = &ManageHeap<D>;
        }
        invoke = &CallTarget<D>;
    }

    Callback(const Callback& o) : invoke(o.invoke), manage(o.manage) {
        if (manage)
            manage(Op::Copy, &storage, &o.storage);
        else
            storage = o.storage;
    }
    Callback(Callback&& o) noexcept { Take(o); }
    ~Callback() { Reset(); }

    Callback& operator=(const Callback& o) {
        if (this != &o) *this = Callback(o);
        return *this;
    }
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    Callback& operator=(F&& f) {
        return *this = Callback(std::forward<F>(f));
    }

    void swap(Callback& o) noexcept {
        Callback t(std::move(o));
        o = std::move(*this);
        *this = std::move(t);
    }

    explicit operator bool() const noexcept { return invoke != nullptr; }
    friend bool operator==(const Callback& c, std::nullptr_t) noexcept { return !c; }

    // As with any stored function, a const callback still calls its callable as it is (a mutable
    // lambda may change its own state). Assigning to a callback while it runs destroys the running
    // callable, so code whose call may replace or clear it (a tween's callbacks, a queued action)
    // moves or copies it out first.
    R operator()(Args... args) const {
        if (!invoke) CallbackCalledEmpty();
        return invoke(storage, std::forward<Args>(args)...);
    }

  private:
    // Moves o's callable into this empty callback and leaves o empty.
    void Take(Callback& o) noexcept {
        invoke = o.invoke;
        manage = o.manage;
        if (manage)
            manage(Op::Move, &storage, &o.storage);
        else
            storage = o.storage;
        o.invoke = nullptr;
        o.manage = nullptr;
    }
    void Reset() noexcept {
        if (manage) manage(Op::Destroy, &storage, nullptr);
        invoke = nullptr;
        manage = nullptr;
    }

    mutable Storage storage{};
    Invoke invoke = nullptr;
    Manage manage = nullptr;
};
