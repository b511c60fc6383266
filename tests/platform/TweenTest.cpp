// Tweens and sequences on the virtual clock: durations, easing, loops, callbacks and kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace {
// Runs tweens and sequences on a World stepped in frames of 1/60 s and compares the objects' state
// with values worked out from the elapsed time. A test starts its tweens, lets virtual time pass
// with Seconds, then looks at positions, scales and callback counts. Time passes only inside those
// calls, so the assertions between them see the state the last frame left. Callbacks write to
// locals of the test by reference, so those locals must outlive every frame that can still call
// back.
class TweenTest : public ::testing::Test {
  protected:
    World world;
    // Must stay declared after world: members are initialised in declaration order, and this one
    // calls into world.
    SceneObject* obj = world.CreateObject("obj");
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0 / 60);
    }
    // Rounds to the nearest whole frame, since a product such as s * 60 can land just below an
    // integer and a bare cast would drop a frame. 0.18 s is 10.8 frames and runs 11; 0.25 s runs
    // 15.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
};
} // namespace

TEST_F(TweenTest, AxisMoveWithADesignerCurveEndsWithItsCallback) {
    obj->localPosition = {1, 2, 40};
    Curve easeOut{{{0, 0, 0, 2}, {1, 1, 0, 0}}};
    int done = 0;
    Tweens::MoveZ(obj, 0, 0.5)->SetEase(easeOut).OnComplete([&] { ++done; });
    Seconds(0.25);
    // 15 of the tween's 30 frames have run, so the curve is read at 0.5 and z has covered that
    // share of the way from 40 to 0.
    float expected = 40 - 40 * easeOut.Evaluate(0.5f);
    EXPECT_NEAR(obj->Position().z, expected, 0.5f);
    EXPECT_LT(obj->Position().z, 20.0f) << "an ease-out curve is past half way at half time";
    EXPECT_EQ(done, 0);
    Seconds(0.25);
    EXPECT_EQ(done, 1);
    // Compared exactly, without a tolerance: the last frame must set the target value itself, not
    // a rounded curve result.
    EXPECT_EQ(obj->Position(), Vec3(1, 2, 0)) << "other axes untouched, exact end";
}

TEST_F(TweenTest, EasingsStartAndEndInPlace) {
    for (Ease e : {Ease::Linear, Ease::OutCubic, Ease::InCubic, Ease::InBack, Ease::OutBounce,
                   Ease::OutCirc, Ease::InOutSine}) {
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    // Checked early in the curve because a value below 0 there means moving away from the target
    // before heading to it.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0) << "in-back first pulls back";
    EXPECT_GT(EaseValue(Ease::OutCubic, 0.5f), 0.5f);
    EXPECT_LT(EaseValue(Ease::InCubic, 0.5f), 0.5f);
}

TEST_F(TweenTest, YoyoGoesOutAndBackAndRestartJumpsBack) {
    int done = 0;
    Tweens::Scale(obj, 4.0f, 0.3)->SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    Seconds(0.3);
    EXPECT_NEAR(obj->localScale.x, 4.0f, 1e-4);
    Seconds(0.15);
    // Half of the 0.3 s way back from 4 to 1: 4 - 3 * 0.5 = 2.5. The callback waits for both
    // loops, so it is counted only after the next 0.15 s.
    EXPECT_NEAR(obj->localScale.x, 2.5f, 0.1f);
    Seconds(0.15);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(obj->localScale.x, 1.0f, 1e-4);

    SceneObject* other = world.CreateObject("other");
    Tweens::MoveX(other, 10, 1.0)->SetLoops(-1, LoopType::Restart);
    Seconds(1.5);
    // The first loop ends at 1 s, and half a second into the second one x is 10 * 0.5 = 5. Loops
    // that added up would give 15.
    EXPECT_NEAR(other->Position().x, 5.0f, 0.2f);
}

TEST_F(TweenTest, FullTurnsBeyond360KeepTurningWithIncrementalLoops) {
    std::vector<float> yaws;
    Tweens::Rotate(obj, {0, 360, 0}, 2.0, RotateMode::FastBeyond360)
        ->SetLoops(-1, LoopType::Incremental)
        .OnUpdate([&] { yaws.push_back(obj->EulerAngles().y); });
    Seconds(0.5);
    // 360 degrees in 2 s is 180 a second, so 0.5 s gives 90, 1.5 s gives 270, and 2.5 s gives 450,
    // which reads as 90.
    EXPECT_NEAR(obj->EulerAngles().y, 90.0f, 1.0f);
    Seconds(1.0);
    EXPECT_NEAR(obj->EulerAngles().y, 270.0f, 1.0f);
    Seconds(1.0);
    EXPECT_NEAR(obj->EulerAngles().y, 90.0f, 1.0f) << "carries on into the second turn";
    // It never turns back: each frame moves forward by 3 degrees (mod 360).
    for (size_t i = 1; i < yaws.size(); ++i) {
        float d = yaws[i] - yaws[i - 1];
        // Undoes the wrap at a full turn: from 357 to 0 the difference is -357, which becomes the
        // real step of 3. A small step backward, such as -3, stays negative and fails.
        if (d < -180) d += 360;
        EXPECT_GT(d, 0) << i;
    }
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    int done = 0;
    // With SetSpeedBased the 70 is units per second, so 14 units take 0.2 s, or 12 frames. The
    // waits below run 11 frames and then 2, one on each side of the end.
    Tweens::Move(obj, {14, 0, 0}, 70)->SetSpeedBased().OnComplete([&] { ++done; });
    Seconds(0.18);
    EXPECT_EQ(done, 0);
    Seconds(0.03);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SequencesAppendJoinPauseAndCallInOrder) {
    std::vector<std::string> log;
    SceneObject* b = world.CreateObject("b");
    auto seq = Tweens::NewSequence(obj);
    seq->Append(Tweens::Scale(obj, 0.8f, 0.1));
    seq->Append(Tweens::Scale(obj, 2.0f, 0.25));
    // Join starts together with the tween appended just before it, so it adds nothing to the
    // length here.
    seq->Join(Tweens::MoveY(b, 5, 0.25));
    seq->AppendInterval(0.1);
    seq->Append(Tweens::Scale(obj, 1.0f, 0.1));
    seq->AppendCallback([&] { log.push_back("burst at " + std::to_string(obj->localScale.x)); });
    seq->AppendInterval(0.4);
    seq->OnComplete([&] { log.push_back("done"); });
    // 0.1 + 0.25 + 0.1 + 0.1 + 0.4; the callback takes no time, and the trailing interval still
    // delays OnComplete.
    EXPECT_NEAR(seq->Duration(), 0.95, 1e-9);
    Seconds(0.1);
    EXPECT_NEAR(obj->localScale.x, 0.8f, 1e-3);
    Seconds(0.25);
    EXPECT_NEAR(obj->localScale.x, 2.0f, 1e-3);
    EXPECT_NEAR(b->Position().y, 5.0f, 1e-3) << "a joined tween runs alongside";
    // Brings the time to 0.55 s, just where the callback stands, after the last scale has reached
    // 1.
    Seconds(0.2);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "burst at 1.000000");
    Seconds(0.35);
    EXPECT_EQ(log.size(), 1u);
    Seconds(0.05);
    EXPECT_EQ(log.back(), "done");
}

TEST_F(TweenTest, KillingStopsOrCompletesAndADestroyedTargetStopsQuietly) {
    int done = 0;
    Tweens::MoveX(obj, 10, 1.0)->OnComplete([&] { ++done; });
    Tweens::MoveY(obj, 10, 1.0)->OnComplete([&] { ++done; });
    Seconds(0.5);
    // With true, both tweens jump to their end values and fire OnComplete inside this call; the
    // result is how many were killed.
    EXPECT_EQ(Tweens::Kill(obj, true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(obj->Position(), Vec3(10, 10, 0));

    auto t = Tweens::MoveZ(obj, 10, 1.0);
    t->OnComplete([&] { ++done; });
    Seconds(0.2);
    // Without completing, the tween stays where it was, near 2 after 0.2 s of 1 s, and its
    // callback never fires.
    t->Kill();
    Seconds(1);
    EXPECT_EQ(done, 2);
    EXPECT_LT(obj->Position().z, 3.0f);

    SceneObject* doomed = world.CreateObject("doomed");
    bool called = false;
    Tweens::MoveX(doomed, 5, 0.5)->OnComplete([&] { called = true; });
    Seconds(0.2);
    SceneObject::Destroy(doomed);
    Seconds(1);
    EXPECT_FALSE(called);
    // Completed, killed and orphaned tweens alike must have left the world's list.
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DelaysAndStartCallbacks) {
    double startedAt = -1;
    Tweens::MoveX(obj, 1, 0.2)->SetDelay(0.5).OnStart([&] { startedAt = Time::time; });
    Seconds(0.4);
    EXPECT_LT(startedAt, 0);
    EXPECT_EQ(obj->Position().x, 0);
    Seconds(0.2);
    // A start is noticed on a frame, so it may be off by up to one frame from the 0.5 s delay.
    EXPECT_NEAR(startedAt, 0.5, 1.0 / 60 + 1e-9);
}

TEST_F(TweenTest, LoopingSequencesReplayTheirTimeline) {
    // A pulse played three times from its start: out to 2 in 0.3 s, back to 1 in 0.1 s.
    int calls = 0;
    auto pulse = Tweens::NewSequence(obj);
    pulse->Append(Tweens::Scale(obj, 2.0f, 0.3));
    pulse->Append(Tweens::Scale(obj, 1.0f, 0.1));
    pulse->AppendCallback([&] { ++calls; });
    pulse->SetLoops(3, LoopType::Restart);
    Seconds(0.5); // 0.1 s into the second loop
    // One loop lasts 0.4 s, so 0.1 s of the 0.3 s way from 1 to 2 has passed. The scale must
    // restart from 1 for this to hold.
    EXPECT_NEAR(obj->localScale.x, 1.0f + 0.1f / 0.3f, 0.03f);
    EXPECT_EQ(calls, 1);
    // 1.25 s in all, just past the three loops' 1.2 s.
    Seconds(0.75);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(obj->localScale.x, 1.0f, 1e-4);
    EXPECT_FALSE(pulse->IsActive());

    // A yo-yo sequence plays its joined tweens forward, then backward.
    SceneObject* b = world.CreateObject("b");
    auto breathe = Tweens::NewSequence(b);
    breathe->Append(Tweens::Scale(b, 0.8f, 0.5));
    breathe->Join(Tweens::MoveY(b, 1.0f, 0.5));
    breathe->SetLoops(-1, LoopType::Yoyo);
    Seconds(0.5);
    EXPECT_NEAR(b->localScale.x, 0.8f, 1e-3);
    // Half way through the backward leg, so both tweens stand midway: 0.8 to 1 gives 0.9, and 1 to
    // 0 gives 0.5.
    Seconds(0.25);
    EXPECT_NEAR(b->localScale.x, 0.9f, 0.01f);
    EXPECT_NEAR(b->Position().y, 0.5f, 0.02f);
    Seconds(0.25);
    EXPECT_NEAR(b->localScale.x, 1.0f, 1e-3);
    Seconds(0.5);
    EXPECT_NEAR(b->localScale.x, 0.8f, 1e-3);
}

TEST_F(TweenTest, TweensDieWithTheirOwnerWhateverTheyTween) {
    // A component's value tween and sequence tween no scene object; once the component's object
    // is destroyed neither may call back.
    auto* panel = world.CreateObject("panel")->AddComponent<Component>();
    float height = 0;
    int calls = 0;
    Tweens::Float(
        panel, [&] { return height; }, [&](float v) { height = v; }, 1, 1.0)
        ->OnComplete([&] { ++calls; });
    auto seq = Tweens::NewSequence(panel);
    seq->AppendInterval(0.5);
    seq->AppendCallback([&] { ++calls; });
    Seconds(0.25);
    EXPECT_GT(height, 0.0f);
    // Kept so that the exact comparison after the destroy shows that the setter did not run even
    // once more.
    const float reached = height;
    SceneObject::Destroy(panel->gameObject);
    Seconds(1);
    EXPECT_EQ(height, reached);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);

    // An owner already gone gives a tween that never plays.
    SceneObject* gone = world.CreateObject("gone");
    SceneObject::Destroy(gone);
    Tweens::Float(
        gone, [&] { return height; }, [&](float v) { height = v; }, 5, 0.1)
        ->OnComplete([&] { ++calls; });
    // Twice the tween's length, so it would have finished had it played.
    Seconds(0.2);
    EXPECT_EQ(height, reached);
    EXPECT_EQ(calls, 0);
}
