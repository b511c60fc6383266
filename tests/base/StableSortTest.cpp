// The stable sort: the same order as the standard library's stable sort, ties included, at every
// length around its run and merge boundaries, for elements that own memory and have no default.
#include "base/StableSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

struct Item {
    Item(int k, std::string t) : key(k), tag(std::move(t)) {}
    int key;
    std::string tag; // where it started, long enough to live on the heap
    bool operator==(const Item& o) const { return key == o.key && tag == o.tag; }
};

TEST(StableSort, OrdersAsTheStandardStableSortAtEveryBoundary) {
    std::mt19937 random(14);
    const int keyRanges[] = {1, 3, 1000}; // all equal, many ties, nearly none
    for (int length : {0, 1, 2, 31, 32, 33, 63, 64, 65, 100, 129, 1000, 1025}) {
        for (int keys : keyRanges) {
            std::vector<Item> items;
            for (int i = 0; i < length; ++i)
                items.emplace_back(static_cast<int>(random() % keys),
                                   "item number " + std::to_string(i) + " of the list");
            auto expected = items;
            auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
            std::stable_sort(expected.begin(), expected.end(), byKey);
            StableSort(items, byKey);
            EXPECT_EQ(items, expected) << length << " items, " << keys << " keys";
        }
    }
}

TEST(StableSort, KeepsAlreadySortedAndReversedListsRight) {
    for (int length : {40, 300}) {
        std::vector<int> up(length), down(length);
        for (int i = 0; i < length; ++i) {
            up[i] = i;
            down[i] = length - i;
        }
        auto sorted = up;
        StableSort(up, [](int a, int b) { return a < b; });
        EXPECT_EQ(up, sorted);
        StableSort(down, [](int a, int b) { return a < b; });
        EXPECT_TRUE(std::is_sorted(down.begin(), down.end()));
        EXPECT_EQ(down.front(), 1);
    }
}

} // namespace
