// Kills a writing process at random moments and checks the folder it leaves: a whole file that
// holds every write the process had finished.
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "PrefsTestSupport.h"
#include "platform/FilePrefsBackend.h"
#include "platform/PrefsFormat.h"

namespace {

// Write i goes to key Slot<i % kSlots>, the last slot as text so both kinds are written. In a
// consistent store the largest value tells exactly what every slot must hold.
constexpr int kSlots = 5;

std::string SlotKey(int slot) {
    return "Slot" + std::to_string(slot);
}

void Write(int i) {
    int slot = i % kSlots;
    if (slot == kSlots - 1)
        Prefs::SetString(SlotKey(slot), std::to_string(i));
    else
        Prefs::SetInt(SlotKey(slot), i);
}

int SlotValue(const PrefsData& data, int slot) {
    auto it = data.find(SlotKey(slot));
    if (it == data.end()) return 0;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return std::stoi(std::get<std::string>(it->second));
}

int LastWrite(const PrefsData& data) {
    int last = 0;
    for (int slot = 0; slot < kSlots; ++slot)
        last = std::max(last, SlotValue(data, slot));
    return last;
}

// The child: carry on from what the folder holds, reporting each write once Set has returned.
[[noreturn]] void WriteUntilKilled(const std::string& folder, int reportFd) {
    FilePrefsBackend probe(folder);
    int next = LastWrite(probe.Load()) + 1;
    Prefs::UseBackend(std::make_unique<FilePrefsBackend>(folder));
    for (int i = next; i < next + 5000; ++i) {
        Write(i);
        if (::write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(0);
}

// The last write the child reported before it died.
int LastReported(int readFd) {
    int last = 0, value = 0;
    while (::read(readFd, &value, sizeof value) == sizeof value)
        last = value;
    return last;
}

TEST_F(PrefsTest, AProcessKilledAtAnyMomentLosesNoCompletedWrite) {
    TempDir dir;
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    // Up to a few saves' worth, so kills land in the load, in a save and between saves.
    std::uniform_int_distribution<long> delayMicros(0, 8000);
    int reported = 0, killedMidRun = 0;

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteUntilKilled(dir.path, fds[1]);
        }
        ::close(fds[1]);
        timespec delay{0, delayMicros(random) * 1000};
        ::nanosleep(&delay, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status))
            ++killedMidRun;
        else
            ASSERT_EQ(WEXITSTATUS(status), 0);
        int last = LastReported(fds[0]);
        ::close(fds[0]);
        if (last > 0) reported = last;

        // The file itself must be whole, not just recoverable from the backup.
        if (reported > 0) {
            auto onDisk = PrefsFormat::Decode(ReadText(dir / "prefs.json"));
            ASSERT_TRUE(onDisk) << onDisk.Error();
        }
        LogCapture log;
        PrefsData data = FilePrefsBackend(dir.path).Load();
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
        for (const auto& name : Names(dir.path))
            EXPECT_EQ(name.find("damaged"), std::string::npos) << name;

        // Every reported write is there, and at most the one in flight beyond it.
        int stored = LastWrite(data);
        ASSERT_GE(stored, reported);
        ASSERT_LE(stored, reported + 1);
        for (int slot = 0; slot < kSlots; ++slot) {
            int expected = stored - ((stored - slot) % kSlots + kSlots) % kSlots;
            EXPECT_EQ(SlotValue(data, slot), std::max(expected, 0)) << SlotKey(slot);
        }
        reported = stored; // the next child carries on from here
    }
    EXPECT_GT(reported, 0);
    EXPECT_GT(killedMidRun, 0);
    RecordProperty("writes", reported);
}

} // namespace
