// The frame loop and the lifecycle: starts, physics steps, updates, routines, tweens, scene loads.
#include "platform/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "base/Log.h"
#include "platform/EngineContext.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {
// Shared by the static accessors and by log routing. It is null before the first World is built
// and after the last one is destroyed.
World* gCurrent = nullptr;
std::vector<World*> gLive; // in creation order
// Slack for due times reached by adding up frame times. Ten steps of 0.1 sum to
// 0.9999999999999999, so without it a call due at 1.0 would slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

World::World()
    : context(std::make_unique<EngineContext>(&EngineContext::Process())),
      tweens(std::make_unique<TweenManager>()) {
    gLive.push_back(this);
    MakeCurrent();
}

// Clear runs while this world is still in gLive and puts the previous current world back. Currency
// is handed on only if this world held it, and then to the newest one left.
World::~World() {
    Clear();
    gLive.erase(std::remove(gLive.begin(), gLive.end(), this), gLive.end());
    if (gCurrent != this) return;
    if (!gLive.empty()) {
        gLive.back()->MakeCurrent();
        return;
    }
    gCurrent = nullptr;
    Log::UseSinks(nullptr);
}

// The log sinks switch together with the pointer, so messages go to the world whose code is
// running. Setting gCurrent alone would leave them with the previous world.
void World::MakeCurrent() {
    gCurrent = this;
    Log::UseSinks(&context->logSinks);
}

World& World::Current() {
    assert(gCurrent && "a World must exist before game code runs");
    return *gCurrent;
}

bool World::HasCurrent() {
    return gCurrent != nullptr;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    if (parent) return parent->CreateChild(std::move(name));
    auto obj = std::make_unique<SceneObject>(std::move(name));
    obj->world = this;
    roots.push_back(std::move(obj));
    return roots.back().get();
}

void World::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    while (obj->Parent())
        obj = obj->Parent(); // the whole root goes along
    if (!IsKeptAlive(obj)) keptAlive.push_back(obj);
}

bool World::IsKeptAlive(const SceneObject* obj) const {
    return std::find(keptAlive.begin(), keptAlive.end(), obj) != keptAlive.end();
}

SceneObject* World::Find(std::string_view name) const {
    for (auto& r : roots) {
        if (!r->ActiveSelf()) continue;
        if (auto* f = r->Find(name); f && f->ActiveInHierarchy()) return f;
    }
    return nullptr;
}

// Depth-first search with an explicit stack. Children are pushed in reverse so that a parent's
// first child is visited first, while roots are pushed in list order, so the last root is searched
// first.
SceneObject* World::FindWithTag(std::string_view tag) const {
    std::vector<SceneObject*> stack;
    for (auto& r : roots)
        stack.push_back(r.get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->tag == tag && o->ActiveInHierarchy()) return o;
        for (int i = o->ChildCount() - 1; i >= 0; --i)
            stack.push_back(o->GetChild(i));
    }
    return nullptr;
}

// Ownership passes to the caller, or null comes back when obj is not a root here. Its keptAlive
// entry goes too, since that list holds bare pointers to roots.
std::unique_ptr<SceneObject> World::DetachRoot(SceneObject* obj) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == obj; });
    if (it == roots.end()) return nullptr;
    auto owned = std::move(*it);
    roots.erase(it);
    keptAlive.erase(std::remove(keptAlive.begin(), keptAlive.end(), obj), keptAlive.end());
    return owned;
}

void World::AdoptRoot(std::unique_ptr<SceneObject> obj) {
    roots.push_back(std::move(obj));
}

// The component enters every list before it wakes, so an Awake that destroys it finds the entries
// to null. In an open construction scope it is only queued, and on an inactive object its Awake is
// left to WakeTree.
void World::OnComponentAdded(Component* c) {
    if (auto* col = dynamic_cast<Collider*>(c)) colliders.push_back(col);
    components.push_back(c);
    unstarted.push_back(c);
    if (c->wantsLateUpdate) lateComponents.push_back(c);
    if (constructionDepth > 0) {
        pendingAwake.push_back(c);
        return;
    }
    if (c->gameObject->ActiveInHierarchy()) {
        c->awoken = true;
        c->Awake();
        // Awake may have destroyed or disabled the component, so both are read again after it.
        if (!c->destroyed && c->enabled) c->OnEnable();
    }
}

void World::EndConstruction() {
    assert(constructionDepth > 0 && "EndConstruction without BeginConstruction");
    if (--constructionDepth > 0) return;
    // The batch is taken out first because an Awake may open a construction scope of its own,
    // which fills and drains pendingAwake again while this loop runs.
    auto batch = std::move(pendingAwake);
    pendingAwake.clear();
    for (Component* c : batch) {
        // An earlier Awake in the batch may have destroyed this component or woken it through
        // WakeTree. Those on inactive objects stay asleep until WakeTree reaches them.
        if (c->destroyed || c->awoken || !c->gameObject->ActiveInHierarchy()) continue;
        c->awoken = true;
        c->Awake();
        if (!c->destroyed && c->enabled) c->OnEnable();
    }
}

void World::WakeTree(SceneObject* obj) {
    if (constructionDepth > 0) return; // the batch wakes them
    // Everything in the newly active part of the tree: the never-awoken wake first, then every
    // one of them hears that it is enabled again.
    std::vector<Component*> wake, enable;
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An object switched off itself hides its whole subtree, so its children are not even
        // pushed.
        if (!o->ActiveSelf()) continue;
        for (auto& c : o->components) {
            if (c->destroyed) continue;
            if (!c->awoken) wake.push_back(c.get());
            enable.push_back(c.get());
        }
        for (int i = o->ChildCount() - 1; i >= 0; --i)
            stack.push_back(o->GetChild(i));
    }
    for (Component* c : wake) {
        if (c->awoken || c->destroyed) continue;
        c->awoken = true;
        c->Awake();
    }
    // Conditions are checked again because the Awakes above can disable, deactivate or destroy.
    // Components added by those Awakes are not in this list; OnComponentAdded enables them itself.
    for (Component* c : enable)
        if (c->awoken && !c->destroyed && c->enabled && c->gameObject->ActiveInHierarchy())
            c->OnEnable();
}

// Slots are nulled and entries marked dead, not erased, because this can run from inside a loop
// that walks the same vector by index. Compact closes the gaps later.
void World::OnComponentDestroyed(Component* c) {
    std::replace(components.begin(), components.end(), c, static_cast<Component*>(nullptr));
    // A started component already had its slot nulled by RunStarts, so the search is spared.
    if (!c->started)
        std::replace(unstarted.begin(), unstarted.end(), c, static_cast<Component*>(nullptr));
    if (c->wantsLateUpdate)
        std::replace(lateComponents.begin(), lateComponents.end(), c,
                     static_cast<Component*>(nullptr));
    if (auto* col = dynamic_cast<Collider*>(c))
        std::replace(colliders.begin(), colliders.end(), col, static_cast<Collider*>(nullptr));
    StopRoutines(c);
    for (auto& inv : invokes)
        if (inv.owner == c) inv.dead = true;
}

// Takes ownership but delays the delete until Compact, so pointers still in use during the frame
// stay valid.
void World::OnObjectDestroyed(std::unique_ptr<SceneObject> obj) {
    graveyard.push_back(std::move(obj));
}

void World::AddRoutine(Component* owner, Routine routine) {
    routine.Resume(); // runs to its first wait, as a started routine does
    // A routine that finished in its first run, or whose run destroyed the owner, is never stored.
    if (routine.Done() || owner->destroyed) return;
    routines.push_back({owner, std::move(routine)});
}

void World::StopRoutines(Component* owner) {
    for (auto& r : routines)
        if (r.owner == owner) r.dead = true;
    // Frames of dead routines are destroyed in Compact, never while one of them runs.
}

void World::AddInvoke(Component* owner, const std::string& op, double at) {
    invokes.push_back({owner, op, at});
}

// An empty op matches every pending call of the owner.
void World::CancelInvoke(Component* owner, const std::string& op) {
    for (auto& inv : invokes)
        if (inv.owner == owner && (op.empty() || inv.op == op)) inv.dead = true;
}

bool World::IsInvoking(const Component* owner, const std::string& op) const {
    for (auto& inv : invokes)
        if (!inv.dead && inv.owner == owner && (op.empty() || inv.op == op)) return true;
    return false;
}

void World::RunStarts() {
    bool startedAny = false;
    // By index: a Start may add components, which join this same pass.
    for (size_t i = 0; i < unstarted.size(); ++i) {
        Component* c = unstarted[i];
        // Components that are asleep or disabled keep their slot and are tried again on the next
        // pass.
        if (!c || !c->awoken || !c->IsActiveAndEnabled()) continue;
        // The flag and the slot are settled before Start runs, because OnComponentDestroyed relies
        // on a started component having no slot left here.
        c->started = true;
        unstarted[i] = nullptr;
        startedAny = true;
        c->Start();
    }
    if (startedAny)
        unstarted.erase(std::remove(unstarted.begin(), unstarted.end(), nullptr), unstarted.end());
}

void World::RunFixedStep() {
    Time::inFixedStep = true;
    if (beforePhysicsStep) beforePhysicsStep();
    Input::BeginPhysicsStep();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        // A component added during this loop is not started yet, so it is passed over until the
        // RunStarts that follows the step.
        if (c && c->started && c->IsActiveAndEnabled()) c->FixedUpdate();
    }
    Physics::Step(*this);
    if (afterPhysicsStep) afterPhysicsStep();
    Time::inFixedStep = false;
}

void World::RunInvokes() {
    for (size_t i = 0; i < invokes.size(); ++i) {
        if (invokes[i].dead || invokes[i].at > Time::time + kTimeEpsilon) continue;
        // Marked dead before the call, so IsInvoking no longer counts it and the operation can
        // schedule itself again. Such a new entry is appended and, if already due, runs in this
        // same pass.
        invokes[i].dead = true;
        Component* owner = invokes[i].owner;
        // Owner and name are copied out because the call may add entries and move the vector's
        // storage. The owner's enabled state is not asked, so delayed calls also reach disabled
        // components.
        std::string op = invokes[i].op;
        auto it = owner->operations.find(op);
        if (it != owner->operations.end()) {
            auto fn = it->second; // the call may register or cancel operations
            fn();
        }
    }
}

// Frame calls this twice: first for all waits except EndOfFrame, then, after the tweens, for
// EndOfFrame alone.
void World::RunRoutines(bool endOfFrame) {
    for (size_t i = 0; i < routines.size(); ++i) {
        auto& r = routines[i];
        if (r.dead) continue;
        auto& p = r.routine.Promise();
        bool ready = false;
        switch (p.wait) {
        case RoutineWait::EndOfFrame:
            ready = endOfFrame;
            break;
        case RoutineWait::NextFrame:
            // A routine with waitFrame 5 is passed over in frame 5 and resumes in frame 6.
            ready = !endOfFrame && Time::frameCount > p.waitFrame;
            break;
        case RoutineWait::Seconds:
            ready = !endOfFrame && p.resumeAt <= Time::time + kTimeEpsilon;
            break;
        case RoutineWait::Until:
            ready = !endOfFrame && p.until && p.until();
            break;
        case RoutineWait::None:
            ready = !endOfFrame;
            break;
        }
        if (!ready) continue;
        if (!r.owner->IsActiveAndEnabled() && r.owner->destroyed) continue;
        // Resuming may start new routines (push_back), so refer by index afterwards.
        Routine moved = std::move(routines[i].routine);
        // Runs from a local, as a push_back during Resume may move the stored entries. The slot is
        // then read by index again, since StopRoutines may have marked it dead meanwhile; the
        // routine goes back even then, so that its frame is destroyed in Compact.
        moved.Resume();
        if (moved.Done() || routines[i].dead) routines[i].dead = true;
        routines[i].routine = std::move(moved);
    }
}

void World::Frame(double dt, int maxPhysicsSteps) {
    if (gCurrent != this) MakeCurrent();
    if (dt < 0) dt = 0;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup += dt;
    Time::frameCount++;

    RunStarts();
    fixedAccumulator += Time::deltaTime;
    // Spends game time in fixed slices and carries the remainder over. With a step of 0.02 and
    // 0.05 accumulated, two steps run and 0.01 stays for the next frame. The default limit of -1
    // never equals steps, so it sets no cap.
    for (int steps = 0; fixedAccumulator + kTimeEpsilon >= Time::fixedDeltaTime; ++steps) {
        if (steps == maxPhysicsSteps) {
            // Drops the whole steps that are over the limit but keeps the fraction: with a limit
            // of 1, the 0.03 left after one step of 0.02 becomes 0.01.
            fixedAccumulator = std::fmod(fixedAccumulator, Time::fixedDeltaTime);
            break;
        }
        fixedAccumulator -= Time::fixedDeltaTime;
        RunFixedStep();
        // Components created during the step get their Start before the next step and before
        // Update.
        RunStarts();
    }
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c && c->started && c->IsActiveAndEnabled()) c->Update();
    }
    RunInvokes();
    RunRoutines(false);
    tweens->Update(Time::deltaTime);
    RunRoutines(true);
    for (size_t i = 0; i < lateComponents.size(); ++i) {
        Component* c = lateComponents[i];
        if (c && c->awoken && c->IsActiveAndEnabled()) c->LateUpdate();
    }

    AdvanceAsyncLoads();
    if (pendingScene >= 0) {
        // The request is cleared before the load, so a LoadScene made by the new scene while it
        // wakes stays pending for the next frame.
        int index = std::exchange(pendingScene, -1);
        DoSceneLoad(index);
    }
    Compact();
}

void World::AdvanceAsyncLoads() {
    // A load is in once its frames have passed and its preparation is ready; the preparation is
    // asked every frame from the first, so its work moves on (a fetch that has arrived gets
    // read) and its data is taken in as soon as it is there, held activation or not.
    std::vector<bool> loaded;
    for (auto& a : asyncLoads) {
        if (a.framesLeft > 0) --a.framesLeft;
        const bool prepared = !a.prep || a.prep->Ready();
        const bool in = a.framesLeft == 0 && prepared;
        // Climbs with the countdown: about 0.08 at 9 frames left and 0.82 at 0. It reaches 0.9
        // only once the preparation is ready as well.
        a.op->progress = in ? 0.9f : 0.9f * static_cast<float>(10 - a.framesLeft) / 11.0f;
        loaded.push_back(in);
    }
    for (size_t i = 0; i < asyncLoads.size(); ++i) {
        // A copy, because the entry is erased before the load and the new scene may queue further
        // loads.
        auto a = asyncLoads[i];
        if (a.framesLeft > 0 || !a.op->allowSceneActivation) continue;
        if (!loaded[i]) {
            if (!waitForPreparation) continue;
            // prep cannot be null here: with no frames left, an entry counts as not loaded only
            // when it has a preparation that is not ready.
            a.prep->Wait();
        }
        asyncLoads.erase(asyncLoads.begin() + static_cast<long>(i));
        DoSceneLoad(a.index);
        a.op->progress = 1;
        a.op->isDone = true;
        // One activation per frame. After the erase, the indices in loaded no longer match
        // asyncLoads, so going on would read the wrong flags.
        break;
    }
}

void World::Compact() {
    components.erase(std::remove(components.begin(), components.end(), nullptr), components.end());
    unstarted.erase(std::remove(unstarted.begin(), unstarted.end(), nullptr), unstarted.end());
    colliders.erase(std::remove(colliders.begin(), colliders.end(), nullptr), colliders.end());
    lateComponents.erase(std::remove(lateComponents.begin(), lateComponents.end(), nullptr),
                         lateComponents.end());
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](auto& r) { return r.dead; }),
                   routines.end());
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(), [](auto& i) { return i.dead; }),
                  invokes.end());
    graveyard.clear(); // after the routine frames that may still refer to these objects
}

void World::SetPaused(bool paused) {
    // Iterates over a copy, so callbacks may add components, which then miss this event. Destroyed
    // ones are not nulled in the copy, hence the check of the flag.
    auto list = components;
    for (Component* c : list)
        if (c && c->awoken && !c->destroyed) c->OnApplicationPause(paused);
}

void World::SetFocus(bool focused) {
    auto list = components;
    for (Component* c : list)
        if (c && c->awoken && !c->destroyed) c->OnApplicationFocus(focused);
}

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder build,
                          ScenePreparer prepare) {
    scenes.push_back({buildIndex, std::move(name), std::move(build), std::move(prepare)});
}

// The result points into scenes, so it holds only until another scene is registered.
const World::SceneEntry* World::Entry(int index) const {
    for (auto& s : scenes)
        if (s.index == index) return &s;
    return nullptr;
}

int World::SceneIndexOf(std::string_view name) const {
    for (auto& s : scenes)
        if (s.name == name) return s.index;
    return -1;
}

// Only records the request; Frame carries it out near its end, and a later request in the same
// frame replaces it.
void World::LoadScene(int buildIndex) {
    pendingScene = buildIndex;
}

void World::LoadScene(std::string_view name) {
    for (auto& s : scenes)
        if (s.name == name) pendingScene = s.index;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    const SceneEntry* entry = Entry(buildIndex);
    std::shared_ptr<ScenePreparation> prep = entry && entry->prepare ? entry->prepare() : nullptr;
    // AdvanceAsyncLoads counts the 10 down before testing it, so activation can come on its tenth
    // pass at the earliest.
    asyncLoads.push_back({buildIndex, op, 10, std::move(prep)});
    return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    return LoadSceneAsync(SceneIndexOf(name));
}

std::string World::ActiveSceneName() const {
    for (auto& s : scenes)
        if (s.index == activeScene) return s.name;
    return "";
}

int World::AddSceneLoaded(Callback<void(int, const std::string&)> listener) {
    sceneLoaded.emplace_back(nextListener, std::move(listener));
    return nextListener++;
}

void World::RemoveSceneLoaded(int handle) {
    sceneLoaded.erase(std::remove_if(sceneLoaded.begin(), sceneLoaded.end(),
                                     [&](auto& p) { return p.first == handle; }),
                      sceneLoaded.end());
}

void World::LoadSceneNow(int buildIndex) {
    if (gCurrent != this) MakeCurrent();
    DoSceneLoad(buildIndex);
}

void World::DoSceneLoad(int index) {
    const SceneEntry* entry = Entry(index);
    // An unknown index leaves the running scene untouched.
    if (!entry) return;
    // A scene loaded outright (not in the background) is prepared here, on the spot.
    if (entry->prepare) {
        auto prep = entry->prepare();
        if (prep && !prep->Ready()) prep->Wait();
    }
    // Everything that is not kept alive goes with the old scene.
    std::vector<SceneObject*> doomed;
    for (auto& r : roots)
        if (!IsKeptAlive(r.get())) doomed.push_back(r.get());
    for (SceneObject* o : doomed)
        SceneObject::Destroy(o);
    // Set before the build, so builders and the Awakes released by EndConstruction already see the
    // new scene as active.
    activeScene = index;
    BeginConstruction();
    entry->build(*this);
    EndConstruction();
    // A copy, so a listener may add or remove listeners while being called.
    auto listeners = sceneLoaded;
    for (auto& [h, fn] : listeners)
        fn(index, entry->name);
}

void World::Clear() {
    // Components destroyed here reach their own world's state, whichever world is current.
    World* before = gCurrent;
    MakeCurrent();
    tweens->KillAll(false);
    keptAlive.clear();
    // Ends only because Destroy removes the root from the list; roots created by teardown code are
    // caught as well.
    while (!roots.empty())
        SceneObject::Destroy(roots.back().get());
    for (auto& r : routines)
        r.dead = true;
    Compact();
    components.clear();
    unstarted.clear();
    colliders.clear();
    lateComponents.clear();
    routines.clear();
    invokes.clear();
    pendingAwake.clear();
    if (before) before->MakeCurrent(); // alive: the current world is always a live one
}

double World::NextWakeIn() const {
    if (tweens->ActiveCount() > 0 || pendingScene >= 0 || !asyncLoads.empty()) return 0;
    // A scene built at the end of this frame has not started yet: its start-ups are due now.
    for (const Component* c : unstarted)
        if (c && c->awoken && c->IsActiveAndEnabled()) return 0;
    double soonest = -1;
    auto consider = [&](double at) {
        // An overdue entry counts as due now, which also keeps negative values apart from the -1
        // that means nothing is waiting.
        double in = std::max(0.0, at - Time::time);
        if (soonest < 0 || in < soonest) soonest = in;
    };
    for (auto& r : routines) {
        if (r.dead) continue;
        auto& p = const_cast<Routine&>(r.routine).Promise();
        if (p.wait == RoutineWait::Seconds)
            consider(p.resumeAt);
        else
            return 0;
    }
    for (auto& inv : invokes)
        if (!inv.dead) consider(inv.at);
    return soonest;
}
