/*
 * Drives small engines by hand, one frame at a time, and compares what happened with exact
 * expectations about lifecycle order, look-ups, active state, world pose and scene changes. Test
 * components append strings to a Log that lives in the test body; it is declared before the
 * engine, so it outlives the components that hold a pointer to it. Tests clear the log between
 * phases, so a comparison covers just the calls made since the last clear. Engine::Frame is the
 * step that brings about Start, the updates, deferred destruction and queued scene loads, so where
 * a check stands relative to it is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using Log = std::vector<std::string>;

// Writes every lifecycle call it receives into a log the test owns.
class Recorder : public hw::Component {
  public:
    // The id becomes the prefix of each entry, which keeps two recorders on one object apart:
    // "a1.Awake" and "a2.Awake". The log is a bare pointer and has to outlive the component.
    Recorder(Log* log, std::string id) : log_(log), id_(std::move(id)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

  private:
    void Add(const char* what) { log_->push_back(id_ + "." + what); }
    Log* log_;
    std::string id_;
};

// Spawns a template from Update, once.
class Spawner : public hw::Component {
  public:
    Spawner(Log* log) : log_(log) {}
    // The flag limits the spawn to the first Update, so in later frames this component logs
    // nothing and the entries left belong to the spawned object.
    void Update() override {
        if (done_) return;
        done_ = true;
        // The factory builds a tree outside any scene and hands its ownership back to the caller.
        // It captures a copy of the log pointer, not this component, so it does not depend on the
        // spawner staying alive.
        hw::Template t{"Spawned", [log = log_] {
                           auto o = hw::GameObject::Create("Spawned");
                           o->AddComponent<Recorder>(log, "s");
                           return o;
                       }};
        // The two markers bracket the call: whatever is logged between them ran inside
        // Instantiate, not later in the frame.
        log_->push_back("spawn-begin");
        // glm::quat takes w first, so this is the identity rotation.
        engine().Instantiate(t, {1, 2, 3}, glm::quat(1, 0, 0, 0));
        log_->push_back("spawn-end");
    }

  private:
    Log* log_;
    bool done_ = false;
};

// Copies the entries that do not contain the given text and keeps their order. The match is on any
// part of an entry, the id included, so ids must not contain the text being filtered out.
Log Without(const Log& log, const std::string& what) {
    Log out;
    for (auto& l : log)
        if (l.find(what) == std::string::npos) out.push_back(l);
    return out;
}

// Each component gets Awake and directly after it OnEnable, parents before children and roots in
// the order they were made. In the first frame all the Start calls come before any Update.
TEST(Lifecycle, SceneLoadWakesActiveObjectsInTreeOrderThenStartsBeforeFirstUpdate) {
    Log log;
    hw::Engine engine;
    engine.RegisterScene("S", [&log](hw::Scene& s) {
        auto& a = s.CreateRoot("A");
        a.AddComponent<Recorder>(&log, "a1");
        a.AddComponent<Recorder>(&log, "a2");
        a.AddChild("B").AddComponent<Recorder>(&log, "b");
        auto& c = a.AddChild("C");
        c.AddComponent<Recorder>(&log, "c");
        // The component is already attached when C is switched off, yet no "c." entry is expected
        // from the load. Waking therefore has to wait until the builder has returned.
        c.SetActive(false);
        s.CreateRoot("D").AddComponent<Recorder>(&log, "d");
    });
    engine.LoadSceneNow("S");
    EXPECT_EQ(log, (Log{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable",
                        "d.Awake", "d.OnEnable"}));
    log.clear();
    engine.Frame();
    EXPECT_EQ(log, (Log{"a1.Start", "a2.Start", "b.Start", "d.Start", "a1.Update", "a2.Update", "b.Update",
                        "d.Update"}));
    log.clear();
    // The wake happens inside SetActive, before another frame runs; Start still waits for the next
    // frame.
    engine.FindByPath("A/C")->SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    log.clear();
    engine.Frame();
    // The other recorders update in this frame too. With those entries filtered out, a lone
    // "c.Start" also shows that none of the others is started a second time.
    EXPECT_EQ(Without(log, "Update"), (Log{"c.Start"}));
}

// The per-frame calls reach a type that has them only through a base, and each kind separately.
class Ticker : public hw::Component {
  public:
    explicit Ticker(Log* log) : log_(log) {}
    void FixedUpdate() override { log_->push_back("fixed"); }

  protected:
    Log* log_;
};
// Overrides LateUpdate itself and inherits FixedUpdate from Ticker, so one object needs both calls
// although only one is declared in its own class.
class LateTicker : public Ticker {
  public:
    using Ticker::Ticker;
    void LateUpdate() override { log_->push_back("late"); }
};

TEST(Lifecycle, PerFrameCallsReachTypesThatHaveThemThroughABase) {
    Log log;
    hw::EngineConfig config;
    config.headlessStep = 0.02f;
    hw::Engine engine(config);
    auto& o = engine.CreateObject("O");
    // The object is off while the component is added, so it is the activation below that wakes it,
    // not AddComponent.
    o.SetActive(false);
    o.AddComponent<LateTicker>(&log);
    o.SetActive(true);
    for (int i = 0; i < 3; ++i) engine.Frame();
    // Three frames give two fixed calls and three late ones: the component has not started when
    // the first frame's fixed step runs, but it has by the time that frame reaches LateUpdate.
    EXPECT_EQ(std::count(log.begin(), log.end(), "fixed"), 2)
        << "the first frame's fixed step comes before Start";
    EXPECT_EQ(std::count(log.begin(), log.end(), "late"), 3);
}

// Frame one runs the spawner's Update, and the new object's Awake and OnEnable fall between the
// markers. Its Start and Update are absent there and make up the whole log of frame two.
TEST(Lifecycle, SpawnWakesInsideTheCallAndStartsNextFrameWhenSpawnedDuringUpdate) {
    Log log;
    hw::Engine engine;
    engine.RegisterScene("S", [&log](hw::Scene& s) { s.CreateRoot("Spawner").AddComponent<Spawner>(&log); });
    engine.LoadSceneNow("S");
    engine.Frame();
    EXPECT_EQ(log, (Log{"spawn-begin", "s.Awake", "s.OnEnable", "spawn-end"}));
    log.clear();
    engine.Frame();
    EXPECT_EQ(log, (Log{"s.Start", "s.Update"}));
    auto* spawned = engine.Find("Spawned");
    // A fatal check, because the next line goes through the pointer.
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform().position(), glm::vec3(1, 2, 3));
}

// The first frame uses up Awake and Start, and the clear drops them. After that, switching off
// logs OnDisable, the frame spent inactive logs nothing, switching on logs OnEnable, and the last
// frame adds a plain Update.
TEST(Lifecycle, DeactivationDisablesAndReactivationDoesNotWakeOrStartAgain) {
    Log log;
    hw::Engine engine;
    auto& o = engine.CreateObject("O");
    o.AddComponent<Recorder>(&log, "o");
    engine.Frame();
    log.clear();
    o.SetActive(false);
    engine.Frame();
    o.SetActive(true);
    engine.Frame();
    EXPECT_EQ(log, (Log{"o.OnDisable", "o.OnEnable", "o.Update"}));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    Log log;
    hw::Engine engine;
    auto& o = engine.CreateObject("O");
    o.SetTag("Thing");
    o.AddComponent<Recorder>(&log, "o");
    // A handle tests true while its target exists and turns empty once it is destroyed. After the
    // last frame the reference o no longer refers to a live object, so the checks there go through
    // handles and look-ups only.
    hw::Handle<hw::GameObject> handle(&o);
    hw::Handle<Recorder> component(o.GetComponent<Recorder>());
    engine.Frame();
    log.clear();
    engine.Destroy(&o);
    EXPECT_TRUE(handle);
    EXPECT_NE(engine.FindWithTag("Thing"), nullptr) << "still there until the frame ends";
    engine.Frame();
    // An object marked for destruction still gets its Update in that frame. OnDisable comes before
    // OnDestroy.
    EXPECT_EQ(log, (Log{"o.Update", "o.OnDisable", "o.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(engine.FindWithTag("Thing"), nullptr);
}

TEST(Lifecycle, DisabledComponentWakesButDoesNotEnableOrStart) {
    Log log;
    hw::Engine engine;
    engine.RegisterScene("S", [&log](hw::Scene& s) {
        auto& r = s.CreateRoot("O").AddComponent<Recorder>(&log, "o");
        // Switched off inside the builder, before anything wakes. Awake depends on the object
        // being active; OnEnable and Start also need the component's own flag.
        r.SetEnabled(false);
    });
    engine.LoadSceneNow("S");
    engine.Frame();
    EXPECT_EQ(log, (Log{"o.Awake"}));
    log.clear();
    // Enabling later makes up for the missed OnEnable and Start, but Awake has been spent and must
    // not appear again.
    engine.Find("O")->GetComponent<Recorder>()->SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(log, (Log{"o.OnEnable", "o.Start", "o.Update"}));
}

// A component switched off before its first Start waits, however many frames pass, and starts in the
// first frame after it is active and enabled again, whichever way that comes about.
struct ReturnCase {
    // Also used as the suffix of the generated test's name, where GoogleTest accepts only letters,
    // digits and underscores.
    const char* name;
    // Runs while the parent is off. It may swap one reason for being off for another, but it must
    // never leave the child active and enabled, even for a moment, or an extra OnEnable would show
    // in the log.
    std::function<void(hw::GameObject& parent, hw::GameObject& child, hw::GameObject& shelf)> offAgain;
    // Removes the last reason for being off. No frame runs in here, so the caller can tell the
    // immediate OnEnable from the Start that follows in the frame.
    std::function<void(hw::GameObject& parent, hw::GameObject& child, hw::GameObject& shelf)> onAgain;
};

class StartAfterWaiting : public ::testing::TestWithParam<ReturnCase> {};

// The child wakes and is then disabled through its parent before any frame has run, so its Start
// is still owed. Ten idle frames, five on each side of offAgain, must neither deliver that Start
// nor lose it.
TEST_P(StartAfterWaiting, StartsOnceActiveAndEnabledAgain) {
    Log log;
    hw::Engine engine;
    auto& shelf = engine.CreateObject("Shelf");
    auto& parent = engine.CreateObject("Parent");
    auto& child = parent.AddChild("Child");
    child.AddComponent<Recorder>(&log, "c");
    parent.SetActive(false);
    for (int i = 0; i < 5; ++i) engine.Frame();
    GetParam().offAgain(parent, child, shelf);
    for (int i = 0; i < 5; ++i) engine.Frame();
    // Exactly three entries after ten frames: no Start has slipped through, and offAgain has
    // caused no second OnEnable or OnDisable.
    EXPECT_EQ(Without(log, "Update"), (Log{"c.Awake", "c.OnEnable", "c.OnDisable"}));
    log.clear();
    GetParam().onAgain(parent, child, shelf);
    engine.Frame();
    EXPECT_EQ(log, (Log{"c.OnEnable", "c.Start", "c.Update"}));
    log.clear();
    // One more frame shows that the delayed Start is delivered once.
    engine.Frame();
    EXPECT_EQ(log, (Log{"c.Update"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, StartAfterWaiting,
    ::testing::Values(ReturnCase{"ParentActiveAgain", [](auto&, auto&, auto&) {},
                                 [](hw::GameObject& parent, auto&, auto&) { parent.SetActive(true); }},
                      ReturnCase{"MovedUnderAnActiveObject", [](auto&, auto&, auto&) {},
                                 [](auto&, hw::GameObject& child, hw::GameObject& shelf) {
                                     // Parent stays off in this case; only the move under the
                                     // active Shelf makes the child active.
                                     child.SetParent(&shelf);
                                 }},
                      ReturnCase{"OwnObjectActiveAgain",
                                 [](hw::GameObject& parent, hw::GameObject& child, auto&) {
                                     // The child goes off before the parent comes on. In the
                                     // opposite order the child would be active in between and log
                                     // an OnEnable and an OnDisable that the test does not expect.
                                     child.SetActive(false);
                                     parent.SetActive(true);
                                 },
                                 [](auto&, hw::GameObject& child, auto&) { child.SetActive(true); }},
                      ReturnCase{"ComponentEnabledAgain",
                                 [](hw::GameObject& parent, hw::GameObject& child, auto&) {
                                     // The same order as above, with the component's flag as the
                                     // new reason: it is disabled before its object becomes
                                     // active.
                                     child.GetComponent<Recorder>()->SetEnabled(false);
                                     parent.SetActive(true);
                                 },
                                 [](auto&, hw::GameObject& child, auto&) {
                                     child.GetComponent<Recorder>()->SetEnabled(true);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two siblings share the name Button, and a path picks one by an index counted from zero, so
// "Button[1]" is the second. Find and the tag look-up skip inactive objects, while a path reaches
// them.
TEST(Hierarchy, LookUpsFindActiveObjectsAndPathsChooseAmongSameNamedSiblings) {
    hw::Engine engine;
    auto& root = engine.CreateObject("Root");
    root.AddChild("Button").SetTag("Btn");
    auto& second = root.AddChild("Button");
    second.SetTag("Btn");
    second.AddChild("Lock");
    auto& hidden = root.AddChild("Hidden");
    hidden.SetTag("Btn");
    hidden.SetActive(false);

    EXPECT_EQ(engine.FindByPath("Root/Button[1]/Lock"), second.GetChild(0));
    // The reverse direction: Path writes the index for the second namesake, so its result can be
    // given back to FindByPath.
    EXPECT_EQ(second.GetChild(0)->Path(), "Root/Button[1]/Lock");
    EXPECT_EQ(engine.FindByPath("Root/Hidden"), &hidden) << "paths reach inactive objects";
    EXPECT_EQ(engine.FindByPath("Root/Button[2]"), nullptr);
    // Three objects carry the tag, but Hidden is inactive, which leaves two.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Btn").size(), 2u);
    EXPECT_EQ(engine.Find("Hidden"), nullptr);
    EXPECT_EQ(root.GetChild(5), nullptr);
}

// These types differ in whether they can be derived from. A look-up for Part has to accept Wheel
// and Horn, while nothing can derive from Seat or Horn, so for those an exact type match is
// enough.
class Part : public hw::Component {};
class Wheel : public Part {};
class Seat final : public hw::Component {};
class Horn final : public Part {};

TEST(Hierarchy, ComponentLookUpsFindSubclassesAndExactFinalTypesInTreeOrder) {
    hw::Engine engine;
    auto& root = engine.CreateObject("Car");
    auto& front = root.AddChild("Front");
    Wheel& wheel = front.AddComponent<Wheel>();
    Seat& seat = front.AddComponent<Seat>();
    Horn& horn = front.AddComponent<Horn>();
    auto& back = root.AddChild("Back");
    Seat& backSeat = back.AddComponent<Seat>();
    auto& spare = root.AddChild("Spare");
    spare.AddComponent<Seat>();
    spare.SetActive(false);

    // No plain Part was added. The Wheel answers because it was added before the Horn, which is a
    // Part as well.
    EXPECT_EQ(front.GetComponent<Part>(), &wheel) << "a subclass counts, first in order";
    EXPECT_EQ(front.GetComponents<Part>(), (std::vector<Part*>{&wheel, &horn}));
    EXPECT_EQ(front.GetComponent<Seat>(), &seat);
    EXPECT_EQ(front.GetComponent<Horn>(), &horn);
    EXPECT_EQ(back.GetComponent<Horn>(), nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<Seat>(), (std::vector<Seat*>{&seat, &backSeat})) << "active ones only";
    // Passing true takes in inactive objects, so the spare's seat makes it three.
    EXPECT_EQ(engine.FindObjectsOfType<Seat>(true).size(), 3u);
    EXPECT_EQ(engine.FindObjectOfType<Horn>(), &horn);
    back.SetActive(false);
    EXPECT_EQ(engine.FindObjectsOfType<Seat>(), (std::vector<Seat*>{&seat}));
}

// The tag look-up keeps what it found while that stays a valid answer, and looks again once it is not.
TEST(Hierarchy, TagLookUpLooksAgainOnceItsFindIsInactiveRetaggedOrDestroyed) {
    hw::Engine engine;
    auto& a = engine.CreateObject("A");
    auto& b = engine.CreateObject("B");
    auto& shelf = engine.CreateObject("Shelf");
    a.SetTag("Player");
    b.SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), &a) << "the first in tree order";
    a.SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Player"), &b);
    a.SetActive(true);
    // A comes first in tree order again, yet B is still active and tagged, so the kept answer
    // stands. With several holders of a tag, the result is therefore not always the first in the
    // tree.
    EXPECT_EQ(engine.FindWithTag("Player"), &b) << "still a valid answer";
    b.SetTag("Wreck");
    EXPECT_EQ(engine.FindWithTag("Player"), &a);
    // A's own flag stays on throughout; it is the inactive shelf above it that rules it out.
    shelf.SetActive(false);
    a.SetParent(&shelf);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr) << "under an inactive parent";
    a.SetParent(nullptr);
    engine.Destroy(&a);
    engine.Frame();
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
    auto& c = engine.CreateObject("C");
    c.SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), &c);
}

// That no object has a tag is remembered, so it must be forgotten by every change that could give
// one the tag: each case starts from a look-up that found none and makes one appear.
TEST(Hierarchy, AMissingTagIsLookedForAgainAfterEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(hw::Engine&, hw::GameObject& hidden, hw::GameObject& shelf)> change;
    };
    const std::vector<Case> cases = {
        {"activated", [](auto&, hw::GameObject& hidden, auto&) { hidden.SetActive(true); }},
        {"retagged", [](auto&, auto&, hw::GameObject& shelf) { shelf.SetTag("Player"); }},
        {"moved out of an inactive parent",
         [](auto&, hw::GameObject& hidden, hw::GameObject& shelf) {
             hidden.SetActive(true);  // nothing found yet: its parent is off
             // Its own flag is already on here, so the move alone makes it active and has to void
             // the remembered miss.
             hidden.SetParent(&shelf);
         }},
        {"added as a child",
         [](auto&, auto&, hw::GameObject& shelf) { shelf.AddChild("New").SetTag("Player"); }},
        {"adopted",
         [](auto&, auto&, hw::GameObject& shelf) {
             // The tree gets its tag before it belongs to any scene, so adoption is the one change
             // the engine can react to.
             auto tree = hw::GameObject::Create("Built");
             tree->SetTag("Player");
             shelf.AdoptChild(std::move(tree));
         }},
        {"created", [](hw::Engine& engine, auto&, auto&) { engine.CreateObject("Root").SetTag("Player"); }},
    };
    // A fresh engine for each case, so no remembered look-up carries over from the one before.
    for (const auto& c : cases) {
        hw::Engine engine;
        auto& off = engine.CreateObject("Off");
        auto& shelf = engine.CreateObject("Shelf");
        auto& hidden = off.AddChild("Car");
        hidden.SetTag("Player");
        hidden.SetActive(false);
        off.SetActive(false);
        ASSERT_EQ(engine.FindWithTag("Player"), nullptr) << c.name;
        // This case changes only the object's own flag, so its parent has to be on beforehand. The
        // look-up is then repeated, so that a miss is on record in the very state the change
        // starts from.
        if (std::string(c.name) == "activated") off.SetActive(true);
        ASSERT_EQ(engine.FindWithTag("Player"), nullptr) << c.name;
        c.change(engine, hidden, shelf);
        const hw::GameObject* found = engine.FindWithTag("Player");
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->tag(), "Player") << c.name;
        EXPECT_TRUE(found->activeInHierarchy()) << c.name;
    }
}

// Whether an object is active in the hierarchy is kept up to date, not walked: after any run of
// activations, moves, adoptions and detachments it must agree with every ancestor's own flag.
TEST(Hierarchy, ActiveInHierarchyAgreesWithEveryAncestorAfterAnyChange) {
    hw::Engine engine;
    std::vector<hw::GameObject*> objects;
    for (int i = 0; i < 4; ++i) objects.push_back(&engine.CreateObject("R" + std::to_string(i)));
    // Keeps the three D trees alive while no scene owns them. The plain pointers in objects stay
    // valid because nothing in this test destroys an object.
    std::vector<std::shared_ptr<hw::GameObject>> detached;
    for (int i = 0; i < 3; ++i) {
        detached.push_back(hw::GameObject::Create("D" + std::to_string(i)));
        objects.push_back(detached.back().get());
    }
    // The reference answer, worked out the slow way: climb from the object to its root and fail at
    // the first ancestor whose own flag is off.
    auto walked = [](const hw::GameObject& o) {
        for (const hw::GameObject* p = &o; p; p = p->parent())
            if (!p->activeSelf()) return false;
        return !o.destroyed();
    };
    // A fixed seed gives the same run of changes every time, so a failing step can be reproduced.
    // Unsigned arithmetic wraps, which the generator relies on.
    std::uint32_t state = 12345;
    auto next = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken.
        return (state >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        // Both draws may pick the same object; parenting an object to itself counts as a loop as
        // well.
        hw::GameObject& o = *objects[next(static_cast<std::uint32_t>(objects.size()))];
        hw::GameObject& other = *objects[next(static_cast<std::uint32_t>(objects.size()))];
        switch (next(5)) {
            case 0:
            case 1:
                o.SetActive(!o.activeSelf());
                break;
            case 2:
                o.SetParent(&other);
                break;  // refused when it would make a loop
            case 3:     // outside a scene nothing would own it
                if (o.scene()) o.SetParent(nullptr);
                break;
            case 4:
                // The cap keeps the check after each step small: seven objects at the start, at
                // most seventeen children added.
                if (objects.size() < 24) objects.push_back(&o.AddChild("C" + std::to_string(step)));
                break;
        }
        for (const hw::GameObject* each : objects)
            ASSERT_EQ(each->activeInHierarchy(), walked(*each)) << each->Path() << " after step " << step;
    }
}

// The parent's quarter turn carries the child's local (0, 0, 5) to (5, 0, 0), and the parent's
// position adds 10, so the child stands at x = 15 both before and after the detachment.
TEST(Hierarchy, DetachingKeepsTheWorldPose) {
    hw::Engine engine;
    auto& parent = engine.CreateObject("Parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = hw::EulerDegrees({0, 90, 0});
    auto& child = parent.AddChild("Child");
    child.transform().localPosition = {0, 0, 5};
    const glm::vec3 world = child.transform().position();
    const glm::quat rot = child.transform().rotation();
    child.SetParent(nullptr);
    EXPECT_NEAR(glm::distance(child.transform().position(), world), 0.0f, 1e-4f);
    // A quaternion and its negation are the same rotation, so the absolute value of the dot
    // product is compared with one.
    EXPECT_NEAR(std::abs(glm::dot(child.transform().rotation(), rot)), 1.0f, 1e-5f);
    EXPECT_NEAR(world.x, 15.0f, 1e-4f) << "+z of a 90-degree yaw points along +x";
}

TEST(Scenes, LoadSceneReplacesEverythingAtTheEndOfTheFrameButKeepsSurvivors) {
    Log log;
    hw::Engine engine;
    int builds = 0;
    engine.RegisterScene("A", [&](hw::Scene& s) {
        ++builds;
        s.CreateRoot("Old").AddComponent<Recorder>(&log, "old");
    });
    engine.RegisterScene("B", [&](hw::Scene& s) { s.CreateRoot("New"); });
    engine.LoadSceneNow("A");
    auto& keeper = engine.CreateObject("Keeper");
    engine.DontDestroyOnLoad(&keeper);
    engine.Frame();
    engine.LoadScene("B");
    // LoadScene only queues the change; the old scene stays active until the frame ends.
    EXPECT_EQ(engine.activeSceneName(), "A");
    engine.Frame();
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_EQ(engine.Find("Old"), nullptr);
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_EQ(Without(log, "Update"),
              (Log{"old.Awake", "old.OnEnable", "old.Start", "old.OnDisable", "old.OnDestroy"}));
    engine.LoadScene("A");
    engine.Frame();
    engine.LoadScene("A");
    engine.Frame();
    // A was built by the first load, by the return from B, and again when it was loaded over
    // itself: 1 + 1 + 1.
    EXPECT_EQ(builds, 3) << "loading the active scene again builds a fresh copy";
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    hw::EngineConfig config;
    config.asyncLoadFrames = 3;
    hw::Engine engine(config);
    engine.RegisterScene("A", [](hw::Scene& s) { s.CreateRoot("A"); });
    engine.RegisterScene("B", [](hw::Scene& s) { s.CreateRoot("B"); });
    engine.LoadSceneNow("A");
    auto op = engine.LoadSceneAsync("B");
    // Has to be set before the frames run, or the load would be free to activate B as soon as it
    // is ready.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine.Frame();
        progress.push_back(op->progress);
    }
    // Three load frames share the first 0.9 of progress: 0.3, 0.6, 0.9. From then on the value
    // holds until activation is allowed, and the next frame completes the load.
    EXPECT_NEAR(progress[0], 0.3f, 1e-5f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-5f);
    EXPECT_NEAR(progress[5], 0.9f, 1e-5f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "A");
    op->allowSceneActivation = true;
    engine.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "B");
}

TEST(Scenes, UnknownSceneIsLoggedAndTheCurrentSceneStays) {
    hw::Engine engine;
    engine.RegisterScene("A", [](hw::Scene& s) { s.CreateRoot("A"); });
    engine.LoadSceneNow("A");
    // An unknown name must not tear anything down, so both the scene's name and its root object
    // are checked after the frame in which a load would have taken place.
    engine.LoadScene("Nope");
    engine.Frame();
    EXPECT_EQ(engine.activeSceneName(), "A");
    EXPECT_NE(engine.Find("A"), nullptr);
}

}  // namespace
