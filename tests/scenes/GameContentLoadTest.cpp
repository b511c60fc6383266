// The game scene's background load: the interface atlas read beside the rest as plain data, the
// splash drawing its first frames without it, and a target that must fetch the files first
// (as the browser does): nothing read before every file is in, a broken copy fetched again, a
// failed fetch reported to the player and nothing half-read kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/FileFetch.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/GameContentLoad.h"
#include "support/GameFixture.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {
// Drives GameContentLoad, the loader that reads the game's content on a background thread, through
// two fixtures. ContentFetch installs a FakeNetwork as FileFetch::instance, so the load must have
// its files fetched into an empty temporary folder before it can read them. ContentRead installs
// no fetcher, so the files are read where they lie. In both, the test polls Ready() through
// Finish(), the load hands its GameContentRead to a callback, and the callback moves it into `got`
// for the checks. The last test runs the whole app instead and holds the load at a gate while the
// splash draws. The font atlas is shared by the whole process, so its state carries over from one
// load to the next.
const std::string kAssets = GRIDGLOW_ASSET_DIR;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The shipped files, named under `root` (the asset folder's layout, the atlas in fonts/).
GameContentFiles FilesUnder(const std::string& root) {
    // The names must match the layout SourceOf() undoes: it cuts `root` off and looks up the rest,
    // so a file placed elsewhere under `root` would not be found by the fake network.
    GameContentFiles f;
    f.stagesPath = root + "/stages.json";
    f.settingsPath = root + "/scenes/game.json";
    f.layoutPath = root + "/scenes/interface.json";
    f.linksPath = root + "/settings/links.json";
    f.fontDir = root + "/fonts";
    f.sceneFiles = {root + "/promo/VideoList.json"};
    return f;
}

// Where each file of FilesUnder(root) really comes from.
std::string SourceOf(const std::string& path, const std::string& root) {
    // The atlas does not lie under the asset folder, so its paths are sent to
    // FontAtlas::Directory(). Cutting 6 characters removes "/fonts" and keeps the slash:
    // "/fonts/ui_atlas.bin" becomes the directory plus "/ui_atlas.bin". Other paths keep their
    // place below kAssets. `path` must begin with `root`, as only its length is used.
    std::string rest = path.substr(root.size());
    if (rest.rfind("/fonts/", 0) == 0) return FontAtlas::Directory() + rest.substr(6);
    return kAssets + rest;
}

// Plays the network for the load: each job lands the real files at their paths when it is
// polled, unless the test holds the jobs, fails one file or cuts a body short.
class FakeNetwork : public FileFetch {
  public:
    std::string root;
    // While set, each Poll() answers "not yet" and writes nothing; clearing it lets the pending
    // job finish at its next poll.
    bool holding = false;
    std::string failing; // a path whose fetch ends in an error
    std::string cut;     // a path whose body arrives cut in half...
    int cutJobs = 0;     // ...in this many jobs, the first ones
    // One entry for each job started, in order. Its size also numbers the jobs, so clearing it
    // makes the next job number 1 again.
    std::vector<std::vector<std::string>> asked;
    // Runs parallel to `asked`: whether that job was told to go past the caches.
    std::vector<bool> fresh;
    std::vector<std::string> shown;

    std::unique_ptr<FileFetchJob> Start(const std::vector<std::string>& paths, bool past) override {
        // The paths are recorded before the job is made, so the size passed on is 1 for the first
        // job, which is what the comparison with cutJobs counts from.
        asked.push_back(paths);
        fresh.push_back(past);
        return std::make_unique<Job>(*this, paths, static_cast<int>(asked.size()));
    }
    void ShowFailure(const std::string& message) override { shown.push_back(message); }

  private:
    // Keeps a reference to the network rather than a copy, so a test can change `holding` after
    // the job has started. The network must therefore outlive the job.
    struct Job : FileFetchJob {
        Job(FakeNetwork& n, std::vector<std::string> p, int number)
            : net(n), paths(std::move(p)), number(number) {}
        bool Poll() override {
            if (net.holding) return false;
            for (const std::string& p : paths) {
                // A failure still returns true, since the job is over; only Error() tells it from
                // success. Files listed ahead of the failing one are already on disk by then, as
                // they may be after a real fetch that breaks off. With stages.json failing, the
                // text is "data/stages.json: HTTP status 404".
                if (p == net.failing) {
                    error = "data" + p.substr(net.root.size()) + ": HTTP status 404";
                    return true;
                }
                std::string bytes = ReadAll(SourceOf(p, net.root));
                // The cut body is written as if all had gone well, with no error set, so only
                // reading the file can reveal the damage. With cutJobs at 2, jobs 1 and 2 deliver
                // half the file and job 3 delivers it whole.
                if (p == net.cut && number <= net.cutJobs) bytes.resize(bytes.size() / 2);
                WriteAll(p, bytes);
            }
            return true;
        }
        const std::string& Error() const override { return error; }
        FakeNetwork& net;
        std::vector<std::string> paths;
        int number;
        std::string error;
    };
};

class ContentFetch : public ::testing::Test {
  protected:
    std::string root = TempDir();
    FakeNetwork net;
    // Empty until the load delivers. A test that runs several loads must reset it before each one,
    // or the previous result would stand in for the new one.
    std::optional<GameContentRead> got;
    LogCapture log;

    void SetUp() override {
        // The fetcher has to be in place before a load is built, because the load asks for its
        // files while it is being constructed.
        net.root = root;
        FileFetch::instance = &net;
    }
    void TearDown() override {
        // The pointer is global and `net` dies with the fixture, so it is cleared here to keep
        // later tests from reaching a dead object.
        FileFetch::instance = nullptr;
        fs::remove_all(root);
    }
    std::unique_ptr<GameContentLoad> Start() {
        return std::make_unique<GameContentLoad>(FilesUnder(root), nullptr,
                                                 [this](GameContentRead& r) {
                                                     // The result is moved out of the load, so a second
                                                     // delivery would overwrite the first unseen; this
                                                     // check makes it show.
                                                     EXPECT_FALSE(got) << "delivered twice";
                                                     got = std::move(r);
                                                 });
    }
    // Asks Ready() as the frame loop does, until it answers or 10 s have passed.
    static bool Finish(GameContentLoad& load) {
        // Uses the real clock, since the reading happens on another thread. The deadline turns a
        // load that never ends into a failed assertion instead of a hung test run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!load.Ready()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};
} // namespace

// Natively: no fetch, the files read where they are.
class ContentRead : public ContentFetch {
  protected:
    // Leaves out the fake network, so no fetcher is installed. TearDown() is still inherited and
    // removes the temporary folder.
    void SetUp() override {}
    // Hides the base class's Start(), so tests of this fixture have to say which files they load.
    std::unique_ptr<GameContentLoad> Start(GameContentFiles files) {
        return std::make_unique<GameContentLoad>(
            std::move(files), nullptr, [this](GameContentRead& r) { got = std::move(r); });
    }
};

TEST_F(ContentRead, TheBackgroundLoadBringsTheInterfaceAtlasWithTheRest) {
    GameContentFiles files = FilesUnder(kAssets);
    // FilesUnder() names a fonts folder below the assets, but the real atlas lies in its own
    // directory, and without a fetch nothing copies it over.
    files.fontDir = FontAtlas::Directory();
    // Taken before the load starts. An earlier test in the same process may have installed an
    // atlas already, so a changed generation is what proves that this load installed one.
    const uint64_t before = FontAtlas::Generation();
    auto load = Start(files);
    ASSERT_TRUE(Finish(*load));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->error, "");
    EXPECT_NE(got->stages, nullptr);
    EXPECT_NE(FontAtlas::Generation(), before) << "installed on the main thread when delivered";
    const FontAtlas& a = FontAtlas::Shared();
    EXPECT_TRUE(a.Loaded());
    // One byte per texel. The width is widened first so that the product is computed as size_t
    // rather than int.
    EXPECT_EQ(a.pixels.size(), size_t(a.width) * a.height);
    EXPECT_NE(a.Face("Book"), nullptr);
    EXPECT_NE(a.Face("Bold"), nullptr);
    EXPECT_TRUE(a.shapes.count(Image::kCircle));
}

TEST_F(ContentRead, ABrokenAtlasFailsTheLoadWithItsReasonAndKeepsNothing) {
    // Each case damages copies of the two real atlas files in memory, then loads them from a
    // folder of its own. `reason` is the part of the message that must point to the damaged file.
    struct Case {
        const char* name;
        std::function<void(std::string& metrics, std::string& texels)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"texels cut short", [](std::string&, std::string& t) { t.resize(t.size() / 2); },
         "texels"},
        {"metrics cut short", [](std::string& j, std::string&) { j.resize(j.size() / 2); },
         "ui_atlas.bin"},
        {"missing", [](std::string& j, std::string&) { j.clear(); }, "no ui_atlas.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string metrics = ReadAll(FontAtlas::Directory() + "/ui_atlas.bin");
        std::string texels = ReadAll(FontAtlas::Directory() + "/ui_atlas.r8");
        c.spoil(metrics, texels);
        // Clears what the previous case wrote. In the "missing" case the metrics are emptied and
        // so not written at all, and a leftover ui_atlas.bin would make the file present again.
        fs::remove_all(root + "/fonts");
        if (!metrics.empty()) WriteAll(root + "/fonts/ui_atlas.bin", metrics);
        WriteAll(root + "/fonts/ui_atlas.r8", texels);
        // Only the atlas comes from the spoiled folder and the rest are the good shipped files, so
        // an error can have no other cause, and the null `stages` shows that good parts are
        // dropped too.
        GameContentFiles files = FilesUnder(kAssets);
        files.fontDir = root + "/fonts";
        got.reset();
        auto load = Start(files);
        ASSERT_TRUE(Finish(*load));
        ASSERT_TRUE(got);
        EXPECT_NE(got->error.find("font atlas: "), std::string::npos) << got->error;
        EXPECT_NE(got->error.find(c.reason), std::string::npos) << got->error;
        EXPECT_EQ(got->stages, nullptr) << "nothing of a failed load is kept";
        EXPECT_FALSE(got->atlas);
        EXPECT_TRUE(FontAtlas::Shared().Face("Book"))
            << "the splash's stand-in is gone and nothing broken was installed";
    }
}

TEST_F(ContentFetch, EveryNamedFileIsFetchedBeforeAnyIsRead) {
    net.holding = true;
    auto load = Start();
    // No Ready() call has been made yet: the request goes out from the constructor, as a single
    // job for all the files.
    ASSERT_EQ(net.asked.size(), 1u);
    EXPECT_EQ(net.asked[0], FilesUnder(root).Paths());
    // Every file the load names, the atlas' and the promotion list among them.
    for (const char* f :
         {"/stages.json", "/scenes/game.json", "/scenes/interface.json", "/settings/links.json",
          "/fonts/ui_atlas.bin", "/fonts/ui_atlas.r8", "/promo/VideoList.json"})
        EXPECT_NE(std::find(net.asked[0].begin(), net.asked[0].end(), root + f), net.asked[0].end())
            << f;
    // The temporary folder is still empty here, so a load that began reading early would fail or
    // deliver within these frames.
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_FALSE(load->Ready());
    EXPECT_FALSE(got);
    net.holding = false;
    ASSERT_TRUE(Finish(*load));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, "");
    ASSERT_NE(got->stages, nullptr);
    EXPECT_GT(got->stages->GetTotalStageCount(), 0);
    EXPECT_NE(got->layout, nullptr);
    EXPECT_TRUE(FontAtlas::Installed()) << "the atlas is handed over with the rest";
    EXPECT_TRUE(FontAtlas::Shared().Face("Bold"));
    EXPECT_TRUE(net.shown.empty());
}

TEST_F(ContentFetch, AFailedFetchIsShownToThePlayerAndNothingIsRead) {
    net.failing = root + "/stages.json";
    auto load = Start();
    ASSERT_TRUE(Finish(*load));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, "data/stages.json: HTTP status 404");
    EXPECT_EQ(got->stages, nullptr);
    EXPECT_FALSE(got->atlas);
    EXPECT_EQ(net.shown, std::vector<std::string>{got->error});
    // A failed fetch ends the load after one job, unlike a copy that arrives but cannot be read,
    // which is asked for again.
    EXPECT_EQ(net.asked.size(), 1u) << "the fetcher has tried its own retries already";
}

TEST_F(ContentFetch, ACopyCutShortIsFetchedAgainPastTheCaches) {
    struct Case {
        const char* file;
        int cutJobs;
        bool starts;
    };
    // With 1 bad job the load starts on the second, with 2 on the third. In the last case as many
    // jobs are cut as the load may make, so no good copy ever comes and it gives up.
    for (Case c : {Case{"/stages.json", 1, true}, Case{"/fonts/ui_atlas.r8", 2, true},
                   Case{"/scenes/interface.json", GameContentLoad::kFetchAttempts, false}}) {
        SCOPED_TRACE(c.file);
        // Emptying `asked` also restarts the job numbers, so cutJobs counts from this case's first
        // job.
        net.asked.clear();
        net.fresh.clear();
        net.shown.clear();
        got.reset();
        net.cut = root + c.file;
        net.cutJobs = c.cutJobs;
        auto load = Start();
        ASSERT_TRUE(Finish(*load));
        ASSERT_TRUE(got);
        if (c.starts) {
            EXPECT_EQ(got->error, "");
            EXPECT_NE(got->stages, nullptr);
            EXPECT_EQ(net.asked.size(), size_t(c.cutJobs + 1));
            EXPECT_TRUE(net.shown.empty());
        } else {
            EXPECT_NE(got->error, "");
            EXPECT_EQ(got->stages, nullptr) << "nothing of a broken read is kept";
            EXPECT_EQ(got->layout, nullptr);
            EXPECT_EQ(net.asked.size(), size_t(GameContentLoad::kFetchAttempts));
            // Exactly one message, the final one: the broken copies before it were retried without
            // troubling the player.
            EXPECT_EQ(net.shown, std::vector<std::string>{got->error});
        }
        // The first try may be served from a cache. Repeating it the same way could return the
        // same broken copy, so each later job must ask to go past the caches.
        EXPECT_FALSE(net.fresh[0]);
        for (size_t i = 1; i < net.fresh.size(); ++i)
            EXPECT_TRUE(net.fresh[i]) << "the next tries go past the caches";
        const auto texts = log.Texts(LogLevel::Info);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("; fetching it again") != std::string::npos;
        }));
    }
}

class SplashAtlas : public GameFixture {};

TEST_F(SplashAtlas, TheSplashDrawsItsMarkWithoutTheAtlasWhichArrivesWithTheLoad) {
    // An atlas installed by an earlier test would stay in the process, and the splash would then
    // draw with it instead of the built-in shapes.
    if (FontAtlas::Installed())
        GTEST_SKIP() << "needs a process that has not read the atlas yet (CTest runs each case "
                        "alone)";
    recordingInterface = false;
    // The load waits on this gate until the test opens it. A shared_future can be copied into the
    // lambda, which a plain future cannot. If an assertion ends the test early, destroying the
    // promise also makes the future ready, so the waiting load is not stuck.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    GameOptions o;
    o.waitForLoad = false;
    o.holdLoad = [gate] { gate.wait(); };
    Make(SimpleList(32), o);
    app->Start();
    const uint64_t before = FontAtlas::Generation();
    app->AdvanceSeconds(1.0); // the mark fully shown, the load held
    EXPECT_FALSE(FontAtlas::Installed()) << "the frame loop never read the atlas' files";
    const FontAtlas& shapes = FontAtlas::Shared();
    EXPECT_TRUE(shapes.faces.empty());
    ASSERT_TRUE(shapes.shapes.count(Image::kCircle));
    UiDrawList ui;
    ui.Build(app->GetWorld());
    const auto disc = std::find_if(ui.quads.begin(), ui.quads.end(), [](const UiQuad& q) {
        return q.kind == UiQuadKind::Shape && q.color.a > 0.9f;
    });
    ASSERT_NE(disc, ui.quads.end()) << "the mark's disc is drawn from the built-in shapes";
    const AtlasRegion r = shapes.shapes.at(Image::kCircle);
    // Texture coordinates run from 0 to 1, so multiplying by the atlas width gives texels. Each
    // corner must fall between the circle's left and right edge, with 0.01 texel allowed for
    // rounding.
    for (const UiVertex& v : disc->v) {
        EXPECT_GE(v.uv.x * shapes.width, r.x - 0.01f);
        EXPECT_LE(v.uv.x * shapes.width, r.x + r.w + 0.01f);
    }

    release.set_value();
    // Steps move the game's clock while the short sleeps give the loading thread real time to
    // finish; the deadline bounds the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (app->GetWorld().ActiveSceneIndex() != kGameSceneIndex &&
           std::chrono::steady_clock::now() < until) {
        app->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(app->GetWorld().ActiveSceneIndex(), kGameSceneIndex);
    EXPECT_TRUE(FontAtlas::Installed());
    EXPECT_NE(FontAtlas::Generation(), before) << "the renderer uploads the new atlas";
    // Gives the new scene some frames to start up and build its texts before the draw list is made
    // again.
    app->AdvanceSeconds(0.5);
    ui.Build(app->GetWorld());
    EXPECT_TRUE(std::any_of(ui.quads.begin(), ui.quads.end(), [](const UiQuad& q) {
        return q.kind == UiQuadKind::Glyph;
    })) << "the interface's texts draw with the atlas the load brought";
}
