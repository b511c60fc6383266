// Fuzzes the preference file's reader. Properties: a file that loads saves to a text that
// loads to the same store and saves to the same bytes; a load through the file backend (with
// its backup and recovery) never loses a store that decodes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

#include "base/Log.h"
#include "platform/FilePrefsBackend.h"
#include "platform/PrefsFormat.h"

#include "FuzzCheck.h"

namespace {
// Memory-backed where the machine has it: every input is written and synced.
std::string Folder() {
    namespace fs = std::filesystem;
    static const std::string folder =
        ((fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
         ("gridglow-prefs-fuzz-" + std::to_string(getpid())))
            .string();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    auto data = PrefsFormat::Decode(text);

    // The file backend on the same bytes: a good file loads as decoded; a damaged one is set
    // aside and the store starts empty.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() + "/prefs.json", std::ios::binary).write(text.data(), text.size());
    {
        FilePrefsBackend backend(Folder());
        PrefsData loaded = backend.Load();
        FUZZ_CHECK(data ? loaded == data.Value() : loaded.empty(),
                   "the backend loaded another store");
        if (data) {
            FUZZ_CHECK(backend.Save(loaded), "a loaded store does not save");
            FUZZ_CHECK(FilePrefsBackend(Folder()).Load() == loaded, "reload differs");
        }
    }
    if (!data) return 0;
    const std::string saved = PrefsFormat::Encode(data.Value());
    auto again = PrefsFormat::Decode(saved);
    FUZZ_CHECK(again && again.Value() == data.Value(), "a saved store does not load back the same");
    FUZZ_CHECK(PrefsFormat::Encode(again.Value()) == saved, "a second save differs from the first");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(false);
    return 0;
}
