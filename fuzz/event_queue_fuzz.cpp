// Fuzzes the event queue's file: whatever bytes a crash or a damaged disk leaves, loading keeps
// only complete JSON lines. Property: those lines, written back, load back the same.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "platform/services/EventQueue.h"

#include "FuzzCheck.h"

namespace {
std::string QueuePath() {
    namespace fs = std::filesystem;
    static const std::string path =
        ((fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
         ("gridglow-events-fuzz-" + std::to_string(getpid()) + ".jsonl"))
            .string();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::ofstream(QueuePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    FileEventStore store(QueuePath());
    const std::vector<std::string> lines = store.Load();
    for (const std::string& l : lines) {
        FUZZ_CHECK(l.find('\n') == std::string::npos, "a loaded line holds a newline");
        FUZZ_CHECK(nlohmann::json::accept(l), "a loaded line is not JSON");
    }
    FUZZ_CHECK(store.Replace(lines), "the lines could not be written back");
    FUZZ_CHECK(store.Load() == lines, "written back, the lines load differently");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(false);
    return 0;
}
