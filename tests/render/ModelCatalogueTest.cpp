// The model catalogue builds a model the first time it is looked up, and only that one; each is
// built once, even when two threads ask at the same moment, and never moves afterwards.
#include "scenes/models/ModelCatalogue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ModelCatalogue, BuildsEachModelOnItsFirstLookupOnly) {
    ModelCatalogue c;
    EXPECT_EQ(c.BuiltCount(), 0);
    EXPECT_FALSE(c.Names().empty());
    EXPECT_EQ(c.BuiltCount(), 0); // listing builds nothing
    const ModelInfo* cell = c.Find("cell");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name, "cell");
    EXPECT_EQ(c.BuiltCount(), 1);
    EXPECT_EQ(c.Find("cell"), cell);
    EXPECT_EQ(c.Find("no such model"), nullptr);
    EXPECT_EQ(c.BuiltCount(), 1);
    const ModelInfo& badge = c.Badge(3);
    EXPECT_EQ(&c.Badge(3 + SymbolCount()), &badge);
    EXPECT_EQ(&c.Badge(3 - SymbolCount()), &badge);
    EXPECT_EQ(c.BuiltCount(), 2);
}

// Every recipe's builder makes the model its name promises.
TEST(ModelCatalogue, EveryNameGivesItsOwnModel) {
    ModelCatalogue c;
    for (const std::string& n : c.Names()) {
        const ModelInfo* m = c.Find(n);
        ASSERT_NE(m, nullptr) << n;
        EXPECT_EQ(m->name, n);
    }
    for (int s = 0; s < SymbolCount(); ++s)
        EXPECT_EQ(c.Badge(s).name, std::string("badge_") + SymbolName(s));
    EXPECT_EQ(c.BuiltCount(), static_cast<int>(c.Names().size()) + SymbolCount());
}

// The loading thread and the main thread may ask for the same model at once.
TEST(ModelCatalogue, TwoThreadsAskingAtOnceGetOneModel) {
    ModelCatalogue c;
    const ModelInfo* seen[2] = {};
    std::thread other([&] { seen[0] = c.Find("house_lighthouse"); });
    seen[1] = c.Find("house_lighthouse");
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(c.BuiltCount(), 1);
}

} // namespace
