// Legacy animation clips from JSON: parsing and its refusals, playback on the virtual clock,
// wrap modes, stop, and the lobby's wait for its exit clip; and the interface tweens.
#include "platform/ui/Animation.h"
#include "base/Log.h"
#include "platform/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/UiFixture.h"

using namespace ui_testing;

namespace {
// The lobby's exit: the title rises 600 over 0.5 s while the panel fades and the hand hides.
constexpr const char* kLobbyClips = R"({"clips": [
  {"name": "LobbyAnim_OUT", "curves": [
    {"path": "Panel/Title", "property": "anchoredPosition.y", "keys": [[0, 0], [0.5, 600]]},
    {"path": "Panel", "property": "alpha", "keys": [[0, 1], [0.25, 0.5], [0.5, 0]]},
    {"path": "Hand", "property": "active", "keys": [[0, 1], [0.3, 0]]}]},
  {"name": "Pulse", "wrap": "pingpong", "curves": [
    {"property": "scale", "keys": [[0, 1], [1, 2]]}]},
  {"name": "Spin", "wrap": "loop", "length": 2, "curves": [
    {"property": "rotation.z", "keys": [[0, 0], [2, 360]]}]},
  {"name": "Hold", "wrap": "clampforever", "curves": [
    {"property": "groupAlpha", "interpolation": "smooth", "keys": [[0, 0], [0.4, 1]]}]}
]})";

// Builds the tree that the paths in kLobbyClips name: Panel with its Title, and Hand, all under
// Lobby. The Animation sits on Lobby, so paths start below it and a curve without a path drives
// Lobby itself. Panel carries both an Image and a Text so that one alpha curve has two graphics to
// drive. Renaming a node here breaks the clips' paths.
class Clips : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        lobby = Node("Lobby");
        panel = Node(lobby->gameObject, "Panel");
        panelImage = panel->gameObject->AddComponent<Image>();
        panelText = panel->gameObject->AddComponent<Text>();
        title = Node(panel->gameObject, "Title");
        hand = Node(lobby->gameObject, "Hand");
        group = lobby->gameObject->AddComponent<CanvasGroup>();
        anim = lobby->gameObject->AddComponent<Animation>();
        auto clips = ParseAnimationClipsText(kLobbyClips);
        // Stops the setup on a parse error, before Value() is read from a failed result.
        ASSERT_TRUE(clips) << clips.Error();
        anim->AddClips(clips.Value());
    }
    RectNode *lobby, *panel, *title, *hand;
    Image* panelImage;
    Text* panelText;
    CanvasGroup* group;
    Animation* anim;
};
} // namespace

TEST_F(Clips, PlaysByNameOnTheClockAndEndsOnItsLastFrame) {
    ASSERT_EQ(anim->ClipCount(), 4);
    EXPECT_FLOAT_EQ(anim->GetClip("LobbyAnim_OUT")->length, 0.5f) << "length from the last key";
    ASSERT_TRUE(anim->SetClip("LobbyAnim_OUT"));
    // Play without a name starts the clip chosen by SetClip just above.
    ASSERT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_TRUE(anim->IsPlaying("LobbyAnim_OUT"));
    EXPECT_TRUE(hand->gameObject->ActiveSelf()) << "the first frame applies at once";

    // At 0.2 s the title is at 600 * 0.2 / 0.5 = 240, and alpha, on its way from 1 to 0.5 over
    // 0.25 s, is 1 - 0.5 * 0.8 = 0.6.
    Seconds(0.2);
    EXPECT_NEAR(title->anchoredPosition.y, 240, 0.5f);
    EXPECT_NEAR(panelImage->color.a, 0.6f, 1e-3f);
    EXPECT_NEAR(panelText->color.a, 0.6f, 1e-3f) << "alpha drives every graphic on the object";
    EXPECT_TRUE(hand->gameObject->ActiveSelf());
    Seconds(0.12);
    EXPECT_FALSE(hand->gameObject->ActiveSelf()) << "switched off from its key at 0.3 s, unblended";
    // This brings the clock to 0.48 s, one 0.02 s frame short of the end; the next step reaches
    // 0.5 s and must both finish the clip and write its last key values.
    Seconds(0.16);
    EXPECT_TRUE(anim->IsPlaying());
    Seconds(0.02);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(title->anchoredPosition.y, 600);
    EXPECT_FLOAT_EQ(panelImage->color.a, 0);
}

TEST_F(Clips, WrapModesLoopPingPongAndClamp) {
    anim->Play("Spin");
    // 2.5 s into a 2 s loop leaves 0.5 s of the second turn: 360 * 0.5 / 2 = 90 degrees.
    Seconds(2.5);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_NEAR(lobby->gameObject->LocalEulerAngles().z, 90, 0.5f)
        << "a quarter into the second turn";

    anim->Play("Pulse");
    // Pulse climbs from 1 to 2 in the first second and returns in the next, so it reads 1.5 at 1.5
    // s and is back at 1 at 2 s. Checking x and then y shows that one scale curve drives both
    // axes.
    Seconds(1.5);
    EXPECT_NEAR(lobby->gameObject->localScale.x, 1.5f, 1e-3f) << "on its way back";
    Seconds(0.5);
    EXPECT_NEAR(lobby->gameObject->localScale.y, 1.0f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("Pulse"));
    EXPECT_FALSE(anim->IsPlaying("Spin")) << "one clip at a time";

    anim->Play("Hold");
    // Half of the 0.4 s clip. The wait after it runs to 1.2 s, three times the clip's length,
    // where the last key's value must still hold.
    Seconds(0.2);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f) << "smooth keys are symmetric about the middle";
    EXPECT_LT(group->alpha, 0.5f + 1e-3f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(anim->IsPlaying()) << "clamp-forever never ends by itself";
}

TEST_F(Clips, StopLeavesValuesAndUnknownNamesChangeNothing) {
    LogCapture log;
    anim->Play("LobbyAnim_OUT");
    Seconds(0.1);
    anim->Stop();
    // Stopped after 0.1 s, the title is at 600 * 0.1 / 0.5 = 120. The 0.5 s that follow would have
    // carried a running clip to its end at 600.
    float y = title->anchoredPosition.y;
    Seconds(0.5);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(title->anchoredPosition.y, y);
    EXPECT_NEAR(y, 120, 0.5f);

    EXPECT_FALSE(anim->Play("LobbyAnim_IN"));
    EXPECT_FALSE(anim->SetClip("Nope"));
    EXPECT_EQ(anim->clip()->name, "LobbyAnim_OUT") << "the default clip is kept";
    EXPECT_TRUE(log.ContainsError("Animation on Lobby has no clip LobbyAnim_IN"));
}

namespace {
// Looks at the clip once at each end of frame and records the number of the first frame in which
// it no longer plays. The routine writes through doneFrame later, so the caller's variable must
// outlive it.
Routine WaitForClip(Animation* a, int* doneFrame) {
    while (a->IsPlaying())
        co_await EndOfFrame{};
    *doneFrame = static_cast<int>(Time::frameCount);
    co_return;
}
} // namespace

// The lobby's touch-to-start waits for the exit clip at the end of each frame; the clip's end
// must be visible to that wait in the frame the clip reaches its end.
TEST_F(Clips, AnEndOfFrameWaitSeesTheClipEndInItsLastFrame) {
    // Stays -1 if the routine never finishes, which cannot match any expected frame.
    int doneFrame = -1;
    Step();
    long start = Time::frameCount;
    anim->Play("LobbyAnim_OUT");
    anim->StartRoutine(WaitForClip(anim, &doneFrame));
    // One second is 50 frames, twice what the clip needs, so a wait that ends late still finishes
    // and shows up as a wrong frame number. Seeing the end one frame late would give start + 26.
    Seconds(1);
    EXPECT_EQ(doneFrame, start + 25) << "0.5 s of 0.02 s frames";
}

// Each message is compared whole, path included. Clips inside a "clips" list are reported from
// clips[i], while a lone clip object at the top level is reported from its own fields, as in
// "curves[0].keys".
TEST(ClipFiles, RefusalsNameTheFieldsPath) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {"[", "clips: not a JSON text"},
        {R"({"clips": [{"curves": []}]})", "clips[0]: missing field \"name\""},
        {R"({"clips": [{"name": "a", "curves": []}, {"name": ""}]})",
         "clips[1].name: a clip needs a name"},
        {R"({"name": "a", "wrap": "bounce", "curves": []})",
         "wrap: expected once, loop, pingpong or clampforever, not bounce"},
        {R"({"name": "a", "curves": [{"property": "colour", "keys": [[0, 1]]}]})",
         "curves[0].property: unknown property colour"},
        {R"({"name": "a", "curves": [{"property": "alpha", "keys": []}]})",
         "curves[0].keys: a curve needs keys"},
        {R"({"name": "a", "curves": [{"property": "alpha", "keys": [[0, 1, 2]]}]})",
         "curves[0].keys[0]: expected [time, value] or [time, value, in, out]"},
        {R"({"name": "a", "curves": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
         "curves[0].keys[1]: key times must rise from 0 or later"},
        {R"({"name": "a", "curves": [{"property": "alpha", "keys": [[0, "1"]]}]})",
         "curves[0].keys[0][1]: expected a number"},
        {R"({"name": "a", "length": -1, "curves": []})", "length: expected a number of seconds"},
    };
    for (const Case& c : cases) {
        auto clips = ParseAnimationClipsText(c.json);
        EXPECT_FALSE(clips) << c.json;
        EXPECT_EQ(clips.Error(), c.says) << c.json;
    }
    // A file that cannot be read is refused with its path, in place of a field's path.
    EXPECT_EQ(LoadAnimationClips("/nonexistent/clips.json").Error(),
              "cannot read /nonexistent/clips.json");
}

TEST_F(UiFixture, InterfaceTweensMoveFadeFillAndResizeAndDieWithTheirObject) {
    RectNode* bar = Node("bar");
    Image* img = bar->gameObject->AddComponent<Image>();
    Text* label = Node("label")->gameObject->AddComponent<Text>();
    img->fillAmount = 0;
    Tweens::FillAmount(img, 0.6f, 0.5);
    Tweens::Fade(img, 0.0f, 0.5);
    Tweens::Fade(label, 0.5f, 0.25);
    // The bounce is checked only by its final size, which it must have reached exactly by the
    // second check at 0.54 s.
    Tweens::SizeDelta(bar, {425, 100}, 0.3)->SetEase(Ease::OutBounce);
    Tweens::AnchorPosX(bar, 22, 0.5)->SetDelay(5);
    Tweens::AnchorPosY(bar, -40, 0.5);
    // 0.24 s is 0.48 of the 0.5 s tweens, so the fill is 0.6 * 0.48 and the image's alpha 1 -
    // 0.48. The label is 0.96 through its 0.25 s and gets 1 - 0.5 * 0.96, the same 0.52 by another
    // route.
    Seconds(0.24);
    EXPECT_NEAR(img->fillAmount, 0.6f * 0.48f, 1e-3f);
    EXPECT_NEAR(img->color.a, 0.52f, 1e-3f);
    EXPECT_NEAR(label->color.a, 0.52f, 0.01f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.6f);
    EXPECT_FLOAT_EQ(label->color.a, 0.5f);
    EXPECT_EQ(bar->sizeDelta, Vec2(425, 100));
    EXPECT_FLOAT_EQ(bar->anchoredPosition.y, -40);
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, 0) << "still waiting out its delay";

    // Killing by the node stops the waiting slide and a scale tween on the same object.
    Tweens::Scale(bar->gameObject, 2.0f, 1.0);
    // The count is of tweens still alive: the delayed slide and the new scale. Those that had
    // already finished on this object are not included.
    EXPECT_EQ(Tweens::Kill(bar), 2);
    // Longer than the 5 s delay plus the 0.5 s slide, so a slide that survived the kill would show
    // up as x = 22.
    Seconds(6);
    EXPECT_FLOAT_EQ(bar->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(bar->gameObject->localScale.x, 1);

    Tweens::AnchorPos(bar, {100, 100}, 1.0);
    SceneObject::Destroy(bar->gameObject);
    Seconds(0.1); // the tween stops quietly instead of writing to a freed node
    EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}
