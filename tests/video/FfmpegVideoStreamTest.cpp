// The native decoder on the shipped clips: pictures come from the worker at the clip's pace,
// hold while paused, loop past the end and start over on a rewind; a missing clip leaves the
// promotion button plain.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/app/native/FfmpegVideoStream.h"
#include "platform/services/VideoTextures.h"
#include "platform/ui/RawImage.h"
#include "promo/CPButton.h"

namespace {
const std::string kClip = std::string(GRIDGLOW_ASSET_DIR) + "/promo/clips/glowline-rush.webm";

// Advances the clip by dt until a new picture is published (the worker may lag a little).
const VideoPicture* Next(FfmpegVideoStream& s, const std::string& tex, uint64_t after,
                         double dt = 1.0 / 60) {
    for (int i = 0; i < 2000; ++i) {
        s.Advance(dt);
        const VideoPicture* p = VideoTextures::Find(tex);
        if (p && p->serial > after) return p;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

TEST(FfmpegVideo, PlaysPausesLoopsAndRewinds) {
    std::string error;
    auto s = FfmpegVideoStream::Open(kClip, "test-video", error);
    ASSERT_TRUE(s) << error;
    // Before it plays, the first picture still shows (the button is never blank while it loads).
    const VideoPicture* first = Next(*s, "test-video", 0, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 160);
    EXPECT_EQ(first->height, 160);
    const std::vector<uint8_t> start = first->rgba;
    const uint64_t firstSerial = first->serial;

    // Paused, time passing changes nothing.
    for (int i = 0; i < 30; ++i)
        s->Advance(0.1);
    EXPECT_EQ(VideoTextures::Find("test-video")->serial, firstSerial);

    // Playing: about one picture per 1/12 s; a second later the picture differs.
    s->Play();
    uint64_t serial = firstSerial;
    for (int i = 0; i < 12; ++i) {
        const VideoPicture* p = Next(*s, "test-video", serial, 1.0 / 12);
        ASSERT_TRUE(p) << "picture " << i;
        serial = p->serial;
    }
    EXPECT_NE(VideoTextures::Find("test-video")->rgba, start);

    // The clip is 40 frames long: 60 more keep coming past its end.
    for (int i = 0; i < 60; ++i) {
        const VideoPicture* p = Next(*s, "test-video", serial, 1.0 / 12);
        ASSERT_TRUE(p) << "looped picture " << i;
        serial = p->serial;
    }
    EXPECT_GE(s->DecodedFrames(), 72);

    // A rewind shows the first frame again.
    s->Rewind();
    const VideoPicture* again = Next(*s, "test-video", serial, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, start);
}

TEST(FfmpegVideo, AFileThatIsNoClipIsRefusedWithItsName) {
    struct Case {
        std::string path;
    } cases[] = {{"/nonexistent/clip.webm"}, {std::string(GRIDGLOW_ASSET_DIR) + "/stages.json"}};
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(FfmpegVideoStream::Open(c.path, "x", error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}
} // namespace

// A video player in a world, decoding for real: it moves on frames, holds while the game is
// paused and goes on when it resumes.
TEST(FfmpegVideo, ThePlayerHoldsItsPictureWhileTheGameIsPaused) {
    World world;
    world.MakeCurrent();
    VideoPlayer::SetBackend([](const std::string& clip, const std::string& texture) {
        std::string error;
        auto s = FfmpegVideoStream::Open(clip, texture, error);
        if (s) s->settle = true; // the world's clock is virtual here
        return std::unique_ptr<VideoStream>(std::move(s));
    });
    auto* vp = world.CreateObject("player")->AddComponent<VideoPlayer>();
    vp->targetTexture = "paused-video";
    vp->clip = kClip;
    vp->Play();
    auto serial = [] {
        const VideoPicture* p = VideoTextures::Find("paused-video");
        return p ? p->serial : 0;
    };
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(1.0 / 30);
    };
    run(30);
    const uint64_t playing = serial();
    EXPECT_GE(playing, 10u) << "about 12 pictures a second";
    world.SetPaused(true);
    run(30);
    EXPECT_EQ(serial(), playing) << "paused with the game";
    world.SetPaused(false);
    run(30);
    EXPECT_GE(serial(), playing + 10);
    VideoPlayer::SetBackend({});
}

// The promotion button over the real decoder, its clip missing: the pictures hide at once, the
// failure is said once, and later draws of the same clip do not try to open it again.
TEST(FfmpegVideo, APromotionClipThatCannotBeOpenedLeavesTheButtonPlain) {
    World world;
    world.MakeCurrent();
    LogCapture log;
    int opens = 0;
    VideoPlayer::SetBackend([&opens](const std::string& clip, const std::string& texture) {
        ++opens;
        std::string error;
        auto s = FfmpegVideoStream::Open(clip, texture, error);
        if (!s) Log::Error("video: " + error); // as the game's backend says it
        return std::unique_ptr<VideoStream>(std::move(s));
    });
    Vorlane::CPVideoList list;
    list.list.push_back({"gone", "https://apps.example/ios/0", "", "/nonexistent/gone.webm"});
    SceneObject* holder = world.CreateObject("Lobby");
    holder->SetActive(false);
    SceneObject* obj = holder->CreateChild("promoButton");
    auto* vp = obj->AddComponent<VideoPlayer>();
    auto* picture = obj->CreateChild("video")->AddComponent<RawImage>();
    auto* cp = obj->AddComponent<Vorlane::CPButton>();
    cp->_videoList = list;
    holder->SetActive(true);
    world.Frame(1.0 / 30);
    EXPECT_FALSE(picture->enabled) << "plain, not a blank picture";
    EXPECT_TRUE(vp->Failed());
    for (int i = 0; i < 5; ++i) {
        world.SetFocus(true); // each regained focus draws again
        world.Frame(1.0 / 30);
    }
    EXPECT_FALSE(picture->enabled);
    EXPECT_EQ(opens, 1) << "the clip is not opened again";
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    VideoPlayer::SetBackend({});
}
