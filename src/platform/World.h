// The running game: scene roots, component lifecycle, the frame loop, routines and scene loading.
// One World is current at a time; programs and tests create it, the app driver advances it. Each
// world owns an engine context, so two worlds share no time, input, preferences or instances.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Callback.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Collider;
class EngineContext;
class TweenManager;

// Work a scene needs before it can be built, such as reading and parsing its data. It starts
// with the scene's background load; the main thread asks Ready() each frame and builds the
// scene only once it answers true.
class ScenePreparation {
  public:
    virtual ~ScenePreparation() = default;
    virtual bool Ready() = 0;
    // Blocks until Ready() would answer true.
    virtual void Wait() = 0;
};

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new world is current, and so is a world that is advanced or loads a scene; when the
    // current one goes, the newest world left becomes current.
    static World& Current();
    static bool HasCurrent();
    void MakeCurrent();
    EngineContext& Context() { return *context; }

    // Objects.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    void DontDestroyOnLoad(SceneObject* obj);
    bool IsKeptAlive(const SceneObject* obj) const;
    SceneObject* Find(std::string_view name) const; // first active object of that name
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots; }
    SceneObject* FindWithTag(std::string_view tag) const;

    // While a construction scope is open, Awake waits until the outermost scope closes, so
    // builders can set a component's scene-author fields before it wakes.
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();

    // The frame loop: one frame of dt real seconds (scaled by Time::timeScale). With
    // maxPhysicsSteps >= 0, the frame runs at most that many physics steps and lets the rest of
    // the physics time go (the clock still advances by all of dt).
    void Frame(double dt, int maxPhysicsSteps = -1);
    // Called before each physics step; the headless driver feeds scripted input here.
    Callback<void()> beforePhysicsStep;
    // Called after each physics step.
    Callback<void()> afterPhysicsStep;

    // Application events.
    void SetPaused(bool paused);
    void SetFocus(bool focused);

    // Scenes, by build index; a load replaces every object not kept alive at the end of the frame.
    using SceneBuilder = Callback<void(World&)>;
    using ScenePreparer = Callback<std::shared_ptr<ScenePreparation>()>;
    // prepare, when given, starts the scene's preparation each time a load of it begins.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder build,
                       ScenePreparer prepare = {});
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    // The load ends no sooner than a few frames after it starts and never before the scene's
    // preparation is ready; while its activation is held, progress stays at 0.9 and isDone false.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    int SceneIndexOf(std::string_view name) const; // -1 when no scene has that name
    // Virtual-clock runs: a frame that lets a load activate waits for its preparation, so the
    // hand-over happens at the same game time on any machine. Real-time runs keep playing.
    bool waitForPreparation = false;
    int ActiveSceneIndex() const { return activeScene; }
    std::string ActiveSceneName() const;
    int AddSceneLoaded(Callback<void(int index, const std::string& name)> listener);
    void RemoveSceneLoaded(int handle);
    // Loads a scene at once (program start-up and tests).
    void LoadSceneNow(int buildIndex);

    TweenManager& Tweens() { return *tweens; }

    // How long the game can sleep before something changes on its own: 0 while anything
    // animates or a routine waits for a frame or a condition, the seconds to the next timed
    // wait or delayed call, or -1 when only input can change anything.
    double NextWakeIn() const;

    // Internal, used by SceneObject and Component.
    void OnComponentAdded(Component* c);
    void OnComponentDestroyed(Component* c);
    void OnObjectDestroyed(std::unique_ptr<SceneObject> obj);
    void WakeTree(SceneObject* obj);
    void AddRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    void AddInvoke(Component* owner, const std::string& op, double at);
    void CancelInvoke(Component* owner, const std::string& op);
    bool IsInvoking(const Component* owner, const std::string& op) const;
    std::vector<Collider*>& Colliders() { return colliders; }
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* obj);
    void AdoptRoot(std::unique_ptr<SceneObject> obj);

    // Every object, including those kept alive; destroys all (used by tests between cases).
    void Clear();

  private:
    void RunStarts();
    void RunFixedStep();
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void DoSceneLoad(int index);
    void Compact();

    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder build;
        ScenePreparer prepare;
    };
    const SceneEntry* Entry(int index) const;
    struct RoutineEntry {
        Component* owner;
        Routine routine;
        bool dead = false;
    };
    struct InvokeEntry {
        Component* owner;
        std::string op;
        double at;
        bool dead = false;
    };

    // First, so that it outlives every object: components reach it while they are destroyed.
    std::unique_ptr<EngineContext> context;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<SceneObject*> keptAlive;
    std::vector<std::unique_ptr<SceneObject>> graveyard;
    std::vector<Component*> components; // creation order; null once destroyed
    // Those not started yet, in creation order; null once started or destroyed. Starts look
    // only here, so a frame does not pass over every component that started long ago.
    std::vector<Component*> unstarted;
    std::vector<Component*> pendingAwake;
    std::vector<Collider*> colliders;
    std::vector<Component*> lateComponents; // those with a late update; null once destroyed
    std::vector<RoutineEntry> routines;
    std::vector<InvokeEntry> invokes;
    std::vector<SceneEntry> scenes;
    std::vector<std::pair<int, Callback<void(int, const std::string&)>>> sceneLoaded;
    int nextListener = 1;
    int activeScene = -1;
    int pendingScene = -1;
    struct AsyncLoad {
        int index;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
        std::shared_ptr<ScenePreparation> prep;
    };
    void AdvanceAsyncLoads();
    std::vector<AsyncLoad> asyncLoads;
    int constructionDepth = 0;
    double fixedAccumulator = 0;
    bool inRoutines = false;
    std::unique_ptr<TweenManager> tweens;
};
