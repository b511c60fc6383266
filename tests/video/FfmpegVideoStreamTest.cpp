// The native decoder on the shipped clips: pictures come from the worker at the clip's pace,
// hold while paused, loop past the end and start over on a rewind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/app/native/FfmpegVideoStream.h"
#include "platform/services/VideoTextures.h"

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
