// The engine stand-in: lifecycle order, scene reloads, time, routines, delayed calls, triggers,
// ray casts and pointer latching.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Prefab.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {
// Steps a World by hand and compares what its components, scenes, routines and colliders recorded
// with the order or count expected. The fixture owns the world, and time moves on through Frame
// calls, so waits and physics steps fall on predictable frames. Probe callbacks append to this
// shared list, while other tests record into vectors of their own. The list outlives each test and
// a world's teardown still reports OnDestroy, so it has to be emptied before a test reads it.
std::vector<std::string> gCalls;

// Logs the first FixedUpdate and the first Update but counts them all, so a test can compare the
// whole call list however many frames it ran and still read the totals.
class Probe : public Component {
  public:
    std::string id;
    int fixedSteps = 0, frames = 0;
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void FixedUpdate() override {
        if (fixedSteps++ == 0) gCalls.push_back(id + ".FixedUpdate");
    }
    void Update() override {
        if (frames++ == 0) gCalls.push_back(id + ".Update");
    }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

class EngineTest : public ::testing::Test {
  protected:
    // The previous fixture's world is torn down after its test body, so its probes' OnDestroy
    // entries may still be in the list here.
    void SetUp() override { gCalls.clear(); }
    World world;
    // The id is set after AddComponent returns. On an active object outside BeginConstruction,
    // Awake has run by then and logs ".Awake" with no name, so tests that compare names hold
    // construction open or add the probe under an inactive parent.
    Probe* AddProbe(const std::string& id, SceneObject* parent = nullptr) {
        auto* p = world.CreateObject(id, parent)->AddComponent<Probe>();
        p->id = id;
        return p;
    }
    // Sixty of these frames make one second. A frame is shorter than the 0.02 s physics step, so
    // some frames hold no step at all.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0 / 60);
    }
};
} // namespace

TEST_F(EngineTest, AwakeWaitsForTheBuilderAndStartComesBeforeTheFirstStep) {
    world.BeginConstruction();
    AddProbe("a");
    AddProbe("b");
    EXPECT_TRUE(gCalls.empty()) << "fields are set before anything wakes";
    world.EndConstruction();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "b.Awake"}));
    // With a 1/60 s frame the first Update could come before the first FixedUpdate, and the order
    // below would not hold.
    world.Frame(0.02); // a frame as long as one physics step
    world.Frame(0.02);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.FixedUpdate",
                                        "b.FixedUpdate", "a.Update", "b.Update"}));
}

TEST_F(EngineTest, AnInactiveObjectWakesWhenSwitchedOn) {
    SceneObject* parent = world.CreateObject("parent");
    // Switched off before the probe is added, so the child is inactive from its creation and its
    // Awake is held back.
    parent->SetActive(false);
    Probe* p = AddProbe("child", parent);
    Frames(3);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(p->frames, 0);
    parent->SetActive(true);
    // Awake runs inside SetActive, without waiting for a frame. Start is not in the list yet
    // because it belongs to the next frame.
    EXPECT_EQ(gCalls, std::vector<std::string>{"child.Awake"});
    Frames(1);
    EXPECT_EQ(p->frames, 1);
}

TEST_F(EngineTest, AChildFollowsEverySwitchAndMoveAboveIt) {
    SceneObject* root = world.CreateObject("root");
    SceneObject* mid = root->CreateChild("mid");
    Probe* leaf = AddProbe("leaf", mid);
    SceneObject* off = world.CreateObject("off");
    off->SetActive(false);
    // Disabling the component leaves its object active, so this checks the component's own switch
    // apart from the hierarchy's.
    leaf->enabled = false;
    Frames(1);
    EXPECT_FALSE(leaf->isStarted()) << "a disabled component waits for its start";
    leaf->enabled = true;
    Frames(1);
    EXPECT_EQ(leaf->frames, 1);

    // Each step: what changes, then whether the leaf is active and whether it updates.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool active;
    };
    // The steps build on each other, so their order matters. Switching the root on in the third
    // step leaves the leaf inactive only because the second step turned mid off.
    const Step steps[] = {
        {"grandparent off", [&] { root->SetActive(false); }, false},
        {"parent off under an inactive grandparent", [&] { mid->SetActive(false); }, false},
        {"grandparent on, parent still off", [&] { root->SetActive(true); }, false},
        {"parent on", [&] { mid->SetActive(true); }, true},
        {"moved under an inactive object", [&] { leaf->gameObject->SetParent(off); }, false},
        {"that object switched on", [&] { off->SetActive(true); }, true},
        {"that object off, then moved to the roots",
         [&] {
             off->SetActive(false);
             leaf->gameObject->SetParent(nullptr);
         },
         true},
        {"moved back under its parent", [&] { leaf->gameObject->SetParent(mid); }, true},
    };
    for (const Step& s : steps) {
        s.change();
        // Read after the change and before the frame, so the difference is what this one frame
        // added: 1 if the leaf is active, 0 if not.
        const int before = leaf->frames;
        Frames(1);
        EXPECT_EQ(leaf->gameObject->ActiveInHierarchy(), s.active) << s.what;
        EXPECT_EQ(leaf->IsActiveAndEnabled(), s.active) << s.what;
        EXPECT_EQ(leaf->frames - before, s.active ? 1 : 0) << s.what;
    }
    // The seventh step left this object switched off, so the new child inherits an inactive
    // parent.
    SceneObject* late = off->CreateChild("late");
    EXPECT_FALSE(late->ActiveInHierarchy()) << "a child made under an inactive object";
    SceneObject::Destroy(mid);
    EXPECT_FALSE(leaf->gameObject->ActiveInHierarchy()) << "destroyed with its parent";
}

TEST_F(EngineTest, DestroyIsImmediateAndKeptAliveObjectsSurviveASceneLoad) {
    int builds = 0;
    world.RegisterScene(1, "Game", [&](World& w) {
        ++builds;
        w.CreateObject("board");
        w.CreateObject("state");
    });
    // Runs the builder at once, which is the first of the two builds counted below.
    world.LoadSceneNow(1);
    SceneObject* state = world.Find("state");
    world.DontDestroyOnLoad(state);
    // A weak token shows when the board is destroyed without keeping it alive or touching its
    // memory.
    std::weak_ptr<void> boardLife = world.Find("board")->LifeToken();

    SceneObject* child = state->CreateChild("temp");
    SceneObject::Destroy(child);
    EXPECT_EQ(state->ChildCount(), 0) << "gone from its parent at once";

    std::vector<std::string> loaded;
    // Added after the first load, so the list holds the second load alone.
    world.AddSceneLoaded([&](int index, const std::string& name) {
        loaded.push_back(name + std::to_string(index));
    });
    world.LoadScene(1); // replaces the scene at the end of the frame
    EXPECT_FALSE(boardLife.expired());
    Frames(1);
    EXPECT_TRUE(boardLife.expired());
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(loaded, std::vector<std::string>{"Game1"});
    // Find returns a single object, so the roots are counted to tell the kept state from the one
    // the builder made again.
    int states = 0;
    for (auto& r : world.Roots())
        states += r->name == "state";
    EXPECT_EQ(states, 2) << "the kept one and the new scene's copy";
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
}

TEST_F(EngineTest, AsyncLoadWaitsForActivation) {
    world.RegisterScene(2, "Next", [](World& w) { w.CreateObject("next"); });
    auto op = world.LoadSceneAsync(2);
    op->allowSceneActivation = false;
    // Far more frames than the load needs, so what still holds it back is the activation flag.
    // Progress rests at 0.9 until the flag is set, and the scene's builder has not run.
    Frames(30);
    EXPECT_FALSE(op->isDone);
    EXPECT_NEAR(op->progress, 0.9f, 1e-6);
    EXPECT_EQ(world.Find("next"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(world.Find("next"), nullptr);
}

namespace {
// Ready after a number of questions; counts them.
struct CountedPreparation : ScenePreparation {
    int asked = 0, readyAfter = 0;
    // The question is counted before it is answered: with readyAfter at 3, the first two calls
    // return false and the third returns true.
    bool Ready() override { return ++asked >= readyAfter; }
    // Jumps the count to the threshold, so the next Ready call answers true.
    void Wait() override { asked = readyAfter; }
};
} // namespace

TEST_F(EngineTest, AnAsyncLoadAsksItsPreparationEveryFrameFromTheFirst) {
    auto prep = std::make_shared<CountedPreparation>();
    prep->readyAfter = 3;
    // The factory hands out the test's own object, so the test can read how often the load asked
    // it.
    world.RegisterScene(
        2, "Next", [](World& w) { w.CreateObject("next"); }, [prep] { return prep; });
    auto op = world.LoadSceneAsync(2);
    Frames(3);
    // Work that moves on only when asked (a fetch to read) is not left waiting for the load's
    // own frames to pass.
    EXPECT_EQ(prep->asked, 3);
    EXPECT_FALSE(op->isDone) << "the load still takes its frames";
    Frames(20);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(world.Find("next"), nullptr);
}

TEST_F(EngineTest, FixedStepsRunAtFiftyPerSecondAndStopWithTheTimeScale) {
    Probe* p = AddProbe("p");
    Frames(60);
    // One second holds 50 steps of 0.02 s. The frames do not line up with the steps, so the
    // remainder has to carry over from frame to frame.
    EXPECT_EQ(p->fixedSteps, 50);
    Time::timeScale = 0;
    Frames(60);
    EXPECT_EQ(p->fixedSteps, 50);
    // Both seconds count here, because a zero time scale stops game time and physics but not the
    // real-time clock.
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.0, 1e-9);
}

namespace {
class Waiter : public Component {
  public:
    std::vector<double> marks;
    // Each mark is the game time at which the routine went on, so the number of marks tells which
    // wait it has reached: one before the timed wait, four once it has finished.
    Routine Run() {
        marks.push_back(Time::time);
        co_await WaitSeconds{0.1};
        marks.push_back(Time::time);
        co_await NextFrame{};
        marks.push_back(Time::time);
        co_await WaitUntil{[this] { return ready; }};
        marks.push_back(Time::time);
    }
    bool ready = false;
    int invoked = 0;
    void Awake() override {
        // Invoke looks operations up by name, so the name is registered in Awake, before a test
        // can ask for it.
        RegisterOperation("Ping", [this] { ++invoked; });
    }
};
} // namespace

TEST_F(EngineTest, RoutinesResumeAfterTheirWaitsAndStopWithTheirOwner) {
    auto* w = world.CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Run());
    ASSERT_EQ(w->marks.size(), 1u) << "runs at once up to its first wait";
    // Five frames are about 0.083 s, short of the 0.1 s wait.
    Frames(5);
    EXPECT_EQ(w->marks.size(), 1u);
    Frames(1); // 6 frames = 0.1 s
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_NEAR(w->marks[1], 0.1, 1e-9);
    Frames(1);
    EXPECT_EQ(w->marks.size(), 3u);
    // The routine now sits in WaitUntil, and with ready still false these frames add no mark.
    Frames(3);
    EXPECT_EQ(w->marks.size(), 3u);
    w->ready = true;
    Frames(1);
    EXPECT_EQ(w->marks.size(), 4u);

    auto* w2 = world.CreateObject("w2")->AddComponent<Waiter>();
    w2->StartRoutine(w2->Run());
    // The routine is suspended in its 0.1 s wait. Ten frames, about 0.167 s, run past that time,
    // so a routine left behind would resume on a destroyed component.
    SceneObject::Destroy(w2->gameObject);
    Frames(10); // the routine and its frame go with the object, without resuming
}

TEST_F(EngineTest, DelayedCallsByName) {
    auto* w = world.CreateObject("w")->AddComponent<Waiter>();
    w->Invoke("Ping", 0.5);
    // No operation has this name. The call falls due within the frames below and must pass without
    // effect.
    w->Invoke("Unknown", 0.1);
    EXPECT_TRUE(w->IsInvoking("Ping"));
    // The call is due at 0.5 s, which is 30 frames: after 29 it has not run, and the next frame
    // runs it.
    Frames(29);
    EXPECT_EQ(w->invoked, 0);
    Frames(1);
    EXPECT_EQ(w->invoked, 1);
    w->Invoke("Ping", 0.2);
    w->CancelInvoke("Ping");
    // Well past the 0.2 s at which the cancelled call would have run.
    Frames(30);
    EXPECT_EQ(w->invoked, 1);
}

namespace {
class ContactCounter : public Component {
  public:
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& other) override { seen.push_back(other.gameObject->name); }
};
} // namespace

TEST_F(EngineTest, TriggersReportEachNewContactOnceOnBothSides) {
    SceneObject* mover = world.CreateObject("mover");
    auto* mc = mover->AddComponent<Collider>();
    mc->dynamic = true;
    mc->halfExtents = Vec3(0.4f);
    auto* moverSeen = mover->AddComponent<ContactCounter>();
    std::vector<ContactCounter*> cells;
    for (int i = 0; i < 3; ++i) {
        SceneObject* cell = world.CreateObject("cell" + std::to_string(i));
        // The cells span x from -1 to 1, 1 to 3 and 3 to 5, so they meet face to face. The mover,
        // 0.4 to each side, starts inside cell0 alone and overlaps two cells while it crosses a
        // border.
        cell->localPosition = {i * 2.0f, 0, 0};
        cell->AddComponent<Collider>()->halfExtents = {1, 1, 1};
        cells.push_back(cell->AddComponent<ContactCounter>());
    }
    Frames(2);
    EXPECT_EQ(moverSeen->seen, std::vector<std::string>{"cell0"});
    for (int step = 0; step <= 40; ++step) {
        mover->localPosition.x = step * 0.1f;
        // Two frames last about 0.033 s, longer than a physics step, so each position is seen by
        // at least one step.
        Frames(2);
    }
    EXPECT_EQ(moverSeen->seen, (std::vector<std::string>{"cell0", "cell1", "cell2"}));
    // The mover overlaps this cell over many steps but is reported once, and the neighbouring
    // cells that touch it are not reported.
    EXPECT_EQ(cells[1]->seen, std::vector<std::string>{"mover"});
}

TEST_F(EngineTest, RayCastFindsTheFirstVolumeAndIgnoresTheOneItStartsIn) {
    SceneObject* self = world.CreateObject("self");
    self->localPosition = {0, 2, 0};
    self->AddComponent<Collider>();
    SceneObject* floor = world.CreateObject("floor");
    floor->tag = "Tile";
    floor->AddComponent<Collider>()->halfExtents = {1, 0.1f, 1};
    // The ray starts at the centre of self's volume, which must not count as the hit. The floor's
    // top is at y = 0.1, so the hit lies 1.9 units down: within 30, but beyond the 1.5 used below.
    auto hit = Physics::Raycast(world, {0, 2, 0}, {0, -1, 0}, 30);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject->tag, "Tile");
    EXPECT_NEAR(hit->point.y, 0.1f, 1e-5);
    EXPECT_FALSE(Physics::Raycast(world, {0, 2, 0}, {0, -1, 0}, 1.5f)) << "beyond its length";
}

TEST_F(EngineTest, PointerEdgesAreLatchedPerPhysicsStep) {
    Input::PointerDown({10, 20});
    // A move before the step must not lose the press. The step sees both the press and the latest
    // position.
    Input::PointerMove({15, 25});
    Input::BeginPhysicsStep();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), Vec3(15, 25, 0));
    Input::BeginPhysicsStep();
    EXPECT_FALSE(Input::GetMouseButtonDown()) << "only in the step after the press";
    EXPECT_TRUE(Input::GetMouseButton());
    Input::PointerUp({30, 40});
    Input::BeginPhysicsStep();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(EngineTest, PrefabCopiesKeepTheirPlacement) {
    Prefab p("Marker", [](SceneObject& root) {
        root.localPosition = {0, 0.5f, 0};
        root.CreateChild("part");
    });
    SceneObject* parent = world.CreateObject("cell");
    parent->localPosition = {4, 0, 6};
    // Under a parent, the placement set by the builder stays a local offset: (4, 0, 6) plus (0,
    // 0.5, 0) gives (4, 0.5, 6).
    SceneObject* a = p.Instantiate(parent);
    EXPECT_EQ(a->Parent(), parent);
    EXPECT_EQ(a->Position(), Vec3(4, 0.5f, 6));
    // An explicit position replaces the builder's own, so y comes out as 2 and not 2.5, while the
    // child is still built.
    SceneObject* c = p.Instantiate({1, 2, 3}, QuatFromEuler({0, 180, 0}));
    EXPECT_EQ(c->Position(), Vec3(1, 2, 3));
    EXPECT_NEAR(c->EulerAngles().y, 180.0f, 1e-3);
    EXPECT_EQ(c->ChildCount(), 1);
}

TEST_F(EngineTest, AFastMoverMeetsEveryVolumeItPassesBetweenTwoSteps) {
    SceneObject* mover = world.CreateObject("mover");
    auto* mc = mover->AddComponent<Collider>();
    mc->dynamic = true;
    mc->halfExtents = Vec3(0.2f);
    auto* seen = mover->AddComponent<ContactCounter>();
    for (int i = 1; i <= 4; ++i) {
        SceneObject* coin = world.CreateObject("coin" + std::to_string(i));
        // Coin and mover touch within 0.5 of each other along x. Of the mover's stops at 3, 6, 9
        // and 12, only 6 lies on a coin, so testing the end positions alone would find coin3 and
        // miss the others.
        coin->localPosition = {i * 2.0f, 0, 0};
        coin->AddComponent<Collider>()->halfExtents = Vec3(0.3f);
    }
    // One step with the mover at x = 0, clear of all coins, gives the first jump its starting
    // point.
    world.Frame(0.02);
    // Each physics step it jumps 3 units: far more than a coin and itself put together.
    for (int step = 1; step <= 4; ++step) {
        mover->localPosition.x = step * 3.0f;
        world.Frame(0.02);
    }
    EXPECT_EQ(seen->seen, (std::vector<std::string>{"coin1", "coin2", "coin3", "coin4"}));
}

TEST_F(EngineTest, ContactsComeMoverByMoverInTheOrderEachMetThem) {
    // Two movers, each jumping 8 units in one step past coins created far ones first; two of
    // the first mover's coins lie at the same distance, either side of its path.
    std::vector<std::string> log;
    // Hides the logger of the same name inside this test. Both movers write to one list, so the
    // order between them can be checked as well as the order within each.
    class Log : public Component {
      public:
        std::vector<std::string>* log = nullptr;
        void OnTriggerEnter(Collider& other) override {
            log->push_back(gameObject->name + ">" + other.gameObject->name);
        }
    };
    auto mover = [&](const std::string& name, float z) {
        SceneObject* m = world.CreateObject(name);
        m->localPosition = {0, 0, z};
        auto* c = m->AddComponent<Collider>();
        c->dynamic = true;
        c->halfExtents = Vec3(0.2f);
        m->AddComponent<Log>()->log = &log;
        return m;
    };
    auto coin = [&](const std::string& name, Vec3 at) {
        SceneObject* c = world.CreateObject(name);
        c->localPosition = at;
        c->AddComponent<Collider>()->halfExtents = Vec3(0.3f);
    };
    SceneObject* a = mover("a", 0);
    coin("a6", {6, 0, 0});
    coin("a4+", {4, 0, 0.1f});
    coin("a2", {2, 0, 0});
    coin("a4-", {4, 0, -0.1f});
    // At z = 20 this mover's path is far from the first one's coins, so neither can meet the
    // other's.
    SceneObject* b = mover("b", 20);
    coin("b5", {5, 0, 20});
    coin("b3", {3, 0, 20});
    world.Frame(0.02);
    // Both jumps are made before the frame, so the same physics step has to sort out both paths.
    a->localPosition.x = 8;
    b->localPosition.x = 8;
    world.Frame(0.02);
    // Coins come by distance along the path, not by creation: a2 was made after a6 but is met
    // first. At equal distance a4+, which was made first, comes first. All of a's contacts come
    // before b's, although b3 is nearer than a6.
    EXPECT_EQ(log, (std::vector<std::string>{"a>a2", "a>a4+", "a>a4-", "a>a6", "b>b3", "b>b5"}));
}

namespace {
class Thrower : public Component {
  public:
    Routine ThrowAfter(double seconds) {
        co_await WaitSeconds{seconds};
        throw std::runtime_error("the board ran out of cells");
    }
};
} // namespace

TEST_F(EngineTest, AnExceptionEscapingARoutineIsLoggedAndEndsTheProgram) {
    // The threadsafe style runs the test binary again for the child process instead of continuing
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (double after : {0.0, 0.5}) { // thrown before its first wait, and after resuming
        // The block runs in the child process, so its sink and thrower do not reach this process's
        // world. For the later throw, 60 frames run well past the 0.5 s wait.
        EXPECT_DEATH(
            {
                Log::AddSink([](LogLevel level, const std::string& text) {
                    // EXPECT_DEATH matches its pattern against the child's stderr, so the logged
                    // error has to be written there.
                    if (level == LogLevel::Error) std::fprintf(stderr, "error: %s\n", text.c_str());
                });
                auto* t = world.CreateObject("thrower")->AddComponent<Thrower>();
                t->StartRoutine(t->ThrowAfter(after));
                Frames(60);
            },
            "error: A routine ended by an exception: the board ran out of cells");
    }
}

namespace {
// A second base sits at a step from the Component part; many kinds share the remembered casts.
class Tagged {
  public:
    // A virtual member makes the type polymorphic, which a dynamic_cast from it requires.
    virtual ~Tagged() = default;
    // A pointer to the wrong base part would be unlikely to read 7 here.
    int tag = 7;
};
class TaggedProbe : public Component, public Tagged {};
// Each number gives a distinct type, so many component types come from one line.
template <int N> class Kind : public Component {};
// The comma fold runs left to right, so on an empty object Kind<N> lands at index N of
// Components().
template <int... N> void AddKinds(SceneObject* o, std::integer_sequence<int, N...>) {
    (o->AddComponent<Kind<N>>(), ...);
}
// Relies on the order AddKinds leaves, with no components added before it. The dynamic_cast at
// index N is the reference answer for the lookup, and the fold stops at the first mismatch.
template <int... N> bool FindsEachKind(SceneObject* o, std::integer_sequence<int, N...>) {
    return ((o->GetComponent<Kind<N>>() ==
             dynamic_cast<Kind<N>*>(o->Components()[static_cast<size_t>(N)].get())) &&
            ...);
}
} // namespace

TEST_F(EngineTest, ComponentLookupsAnswerAsAFullCastDoes) {
    SceneObject* o = world.CreateObject("o");
    constexpr auto kinds = std::make_integer_sequence<int, 100>{};
    AddKinds(o, kinds);
    auto* probe = o->AddComponent<TaggedProbe>();
    for (int pass = 0; pass < 3; ++pass) { // the first pass fills the memory, later ones use it
        EXPECT_TRUE(FindsEachKind(o, kinds));
        Tagged* tagged = o->GetComponent<Tagged>();
        ASSERT_EQ(tagged, static_cast<Tagged*>(probe)) << "the second base, not the first";
        EXPECT_EQ(tagged->tag, 7);
        // A type the object does not have must give null on later passes too, when the answer may
        // come from memory.
        EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
        EXPECT_EQ(ComponentCast<const Kind<3>>(probe), nullptr);
        EXPECT_EQ(ComponentCast<Kind<3>>(nullptr), nullptr);
    }
}
