// The scenario runner's guards, driven through the gridglow-sim program: values out of range
// refused with status 2 naming the line, start-up log lines printed, writes printed only once
// saved, the data folder held by one process, and non-regular files refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "base/Log.h"
#include "platform/FilePrefsBackend.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {
const std::string kSim = std::string(GRIDGLOW_TEST_BIN_DIR) + "/gridglow-sim/gridglow-sim";

struct SimRun {
    int status = -1; // 124: killed by the time limit
    std::string out, err;
};

class SimGuards : public ::testing::Test {
  protected:
    fs::path dir = testing_support::TempDir();
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The runner with a script, stopped after 20 s so that a hang fails instead of blocking.
    SimRun Sim(const std::string& args, const std::string& script) {
        std::ofstream(dir / "script.jsonl") << script;
        const std::string cmd = "timeout 20 " + kSim + " " + args + " --script " +
                                (dir / "script.jsonl").string() + " >" + (dir / "out").string() +
                                " 2>" + (dir / "err").string();
        SimRun r;
        int st = std::system(cmd.c_str());
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.out = Slurp(dir / "out");
        r.err = Slurp(dir / "err");
        return r;
    }
};

TEST_F(SimGuards, ValuesOutOfRangeAreRefusedNamingTheLine) {
    struct Case {
        const char* args;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"", "{\"wait\": 1}\n{\"wait\": 21474836481}\n", "script line 2 (wait): takes"},
        {"", "{\"wait\": 1}\n{\"select\": 4294967296}\n", "script line 2 (select): takes"},
        {"--stage 2147483648", "", "--stage takes"},
        {"--stage -2147483649", "", "--stage takes"},
        {"--pref Coin=4294967297", "", "--pref Coin takes"},
        {"--pref Coin=99999999999999999999999", "", "--pref Coin takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.script);
        SimRun r = Sim(c.args, c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The edges themselves are taken.
    SimRun r = Sim("--pref Coin=2147483647 --stage -2147483648", "{\"wait\": 0}\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(SimGuards, StartUpLogLinesArePrintedFromTheFirst) {
    // A damaged preference file and a record the load check refuses, both met while the game
    // starts, before the runner listens.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << "{ damaged";
    std::string stages = Slurp(fs::path(GRIDGLOW_ASSET_DIR) / "stages.json");
    const std::string from = "\"colorCount\": 1,";
    stages.replace(stages.find(from), from.size(), "\"colorCount\": 99,");
    std::ofstream(dir / "stages.json") << stages;
    SimRun r =
        Sim("--data-dir " + (dir / "data").string() + " --stages " + (dir / "stages.json").string(),
            "{\"wait\": 0.1}\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"log\":\"Prefs: " + (dir / "data").string() + "/prefs.json is damaged"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"log\":\"Stage 0: colorCount 99"), std::string::npos) << r.out;
}

TEST_F(SimGuards, AWriteIsPrintedOnlyOnceSaved) {
    // A data folder that cannot be made, since a file stands where its parent would be.
    std::ofstream(dir / "file") << "x";
    SimRun r = Sim("--data-dir " + (dir / "file" / "data").string() + " --pref Coin=5",
                   "{\"wait\": 0.1}\n");
    EXPECT_EQ(r.out.find("\"pref\":\"Coin\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Prefs: Coin was not saved"), std::string::npos) << r.out;
    // A folder that takes the write prints it.
    r = Sim("--data-dir " + (dir / "data").string() + " --pref Coin=5", "{\"wait\": 0.1}\n");
    EXPECT_NE(r.out.find("\"pref\":\"Coin\",\"value\":5"), std::string::npos) << r.out;
}

TEST_F(SimGuards, ASecondProcessOnTheDataFolderIsRefused) {
    const std::string data = (dir / "data").string();
    {
        // This test process holds the folder, as an idle game would.
        LogCapture quiet;
        FilePrefsBackend holder(data);
        holder.Load();
        ASSERT_TRUE(holder.LockError().empty()) << holder.LockError();
        SimRun r = Sim("--data-dir " + data + " --pref Coin=9", "{\"wait\": 0.1}\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("in use by another Gridglow process"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json")) << "nothing was written";
    }
    // Once the holder is gone the folder is free again.
    SimRun r = Sim("--data-dir " + data + " --pref Coin=9", "{\"wait\": 0.1}\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(SimGuards, NamedPipesAsStageListOrPreferenceFileAreRefused) {
    ASSERT_EQ(::mkfifo((dir / "stages.json").c_str(), 0600), 0);
    SimRun r = Sim("--stages " + (dir / "stages.json").string(), "");
    EXPECT_EQ(r.status, 2) << "a hang ends with 124";
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;

    fs::create_directories(dir / "data");
    ASSERT_EQ(::mkfifo((dir / "data" / "prefs.json").c_str(), 0600), 0);
    r = Sim("--data-dir " + (dir / "data").string() + " --pref Coin=3", "{\"wait\": 0.1}\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("prefs.json is not a regular file; nothing will be saved"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Prefs: Coin was not saved"), std::string::npos) << r.out;
}
} // namespace
