// Taps through the polled pointer: press and release inside one button make one tap; anything
// else makes none; the topmost interactable button takes it and blockers stop it.
#include <ostream>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/UiFixture.h"

using namespace ui_testing;

namespace {
class Buttons : public UiFixture {
  protected:
    // A 200 x 100 button centred at (540, 960) on the reference screen.
    Button* MakeButton(const char* name, int* taps, Vec2 pos = {0, 0}) {
        RectNode* n = Node(name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 100}});
        Button* b = n->gameObject->AddComponent<Button>();
        b->AddListener([taps] { ++*taps; });
        return b;
    }
    void Press(Vec2 p) {
        Input::PointerDown(p);
        Step();
    }
    void Release(Vec2 p) {
        Input::PointerUp(p);
        Step();
    }
};

struct Gesture {
    const char* name;
    std::vector<Vec2> path; // down at the first point, moves through the middle, up at the last
    int taps;
};
// Test names and failures show the case by its name.
void PrintTo(const Gesture& c, std::ostream* os) {
    *os << c.name;
}
class Gestures : public Buttons, public ::testing::WithParamInterface<Gesture> {};

const Gesture kGestures[] = {
    {"press_and_release_inside", {{540, 960}, {600, 980}}, 1},
    {"release_outside", {{540, 960}, {540, 1200}}, 0},
    {"press_outside_release_inside", {{900, 960}, {540, 960}}, 0},
    {"drag_out_and_back", {{540, 960}, {540, 1500}, {560, 950}}, 1},
    {"on_the_edge", {{440, 910}, {640, 1010}}, 1},
    {"just_outside", {{439, 960}, {439, 960}}, 0},
};
} // namespace

TEST_P(Gestures, TapOnlyWhenBothEndsAreInside) {
    const Gesture& g = GetParam();
    int taps = 0;
    MakeButton("b", &taps);
    Step(); // started
    Press(g.path.front());
    for (size_t i = 1; i + 1 < g.path.size(); ++i) {
        Input::PointerMove(g.path[i]);
        Step();
    }
    Release(g.path.back());
    Step(3);
    EXPECT_EQ(taps, g.taps);
}
INSTANTIATE_TEST_SUITE_P(Pointer, Gestures, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, AQuickTapBetweenTwoStepsStillCountsOnce) {
    int taps = 0;
    MakeButton("b", &taps);
    Step();
    Input::PointerDown({540, 960});
    Input::PointerUp({540, 960});
    Step(3);
    EXPECT_EQ(taps, 1);
}

TEST_F(Buttons, NonInteractableButtonsAndGroupsTakeNoTaps) {
    int taps = 0;
    Button* b = MakeButton("b", &taps);
    Step();
    b->interactable = false;
    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(b->Tap());

    b->interactable = true;
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Press({540, 960});
    Release({540, 960});
    EXPECT_FALSE(b->Tap());
    EXPECT_EQ(taps, 0);

    group->interactable = true;
    EXPECT_TRUE(b->Tap()) << "a tap from code when a finger could tap it";
    b->gameObject->SetActive(false);
    EXPECT_FALSE(b->Tap());
    EXPECT_EQ(taps, 1);
}

TEST_F(Buttons, TheTopmostInteractableButtonWinsUnlessSomethingBlocks) {
    int under = 0, over = 0;
    Button* below = MakeButton("below", &under);
    Button* above = MakeButton("above", &over, {50, 0}); // later sibling: drawn on top
    Step();
    const Vec2 shared{600, 960}, belowOnly{460, 960};
    EXPECT_EQ(Button::ButtonAt(shared), above);
    EXPECT_EQ(Button::ButtonAt(belowOnly), below);
    EXPECT_EQ(Button::ButtonAt({100, 100}), nullptr);
    Press(shared);
    Release(shared);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    above->interactable = false;
    EXPECT_EQ(Button::ButtonAt(shared), below) << "a disabled button lets the tap through";
    above->interactable = true;
    above->gameObject->localScale = Vec3(0); // the clear screen hides buttons by scale
    EXPECT_EQ(Button::ButtonAt(shared), below);
    above->gameObject->localScale = Vec3(1);

    // A label inside the top button belongs to it; a raycast-target dimmer over both blocks.
    RectNode* label =
        Node(above->gameObject, "label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    label->gameObject->AddComponent<Image>()->raycastTarget = true;
    EXPECT_EQ(Button::ButtonAt(shared), above);
    RectNode* dim = Node("dim", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image* dimmer = dim->gameObject->AddComponent<Image>();
    dimmer->raycastTarget = true;
    EXPECT_EQ(Button::ButtonAt(shared), nullptr);
    dimmer->raycastTarget = false;
    EXPECT_EQ(Button::ButtonAt(shared), above)
        << "an image that is no raycast target does not block";

    // A group that lets raycasts through hides its buttons from taps.
    above->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Button::ButtonAt(shared), below);

    // A canvas sorted above wins over one created earlier.
    SceneObject* top = world.CreateObject("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    int topTaps = 0;
    RectNode* tn = Node(top, "popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
    Button* popup = tn->gameObject->AddComponent<Button>();
    popup->AddListener([&] { ++topTaps; });
    canvas->sortingOrder = 10;
    EXPECT_EQ(Button::ButtonAt({540, 960}), below) << "sorting order, not creation, decides";
}

TEST_F(Buttons, AListenerThatHidesItsButtonRunsOnceAndOthersStillGetTheirTurn) {
    int taps = 0;
    Button* b = MakeButton("b", &taps);
    b->AddListener([b] { b->gameObject->SetActive(false); });
    Step();
    Press({540, 960});
    Release({540, 960});
    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(b->ListenerCount(), 2);
}
