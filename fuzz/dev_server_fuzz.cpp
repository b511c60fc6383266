// Fuzzes the dev server's request handling short of the socket: the request path against a
// small site on disk, and the Range header as the server library parses it, held to a body.
// Properties: a served file lies inside the site and is not hidden; every range kept lies
// inside the body and no range that starts past it is kept.
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ByteRanges.h"
#include "SiteFiles.h"

#include "FuzzCheck.h"

namespace fs = std::filesystem;

namespace {
const fs::path& Site() {
    static const fs::path site = [] {
        fs::path root =
            fs::temp_directory_path() / ("gridglow-site-fuzz-" + std::to_string(getpid()));
        fs::create_directories(root / "site" / "icons");
        fs::create_directories(root / "site" / ".cmake");
        std::ofstream(root / "site" / "index.html") << "<p>hi</p>";
        std::ofstream(root / "site" / "icons" / "icon.png") << "png";
        std::ofstream(root / "site" / ".cmake" / "CMakeCache.txt") << "hidden";
        std::ofstream(root / "secret.txt") << "secret";
        std::error_code ec;
        fs::create_symlink(root / "secret.txt", root / "site" / "leak.txt", ec);
        return fs::canonical(root / "site");
    }();
    return site;
}
} // namespace

// Input: the path, a newline, then the Range header's value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string in(reinterpret_cast<const char*>(bytes), size);
    const size_t cut = in.find('\n');
    const std::string path = in.substr(0, cut);
    const std::string range = cut == std::string::npos ? "" : in.substr(cut + 1);

    if (auto file = ResolveSitePath(Site(), path)) {
        const std::string served = file->string();
        FUZZ_CHECK(served.rfind(Site().string() + "/", 0) == 0,
                   "served outside the site: " + served);
        FUZZ_CHECK(served.find("/.") == std::string::npos, "served a hidden file: " + served);
        FUZZ_CHECK(fs::is_regular_file(*file), "served a non-file: " + served);
    }

    httplib::Ranges asked;
    if (!httplib::detail::parse_range_header(range, asked)) return 0;
    for (size_t body : {size_t{0}, size_t{1}, size_t{7}, size_t{4096}}) {
        auto kept = ClampRanges(asked, body);
        if (!kept) continue;
        FUZZ_CHECK(!kept->empty(), "an empty answer instead of 416");
        for (auto [first, last] : *kept)
            FUZZ_CHECK(first >= 0 && first <= last && static_cast<size_t>(last) < body,
                       "a range outside the body");
    }
    return 0;
}
