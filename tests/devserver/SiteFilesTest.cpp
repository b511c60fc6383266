// The dev server's path checks against a small site on disk: what is served, and every way a
// request could reach a file outside the site or inside its hidden build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SiteFiles.h"

namespace fs = std::filesystem;

namespace {
class SiteFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base =
            fs::temp_directory_path() /
            ("gridglow-site-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        site = base / "site";
        fs::create_directories(site / "icons");
        fs::create_directories(site / ".cmake");
        fs::create_directories(site / "empty");
        Write(site / "index.html");
        Write(site / "gridglow.wasm");
        Write(site / "icons" / "icon-192.png");
        Write(site / "icons" / "index.html");
        Write(site / ".cmake" / "CMakeCache.txt");
        Write(base / "secret.txt");
        fs::create_symlink(base / "secret.txt", site / "leak.txt");
        fs::create_symlink(site / "gridglow.wasm", site / "alias.wasm");
    }
    void TearDown() override { fs::remove_all(base); }
    static void Write(const fs::path& p) { std::ofstream(p) << p.filename().string(); }

    fs::path base, site;
};
} // namespace

TEST_F(SiteFilesTest, ServesFilesAndFolderIndexes) {
    const fs::path real = fs::canonical(site);
    struct Case {
        const char* url;
        fs::path expect;
    };
    const Case cases[] = {
        {"/", real / "index.html"},
        {"/index.html", real / "index.html"},
        {"/gridglow.wasm", real / "gridglow.wasm"},
        {"/icons/icon-192.png", real / "icons" / "icon-192.png"},
        {"/icons/", real / "icons" / "index.html"},
        {"/icons", real / "icons" / "index.html"},
        // A link that stays inside the site is followed.
        {"/alias.wasm", real / "gridglow.wasm"},
    };
    for (const auto& c : cases) {
        auto got = ResolveSitePath(site, c.url);
        ASSERT_TRUE(got.has_value()) << c.url;
        EXPECT_EQ(*got, c.expect) << c.url;
    }
}

TEST_F(SiteFilesTest, RefusesTraversalHiddenAndMissing) {
    const char* refused[] = {
        "",                        // not a path
        "index.html",              // not absolute
        "/../secret.txt",          // up and out
        "/icons/../../secret.txt", // up and out through a folder
        "/icons/../index.html",    // any "..", even one that would stay inside
        "/./index.html",           // dot segments
        "/.cmake/CMakeCache.txt",  // the hidden build tree
        "/.cmake/",                // its folder
        "/icons//icon-192.png",    // empty segment
        "/..\\secret.txt",         // backslash
        "/leak.txt",               // a link that leads out of the site
        "/missing.js",             // no such file
        "/empty/",                 // a folder without an index
    };
    for (const char* url : refused)
        EXPECT_FALSE(ResolveSitePath(site, url).has_value()) << url;
    EXPECT_FALSE(ResolveSitePath(site, std::string("/index.html\0.png", 16)).has_value());
}

TEST(SiteFilesMime, TypesTheBrowserChecks) {
    struct Case {
        const char* file;
        const char* type;
    };
    const Case cases[] = {
        {"gridglow.wasm", "application/wasm"}, // streaming compilation refuses anything else
        {"gridglow.js", "text/javascript; charset=utf-8"},
        {"sw.js", "text/javascript; charset=utf-8"},
        {"index.html", "text/html; charset=utf-8"},
        {"INDEX.HTML", "text/html; charset=utf-8"},
        {"manifest.webmanifest", "application/manifest+json"},
        {"gridglow.data", "application/octet-stream"},
        {"version.json", "application/json"},
        {"icons/icon-512.png", "image/png"},
        {"no-extension", "application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeTypeFor(c.file), c.type) << c.file;
}

TEST(SiteFilesMime, CompressesTextProgramAndDataButNotPictures) {
    for (const char* f : {"index.html", "gridglow.js", "gridglow.wasm", "gridglow.data", "sw.js",
                          "version.json", "manifest.webmanifest"})
        EXPECT_TRUE(IsCompressible(f)) << f;
    for (const char* f : {"icons/icon-192.png", "photo.jpg", "no-extension"})
        EXPECT_FALSE(IsCompressible(f)) << f;
}
