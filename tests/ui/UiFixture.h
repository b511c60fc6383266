// A world with one portrait canvas, helpers to hang rectangles under it, and the pointer and
// clock driven the way the app driver drives them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectNode.h"

namespace ui_testing {

struct NodeSpec {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 pos{0, 0}, size{100, 100};
};

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SetScreen(1080, 1920);
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    static void SetScreen(int w, int h) {
        Screen::width = w;
        Screen::height = h;
    }

    RectNode* Node(SceneObject* parent, std::string name, const NodeSpec& s = {}) {
        SceneObject* obj = world.CreateObject(std::move(name), parent ? parent : canvasObject);
        RectNode* n = obj->AddComponent<RectNode>();
        n->anchorMin = s.anchorMin;
        n->anchorMax = s.anchorMax;
        n->pivot = s.pivot;
        n->anchoredPosition = s.pos;
        n->sizeDelta = s.size;
        return n;
    }
    RectNode* Node(std::string name, const NodeSpec& s = {}) {
        return Node(nullptr, std::move(name), s);
    }

    // One frame of 0.02 s holds exactly one physics step, where the pointer is latched.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02);
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / 0.02 + 0.5); i < n; ++i)
            world.Frame(0.02);
    }

    World world;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

inline void ExpectRectNear(const Rect& got, const Rect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.min.x, want.min.x, tol);
    EXPECT_NEAR(got.min.y, want.min.y, tol);
    EXPECT_NEAR(got.size.x, want.size.x, tol);
    EXPECT_NEAR(got.size.y, want.size.y, tol);
}

} // namespace ui_testing
