// The preference file on disk: surviving restarts, damaged files, crashes' leftovers, I/O faults.
#include <nlohmann/json.hpp>

#include "PrefsTestSupport.h"
#include "platform/FilePrefsBackend.h"
#include "platform/PrefsFormat.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the Prefs facade over a FilePrefsBackend in a temporary folder and checks both what the
// facade answers and what lies on disk. Open stands for a program start: it replaces the backend,
// which loads the folder again. Most faults are staged from outside by writing, removing or
// blocking files, and the tests then look at the values, the logged errors and the file names
// left. The facade answers from memory, so a change made to the files behind its back shows only
// after the next Open.
class FilePrefsTest : public PrefsTest {
  protected:
    // A restart: the program starts again and loads the folder.
    void Open() { Prefs::UseBackend(std::make_unique<FilePrefsBackend>(dir.path)); }

    // What is on disk now, without repairing anything.
    Result<PrefsData> OnDisk(const std::string& name) {
        return PrefsFormat::Decode(ReadText(dir / name));
    }

    // Lives as long as one test, because gtest builds a new fixture for each. Every Open within a
    // test therefore meets the files the earlier ones left.
    TempDir dir;
};

TEST_F(FilePrefsTest, ValuesSurviveARestart) {
    Open();
    Prefs::SetInt("CurrentStageNum", 7);
    Prefs::SetInt("Coin", 2);
    Prefs::SetString("PREF_IDCU", "abc");
    Prefs::SetInt("Key", 1);
    Prefs::DeleteKey("Key");

    // Compared as parsed JSON, so key order and white space do not matter here. The deleted key
    // must be gone from the file as well.
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "prefs.json")),
              nlohmann::json::parse(R"({"version":1,"ints":{"Coin":2,"CurrentStageNum":7},
                                        "texts":{"PREF_IDCU":"abc"}})"));
    // A completed save leaves the backup equal to the file, not one save behind; the recovery of
    // the latest values below relies on this.
    EXPECT_EQ(ReadText(dir / "prefs.json.bak"), ReadText(dir / "prefs.json"));
    // The full list of names also shows that no temp file stays behind after a save.
    EXPECT_EQ(Names(dir.path), (Strings{"prefs.json", "prefs.json.bak"}));

    LogCapture log;
    // Drops the values held in memory first, so what is read after Open can only have come from
    // the disk.
    Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    Open();
    EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), 7);
    EXPECT_EQ(Prefs::GetInt("Coin"), 2);
    EXPECT_EQ(Prefs::GetString("PREF_IDCU"), "abc");
    EXPECT_FALSE(Prefs::HasKey("Key"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    Prefs::DeleteAll();
    Open();
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    // Deleting everything leaves a readable file with an empty store, not a missing file that a
    // load could mistake for a lost one.
    EXPECT_EQ(OnDisk("prefs.json"), PrefsData{});
}

TEST_F(FilePrefsTest, CreatesAMissingFolder) {
    std::string folder = dir / "deep/er/gridglow";
    Prefs::UseBackend(std::make_unique<FilePrefsBackend>(folder));
    // Checked before the first write: the folder is made when the backend is set up, not by the
    // first save.
    EXPECT_TRUE(fs::is_directory(folder));
    Prefs::SetInt("Coin", 3);
    EXPECT_EQ(PrefsFormat::Decode(ReadText(folder + "/prefs.json")), (PrefsData{{"Coin", 3}}));
}

TEST_F(FilePrefsTest, DefaultFolderFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg; // nullptr: unset
        const char* home;
        std::string expected;
    };
    // XDG_DATA_HOME counts only when it holds an absolute path. Unset, empty and relative values
    // all fall back to .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/gridglow"},
        {nullptr, "/home/u", "/home/u/.local/share/gridglow"},
        {"", "/home/u", "/home/u/.local/share/gridglow"},
        {"relative/dir", "/home/u", "/home/u/.local/share/gridglow"},
    };
    // Copies the text, because the pointer from getenv may no longer be valid once setenv changes
    // the variable.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        // A variable that was unset before must be unset again; setting it to an empty text would
        // not be the same state.
        v ? ::setenv(name, v->c_str(), 1) : ::unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        // Keep this an EXPECT: an ASSERT would return at the first failure and leave the changed
        // environment to the tests that follow.
        EXPECT_EQ(FilePrefsBackend::DefaultFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST_F(FilePrefsTest, ADamagedFileIsKeptAsideAndTheLastGoodCopyUsed) {
    Open();
    // Several saves in a row, so that a backup lagging one behind would show up as 4 instead of 5
    // after the damage.
    for (int coin = 1; coin <= 5; ++coin)
        Prefs::SetInt("Coin", coin);
    Prefs::SetString("retentionStamp", "20240501");
    const std::string torn = R"({"version":1,"ints":{"Coin":)";
    // Written over the file while the backend is in use, which leaves the backup from the last
    // save intact.
    WriteText(dir / "prefs.json", torn);

    LogCapture log;
    Open();
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);
    EXPECT_EQ(Prefs::GetString("retentionStamp"), "20240501");
    EXPECT_TRUE(HasErrorContaining(log, "prefs.json is damaged (not a JSON text); kept as"));
    EXPECT_TRUE(HasErrorContaining(log, "prefs.json.damaged-1"));
    EXPECT_EQ(ReadText(dir / "prefs.json.damaged-1"), torn);
    // The file is put back from the backup straight away.
    EXPECT_EQ(OnDisk("prefs.json"), (PrefsData{{"Coin", 5}, {"retentionStamp", "20240501"}}));

    // A second damage takes the next free name and leaves the first one alone.
    Prefs::SetInt("Coin", 6);
    // Valid JSON but not an object, so it is damage of another sort than the torn text and must be
    // handled the same way.
    WriteText(dir / "prefs.json", "[]");
    Open();
    EXPECT_EQ(Prefs::GetInt("Coin"), 6);
    EXPECT_EQ(ReadText(dir / "prefs.json.damaged-1"), torn);
    EXPECT_EQ(ReadText(dir / "prefs.json.damaged-2"), "[]");
}

TEST_F(FilePrefsTest, DamageWithNoGoodCopyStartsFromDefaults) {
    struct Case {
        bool backupDamaged; // otherwise there is no backup at all
        Strings asideNames;
    };
    // The names are in sorted order, as the comparison with Names below needs:
    // prefs.json.bak.damaged-1 comes before prefs.json.damaged-1.
    for (Case c : {Case{false, {"prefs.json.damaged-1"}},
                   Case{true, {"prefs.json.bak.damaged-1", "prefs.json.damaged-1"}}}) {
        TempDir folder;
        // The JSON itself parses; a single value of the wrong type is enough to make the whole
        // file count as damaged.
        WriteText(folder / "prefs.json", R"({"version":1,"ints":{"Coin":"lots"},"texts":{}})");
        if (c.backupDamaged) WriteText(folder / "prefs.json.bak", "\x01\x02");

        LogCapture log;
        Prefs::UseBackend(std::make_unique<FilePrefsBackend>(folder.path));
        EXPECT_FALSE(Prefs::HasKey("Coin"));
        EXPECT_EQ(Prefs::GetInt("Coin", 10), 10);
        EXPECT_TRUE(HasErrorContaining(log, "ints.Coin: expected an integer"));
        EXPECT_TRUE(HasErrorContaining(log, "starting from defaults"));
        // Damaged files are renamed, not copied, and the load writes no new prefs.json when it has
        // nothing good to restore.
        EXPECT_EQ(Names(folder.path), c.asideNames);

        // Saving starts a new file; the damaged ones stay as they were.
        Prefs::SetInt("Key", 2);
        EXPECT_EQ(PrefsFormat::Decode(ReadText(folder / "prefs.json")), (PrefsData{{"Key", 2}}));
        EXPECT_EQ(ReadText(folder / "prefs.json.damaged-1"),
                  R"({"version":1,"ints":{"Coin":"lots"},"texts":{}})");
        // Takes the backend off this round's folder before the folder object goes out of scope.
        Prefs::UseBackend(std::make_unique<MemoryPrefsBackend>());
    }
}

// The crash orders a save or a repair can be cut at, each leaving the folder in a state the next
// load must bring back to the last completed save.
TEST_F(FilePrefsTest, RecoversFromEveryPointASaveCanBeCutAt) {
    const std::string older = PrefsFormat::Encode({{"Coin", 1}});
    const std::string newer = PrefsFormat::Encode({{"Coin", 2}});
    struct Case {
        const char* cut;
        // No value means that the file does not exist at the moment of the cut.
        std::optional<std::string> file, backup, fileTemp, backupTemp;
        bool logsError;
    };
    const Case cases[] = {
        {"while writing the file's temp", older, older, "{\"version\":1,\"in", std::nullopt, false},
        {"between the file and backup renames", newer, older, std::nullopt, std::nullopt, false},
        {"while writing the backup's temp", newer, older, std::nullopt, "{\"ver", false},
        {"between keeping a damaged file aside and restoring it", std::nullopt, newer, std::nullopt,
         std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        TempDir folder;
        if (c.file) WriteText(folder / "prefs.json", *c.file);
        if (c.backup) WriteText(folder / "prefs.json.bak", *c.backup);
        if (c.fileTemp) WriteText(folder / "prefs.json.tmp", *c.fileTemp);
        if (c.backupTemp) WriteText(folder / "prefs.json.bak.tmp", *c.backupTemp);
        // Only a cut during the write of the file's own temp comes before the save took effect, so
        // there the older store is right. In the other cases the newer one had already been in
        // place as prefs.json.
        std::string expected = c.fileTemp ? older : newer;

        LogCapture log;
        // Used without the facade, so that Load alone has to do the repair, with no later save to
        // help it.
        FilePrefsBackend backend(folder.path);
        EXPECT_EQ(PrefsFormat::Encode(backend.Load()), expected);
        // Leftover temps and an older backup are normal traces of a crash and are not reported; a
        // missing file beside an existing backup is.
        EXPECT_EQ(!log.Texts(LogLevel::Error).empty(), c.logsError);
        // Both copies now hold the loaded store, so a later damage falls back to it, not to an
        // older one; the temps are gone.
        EXPECT_EQ(Names(folder.path), (Strings{"prefs.json", "prefs.json.bak"}));
        EXPECT_EQ(ReadText(folder / "prefs.json"), expected);
        EXPECT_EQ(ReadText(folder / "prefs.json.bak"), expected);
    }
}

TEST_F(FilePrefsTest, AnUnreadableFileIsNeverOverwritten) {
    Open();
    Prefs::SetInt("Coin", 4);
    // A folder where the file should be: it opens but cannot be read, even by root.
    fs::remove(dir / "prefs.json");
    fs::create_directory(dir / "prefs.json");
    // Makes the folder non-empty, so a plain remove cannot clear it out of the way, and gives a
    // content to check afterwards.
    WriteText(dir / "prefs.json/keep", "x");

    LogCapture log;
    Open();
    EXPECT_EQ(Prefs::GetInt("Coin"), 4); // from the backup
    EXPECT_TRUE(HasErrorContaining(log, "nothing will be saved this run"));
    // Changes the value in memory only. The backup must keep 4 as well, since it is the one good
    // copy left.
    Prefs::SetInt("Coin", 5);
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);
    EXPECT_EQ(ReadText(dir / "prefs.json/keep"), "x");
    EXPECT_EQ(OnDisk("prefs.json.bak"), (PrefsData{{"Coin", 4}}));
}

TEST_F(FilePrefsTest, AFailedSaveIsLoggedOnceAndTheNextGoodSaveCatchesUp) {
    Open();
    Prefs::SetInt("Coin", 1);
    // Nothing can be created where the temp file goes, as on a full or read-only disk.
    fs::create_directory(dir / "prefs.json.tmp");

    LogCapture log;
    Prefs::SetInt("Coin", 2);
    Prefs::SetString("PREF_IDCU", "id");
    // Two saves failed but only the first is reported; otherwise a full disk would log an error at
    // each write.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(HasErrorContaining(log, "could not save: cannot create"));
    EXPECT_EQ(Prefs::GetInt("Coin"), 2);
    EXPECT_EQ(Prefs::GetString("PREF_IDCU"), "id");
    EXPECT_EQ(OnDisk("prefs.json"), (PrefsData{{"Coin", 1}})); // the old save, whole

    fs::remove(dir / "prefs.json.tmp");
    // A save writes the whole store, so this one write also carries the Coin and PREF_IDCU values
    // that the failed saves left out.
    Prefs::SetInt("Key", 3);
    EXPECT_TRUE(log.Contains("Prefs: saving to " + dir.path + " works again"));
    Open();
    EXPECT_EQ(Prefs::GetInt("Coin"), 2);
    EXPECT_EQ(Prefs::GetString("PREF_IDCU"), "id");
    EXPECT_EQ(Prefs::GetInt("Key"), 3);
}

TEST_F(FilePrefsTest, AFolderThatCannotBeCreatedLeavesTheStoreWorkingInMemory) {
    // A regular file in the place of a parent folder makes the creation fail whatever the user's
    // rights, even for root.
    WriteText(dir / "file", "not a folder");
    LogCapture log;
    Prefs::UseBackend(std::make_unique<FilePrefsBackend>(dir / "file/gridglow"));
    EXPECT_TRUE(HasErrorContaining(log, "cannot create folder"));
    Prefs::SetInt("Coin", 8);
    EXPECT_EQ(Prefs::GetInt("Coin"), 8);
    // The failed creation must not replace or alter what stood in the way.
    EXPECT_EQ(ReadText(dir / "file"), "not a folder");
}

} // namespace
