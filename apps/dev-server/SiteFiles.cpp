// Request path checks and MIME types for the dev server.
#include "SiteFiles.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

// The text of the path is checked before the disk is touched, so a refused path costs no file
// access. The result is canonical, and main's request handler uses it as the GzipCache key.
std::optional<fs::path> ResolveSitePath(const fs::path& root, std::string_view urlPath) {
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    if (urlPath.find('\\') != std::string_view::npos ||
        urlPath.find('\0') != std::string_view::npos)
        return std::nullopt;

    fs::path rel;
    std::string_view rest = urlPath.substr(1);
    // "/a/b/" yields "a", then "b", then an empty rest that ends the loop. "/a//b" yields an empty
    // segment and is refused. "/" skips the loop, so rel stays empty and the root folder itself is
    // looked up.
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        // An empty segment is only allowed as the trailing slash of a folder.
        if (seg.empty() || seg.front() == '.') return std::nullopt;
        rel /= std::string(seg);
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }

    std::error_code ec;
    fs::path base = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    fs::path file = base / rel;
    // A missing file is no directory either; the canonical call below then fails and sets ec.
    if (fs::is_directory(file, ec)) file /= "index.html";
    fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    // A link may not lead out of the site.
    auto [b, r] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    // Whole path components are compared, so with base /srv/web a link to /srv/web2/x stops at
    // "web" and is refused, where a string prefix test would let it through.
    if (b != base.end()) return std::nullopt;
    return real;
}

std::string MimeTypeFor(const fs::path& file) {
    static const std::array<std::pair<const char*, const char*>, 14> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".jpg", "image/jpeg"},
        {".webp", "image/webp"},
    }};
    std::string ext = file.extension().string();
    // ".PNG" has to match ".png". The unsigned char parameter matters because tolower is undefined
    // for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (auto& [e, type] : kTypes)
        if (ext == e) return type;
    return "application/octet-stream";
}

bool IsCompressible(const fs::path& file) {
    std::string type = MimeTypeFor(file);
    // The text types carry a charset suffix, so they are matched by prefix. ".data" and ".bin"
    // both come out as application/octet-stream, which is why the extension decides for them.
    return type.rfind("text/", 0) == 0 || type == "application/wasm" ||
           type == "application/json" || type == "application/manifest+json" ||
           type == "image/svg+xml" || file.extension() == ".data" ||
           file.extension() == ".bin" || // the game's baked data
           file.extension() == ".r8";    // the interface atlas: one byte per texel
}
