// The stored callable: calls, copies, moves and destroys its callable exactly as often as a
// stored function must, inline or on the heap, and an empty one is empty however it was made.
#include "base/Callback.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Counts what happens to every capture of one test; `live` must come back to zero.
struct Counts {
    int copies = 0, moves = 0, destroys = 0, live = 0;
};

// A capture that counts its copies, moves and destructions; Pad makes it too large for the
// inline buffer.
template <size_t Pad> struct Counted {
    Counts* counts;
    int value;
    std::array<char, Pad> pad{};
    Counted(Counts* c, int v) : counts(c), value(v) { ++counts->live; }
    Counted(const Counted& o) : counts(o.counts), value(o.value) {
        ++counts->copies;
        ++counts->live;
    }
    Counted(Counted&& o) noexcept : counts(o.counts), value(o.value) {
        ++counts->moves;
        ++counts->live;
    }
    ~Counted() {
        ++counts->destroys;
        --counts->live;
    }
    int operator()(int x) const { return value + x; }
};
using Small = Counted<1>;  // inline, but not trivially copyable
using Large = Counted<64>; // on the heap

template <class F> class CallbackCounts : public ::testing::Test {};
using Captures = ::testing::Types<Small, Large>;
TYPED_TEST_SUITE(CallbackCounts, Captures);

TYPED_TEST(CallbackCounts, CopiesMovesAndDestroysEachCaptureExactlyAsOftenAsNeeded) {
    constexpr bool onHeap = sizeof(TypeParam) > 3 * sizeof(void*);
    Counts n;
    {
        TypeParam f(&n, 10);
        Callback<int(int)> a = f; // one copy into the callback
        EXPECT_EQ(a(5), 15);
        EXPECT_EQ(n.copies, 1);

        Callback<int(int)> b = a; // a copy has its own capture
        EXPECT_EQ(n.copies, 2);
        EXPECT_EQ(n.live, 3);

        Callback<int(int)> c = std::move(b); // a move leaves b empty
        EXPECT_FALSE(b);
        EXPECT_EQ(c(1), 11);
        // Inline, the capture itself moves; on the heap only its pointer does.
        EXPECT_EQ(n.moves, onHeap ? 0 : 1);
        EXPECT_EQ(n.copies, 2);
        EXPECT_EQ(n.live, 3);

        a = nullptr; // clearing destroys the capture at once
        EXPECT_FALSE(a);
        EXPECT_EQ(n.live, 2);

        c = a; // assigning an empty one over a full one destroys the old capture
        EXPECT_FALSE(c);
        EXPECT_EQ(n.live, 1);

        Callback<int(int)> d = TypeParam(&n, 1); // from a temporary: moved in, never copied
        EXPECT_EQ(n.copies, 2);
        d = Callback<int(int)>(TypeParam(&n, 2));
        EXPECT_EQ(d(0), 2);
        EXPECT_EQ(n.live, 2);
    }
    EXPECT_EQ(n.live, 0);
    EXPECT_EQ(n.destroys, n.copies + n.moves + 3);
}

TYPED_TEST(CallbackCounts, SelfAssignmentAndSwapKeepEveryCapture) {
    Counts n;
    {
        Callback<int(int)> a = TypeParam(&n, 1), b = TypeParam(&n, 2);
        Callback<int(int)>& same = a;
        a = same;
        a = std::move(same);
        EXPECT_EQ(a(0), 1);
        a.swap(b);
        EXPECT_EQ(a(0), 2);
        EXPECT_EQ(b(0), 1);
        EXPECT_EQ(n.live, 2);
    }
    EXPECT_EQ(n.live, 0);
}

TEST(Callback, HoldsCapturesOfEverySizeAndCallsThemWithTheirOwnState) {
    std::string big(100, 'x');
    int calls = 0;
    struct Case {
        const char* name;
        Callback<std::string(int)> make;
        std::string expect;
    };
    const Case cases[] = {
        {"no capture", [](int x) { return std::to_string(x); }, "7"},
        {"a reference", [&calls](int x) { return std::to_string(x + ++calls); }, "8"},
        {"a string", [big](int x) { return big.substr(0, x); }, "xxxxxxx"},
        {"a double and a pointer",
         [d = 0.5, p = &calls](int x) { return std::to_string(x * d + *p); }, "4.500000"},
        {"a shared pointer",
         [s = std::make_shared<int>(3)](int x) { return std::to_string(x * *s); }, "21"},
        {"a function pointer",
         static_cast<std::string (*)(int)>([](int x) { return std::string(x, 'y'); }), "yyyyyyy"},
    };
    for (const Case& c : cases) {
        Callback<std::string(int)> copy = c.make;
        EXPECT_TRUE(copy) << c.name;
        EXPECT_EQ(copy(7), c.expect) << c.name;
    }
}

TEST(Callback, AMutableCaptureKeepsItsStatePerCopyEvenThroughAConstCallback) {
    const Callback<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(counter(), 2);
    Callback<int()> copy = counter;
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(counter(), 3);
}

TEST(Callback, PassesArgumentsAsDeclaredAndDropsAResultItDoesNotReturn) {
    Callback<void(std::string&)> append = [](std::string& s) { s += "!"; };
    std::string s = "hi";
    append(s);
    EXPECT_EQ(s, "hi!");

    Callback<int(std::unique_ptr<int>)> take = [](std::unique_ptr<int> p) { return *p; };
    EXPECT_EQ(take(std::make_unique<int>(4)), 4);

    int seen = 0;
    Callback<void(int)> discard = [&](int x) { return seen = x; }; // its int is dropped
    discard(9);
    EXPECT_EQ(seen, 9);
}

TEST(Callback, EveryWayOfWritingNothingMakesAnEmptyCallback) {
    std::function<void()> emptyStored;
    Callback<int()> emptyOther; // another signature a void callback accepts
    void (*nullFunction)() = nullptr;
    const Callback<void()> cases[] = {
        Callback<void()>(), nullptr, {}, nullFunction, emptyStored, emptyOther,
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c);
        EXPECT_TRUE(c == nullptr);
    }
    Callback<void()> full = [] {};
    EXPECT_TRUE(full != nullptr);
}

TEST(CallbackDeathTest, CallingAnEmptyCallbackEndsTheProgramWithAMessage) {
    Callback<int(int)> empty;
    EXPECT_DEATH(empty(1), "an empty callback was called");
}

TEST(Callback, ACallbackMayCallItselfWhileRunning) {
    Callback<int(int)> sum;
    sum = [&sum](int n) { return n == 0 ? 0 : n + sum(n - 1); };
    EXPECT_EQ(sum(10), 55);
}

} // namespace
