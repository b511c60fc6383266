// The preference store's facade over the in-memory backend: kinds, defaults, deletes, listeners.
#include <climits>

#include "PrefsTestSupport.h"

namespace {

// Checks the rules of the Prefs facade with a backend that keeps its data in memory. Tests that
// need to see what was saved pass in a shared PrefsData, which plays the part of the disk: it
// outlives the backend and can be compared with the facade's answers. A write changes the facade's
// values, is then offered to the backend, and listeners hear of it after that.
TEST_F(PrefsTest, MissingKeysAnswerTheCallersDefault) {
    struct Case {
        const char* key;
        int def;
    };
    for (Case c : {Case{"CurrentStageNum", 1}, Case{"Coin", 0}, Case{"PREF_TRACKING_ENABLED", 1},
                   Case{"PREF_REFERRER", -5}}) {
        EXPECT_EQ(Prefs::GetInt(c.key, c.def), c.def) << c.key;
        EXPECT_EQ(Prefs::GetInt(c.key), 0) << c.key;
        // Asked after both reads, so it also shows that reading with a default does not store that
        // default.
        EXPECT_FALSE(Prefs::HasKey(c.key)) << c.key;
    }
    EXPECT_EQ(Prefs::GetString("PREF_LAST_ACCESS_DATE", "new"), "new");
    EXPECT_EQ(Prefs::GetString("PREF_IDCU"), "");
}

TEST_F(PrefsTest, AKeyHoldsOneKindAndReadsOfTheOtherKindGiveTheDefault) {
    Prefs::SetInt("Coin", 2);
    EXPECT_EQ(Prefs::GetInt("Coin", 9), 2);
    // A value of the other kind is not converted to text: the caller gets its default, as for a
    // missing key.
    EXPECT_EQ(Prefs::GetString("Coin", "none"), "none");

    // Replaces the int together with its kind; the key does not keep one value of each.
    Prefs::SetString("Coin", "two");
    EXPECT_EQ(Prefs::GetInt("Coin", -1), -1);
    EXPECT_EQ(Prefs::GetString("Coin", "none"), "two");

    Prefs::SetInt("Coin", 3);
    EXPECT_EQ(Prefs::GetString("Coin", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("Coin"), 3);

    // An empty text is a stored value, not a missing key.
    Prefs::SetString("PREF_IDCU", "");
    EXPECT_TRUE(Prefs::HasKey("PREF_IDCU"));
    EXPECT_EQ(Prefs::GetString("PREF_IDCU", "default"), "");

    // Both ends of the range are ordinary values, so neither can serve as a mark for a missing
    // key.
    for (int extreme : {INT_MIN, INT_MAX}) {
        Prefs::SetInt("Key", extreme);
        EXPECT_EQ(Prefs::GetInt("Key", 0), extreme);
    }
}

TEST_F(PrefsTest, DeleteKeyRemovesOneKeyAndDeleteAllEvery) {
    auto storage = std::make_shared<PrefsData>();
    Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>(storage));
    Prefs::SetInt("Coin", 4);
    Prefs::SetInt("Key", 1);
    Prefs::SetString("retentionStamp", "20240101");

    Prefs::DeleteKey("Coin");
    // Deleting a key that was never set is allowed and changes nothing.
    Prefs::DeleteKey("NeverSet");
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    EXPECT_EQ(Prefs::GetInt("Coin", 7), 7);
    EXPECT_TRUE(Prefs::HasKey("Key"));
    EXPECT_EQ(storage->count("Coin"), 0u);
    // Key and retentionStamp remain, so the delete reached the storage and took only the one
    // entry.
    EXPECT_EQ(storage->size(), 2u);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Key"));
    EXPECT_FALSE(Prefs::HasKey("retentionStamp"));
    EXPECT_TRUE(storage->empty());
}

TEST_F(PrefsTest, ListenersHearEveryWriteAfterItIsSaved) {
    auto storage = std::make_shared<PrefsData>();
    Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>(storage));
    std::vector<std::string> lines;
    int handle = Prefs::AddListener([&](const PrefsChange& change) {
        lines.push_back(change.ToJsonLine());
        // What a listener hears must already be in the backend.
        auto it = storage->find(change.key);
        switch (change.kind) {
        case PrefsChange::Kind::Int:
            // Guards the dereference on the next line. Inside the lambda a failed ASSERT leaves
            // only the listener, and the test itself goes on.
            ASSERT_NE(it, storage->end());
            EXPECT_EQ(std::get<int>(it->second), change.intValue);
            break;
        case PrefsChange::Kind::Text:
            ASSERT_NE(it, storage->end());
            EXPECT_EQ(std::get<std::string>(it->second), change.textValue);
            break;
        case PrefsChange::Kind::Deleted:
            EXPECT_EQ(it, storage->end());
            break;
        case PrefsChange::Kind::DeletedAll:
            EXPECT_TRUE(storage->empty());
            break;
        }
    });

    Prefs::SetInt("Coin", 2);
    Prefs::SetInt("Coin", 2); // unchanged: still a write the game made
    Prefs::SetString("PREF_IDCU", "a\"b");
    Prefs::DeleteKey("Coin");
    // PREF_IDCU is still stored here, yet listeners get a single change with the key "*" instead
    // of one for each entry.
    Prefs::DeleteAll();
    Prefs::RemoveListener(handle);
    // Written after the listener was removed, so it must add no sixth line.
    Prefs::SetInt("Coin", 3);

    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"pref":"Coin","value":2})",
                         R"({"pref":"Coin","value":2})",
                         R"({"pref":"PREF_IDCU","value":"a\"b"})",
                         R"({"pref":"Coin","deleted":true})",
                         R"({"pref":"*","deleted":true})",
                     }));
}

TEST_F(PrefsTest, AListenerMayRemoveListenersWhileBeingCalled) {
    // Declared ahead of the first listener, whose lambda refers to second before that handle has
    // been given out.
    int second = 0, heardBySecond = 0, heardByFirst = 0;
    // The lambda captures first by reference inside its own initialiser. That works because it
    // reads the handle only when called, after AddListener has returned.
    int first = Prefs::AddListener([&](const PrefsChange&) {
        ++heardByFirst;
        Prefs::RemoveListener(first);
        Prefs::RemoveListener(second);
    });
    second = Prefs::AddListener([&](const PrefsChange&) { ++heardBySecond; });
    // The first listener removes both during this call, so the second must be skipped though the
    // same round of calls was already under way.
    Prefs::SetInt("Coin", 1);
    Prefs::SetInt("Coin", 2);
    EXPECT_EQ(heardByFirst, 1);
    EXPECT_EQ(heardBySecond, 0);
}

TEST_F(PrefsTest, UseBackendReplacesTheValuesWithTheBackendsOwn) {
    auto storage = std::make_shared<PrefsData>();
    Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>(storage));
    Prefs::SetInt("StageNum", 12);
    Prefs::SetString("PREF_LAST_ACCESS_DATE", "2024-05-01");

    // This backend gets no storage to share and starts empty; the values of the one before must
    // not carry over.
    Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    EXPECT_FALSE(Prefs::HasKey("StageNum"));

    // The same storage again is a restart of the program.
    Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>(storage));
    EXPECT_EQ(Prefs::GetInt("StageNum"), 12);
    EXPECT_EQ(Prefs::GetString("PREF_LAST_ACCESS_DATE"), "2024-05-01");
}

// Refuses a set number of saves, as a full disk would.
class RefusingBackend : public MemoryPrefsBackend {
  public:
    RefusingBackend(std::shared_ptr<PrefsData> storage, int refusals)
        : MemoryPrefsBackend(std::move(storage)), refusals(refusals) {}
    // A refused save returns before the base class is reached, so the shared storage keeps its old
    // content.
    bool Save(const PrefsData& data) override {
        if (refusals == 0) return MemoryPrefsBackend::Save(data);
        --refusals;
        return false;
    }

  private:
    int refusals;
};

TEST_F(PrefsTest, OnlyChangesAreSavedUnlessTheLastSaveFailed) {
    auto storage = std::make_shared<PrefsData>();
    auto owned = std::make_unique<RefusingBackend>(storage, 1);
    // Prefs takes ownership below; the plain pointer stays usable as long as no other backend is
    // set.
    RefusingBackend* backend = owned.get();
    Prefs::UseBackend(std::move(owned));

    Prefs::SetInt("Coin", 5); // refused
    // The facade keeps the new value in memory even though the backend refused it.
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);
    EXPECT_TRUE(storage->empty());

    // The same value again changes nothing in memory, but the backend still lacks it.
    Prefs::SetInt("Coin", 5);
    EXPECT_EQ(storage->count("Coin"), 1u);
    // Taken after the retry has gone through. From here on, neither an equal value nor the delete
    // of an absent key may cause another save.
    int saves = backend->Saves();
    Prefs::SetInt("Coin", 5);
    Prefs::DeleteKey("NeverSet");
    EXPECT_EQ(backend->Saves(), saves);
}

} // namespace
