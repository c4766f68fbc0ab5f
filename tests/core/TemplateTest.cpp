/*
 * Checks that objects described in JSON are built with their fields, references, layers and
 * children in place before Awake runs. The fixture writes templates and scenes into a folder of
 * its own, and the tests create objects through Prefabs or SceneManager and look at the components
 * that result. Those components list their data in a Fields method, which the library calls with a
 * visitor. Further tests cover scenes and templates that override others, repeated copies made
 * from one reading, damaged data and re-registered type names. Folders, type names, builders and
 * layer names are static state, so tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerNames.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/core/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Holds one field of each kind the data can fill: number, vector, colour, list, references and a
// template name. Awake copies what it sees, so a test can tell whether the data came before or
// after it.
class Mover : public Component {
 public:
  float speed = 1.0f;
  Vector2 direction{1, 0};
  Color tint = Color::white();
  std::vector<int> steps;
  Ref<Transform> target;
  std::vector<Ref<GameObject>> waypoints;
  PrefabRef spawn;
  // What Awake saw: fields and references are set before it.
  float speedAtAwake = 0;
  bool targetAtAwake = false;
  void Awake() override {
    speedAtAwake = speed;
    targetAtAwake = static_cast<bool>(target);
  }
  // Each text is the key looked up in the JSON, so a renamed key must change in the data too. The
  // visitor takes the fields by reference and can write to them.
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("direction", direction);
    v("tint", tint);
    v("steps", steps);
    v("target", target);
    v("waypoints", waypoints);
    v("spawn", spawn);
  }
};

class Marker : public Component {
 public:
  int id = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
  }
};

// Fields that start out holding something: data adds to the list and sets the rest.
class Stack : public Component {
 public:
  // The starting 7 shows whether a list was extended or replaced: data [1, 2] must give {7, 1, 2}.
  std::vector<int> items{7};
  std::map<std::string, int> counts{{"a", 1}};
  template <class V>
  void Fields(V& v) {
    v("items", items);
    v("counts", counts);
  }
};

// A component whose list of fields depends on what it holds: `more` is listed only once `extra`
// is set; `late` comes before the switch that lists it.
class Switchy : public Component {
 public:
  bool extra = false;
  int more = 0;
  int late = 0;
  template <class V>
  void Fields(V& v) {
    // When data sets extra, more and late together, `extra` is still false at this line, so `late`
    // is passed over and stays 0. The next line sets `extra`, and then `more` is read.
    if (extra) v("late", late);
    v("extra", extra);
    if (extra) v("more", more);
  }
};

// Counts the readings of its data: a copy made from what a first reading kept reads none.
class Counted : public Component {
 public:
  static inline int readings = 0;
  int id = 0;
  template <class V>
  void Fields(V& v) {
    // Fields runs for other visitors too; only the one that reads component data is counted.
    if constexpr (std::is_same_v<V, detail::ComponentFieldReader>) ++readings;
    v("id", id);
  }
};

// Data may give a value as its number, and the table of names below follows this order, so a new
// value has to be added in the same place in both.
enum class Look { Plain, Striped, Dotted };

// A component whose data names a layer and an enumeration's values.
class Badge : public Component {
 public:
  // The -1 shows that the data named no layer, as 0 could be a real one.
  LayerIndex home = -1;
  Look look = Look::Plain;
  template <class V>
  void Fields(V& v) {
    v("home", home);
    v("look", look);
  }
};

}  // namespace

// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed around it. It must also come before the code that first needs it, which the
// registrations in the fixture bring in.
template <>
struct engine::EnumText<Look> {
  // A name's position is the enumerator's value: "Striped" is at 1, the value of Look::Striped.
  static constexpr std::array<const char*, 3> names = {"Plain", "Striped", "Dotted"};
};

namespace {

// Gives each test a new engine and empty template and scene folders. Counted is not registered
// here, since the one test that uses it handles its registration itself.
class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Mover>("Mover");
    ComponentRegistry::Register<Marker>("Marker");
    ComponentRegistry::Register<Badge>("Badge");
    ComponentRegistry::Register<Stack>("Stack");
    ComponentRegistry::Register<Switchy>("Switchy");
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("brawler-templates-" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    fs::create_directories(dir / "scenes");
    Prefabs::SetFolder((dir / "prefabs").string());
    SceneLibrary::SetSceneFolder((dir / "scenes").string());
  }
  void TearDown() override {
    Prefabs::SetFolder("");
    SceneLibrary::SetSceneFolder("");
    fs::remove_all(dir);
  }
  void Write(const std::string& relative, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the cache is cleared. Without the clearing, a test that writes the same name twice could get
    // the earlier template.
    std::ofstream(dir / relative) << text;
    Prefabs::ClearCache();
  }
  fs::path dir;
  Engine engine;
};

// The template most tests start from. Reference paths start at the object that holds the
// component: "Body/Head" leads to the grandchild and "." is the root itself. The -1 in the scale
// mirrors the root.
const char* kWalker = R"({
  "name": "Walker", "tag": "Enemy", "layer": 9, "position": [1, 2], "scale": [-1, 1],
  "components": [
    { "type": "Mover", "speed": 3.5, "direction": {"x": 0, "y": 1}, "tint": "#FF000080", "steps": [1, 2],
      "target": "Body/Head", "waypoints": ["Body", "."], "spawn": "Bullet" }
  ],
  "children": [
    { "name": "Body", "components": [ { "type": "Marker", "id": 1 } ],
      "children": [ { "name": "Head", "position": [0, 1], "components": [ { "type": "Marker", "id": 2 } ] } ] }
  ]
})";

// Awake's copies prove the order: speed is already 3.5 and the target already resolved, though it
// points to a grandchild described later in the same file.
TEST_F(TemplateTest, ATemplateIsBuiltWithItsFieldsAndReferencesBeforeAwake) {
  Write("prefabs/Walker.json", kWalker);
  GameObject* go = Prefabs::Instantiate("Walker", {10, 0}, 0);
  ASSERT_NE(go, nullptr);
  auto* m = go->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->speed, 3.5f);
  EXPECT_FLOAT_EQ(m->speedAtAwake, 3.5f);
  EXPECT_TRUE(m->targetAtAwake);
  EXPECT_EQ(m->direction, Vector2(0, 1));
  // The text holds two hex digits a channel: FF is 1, the two 00 are 0, and the alpha 80 is 128 of
  // 255, about 0.5.
  EXPECT_EQ(m->tint, Color(1, 0, 0, 128.0f / 255.0f));
  EXPECT_EQ(m->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(m->target.get(), go->transform()->Find("Body/Head"));
  ASSERT_EQ(m->waypoints.size(), 2u);
  EXPECT_EQ(m->waypoints[0]->name(), "Body");
  EXPECT_EQ(m->waypoints[1].get(), go);
  EXPECT_EQ(m->spawn.name, "Bullet");
  EXPECT_EQ(go->tag(), "Enemy");
  EXPECT_EQ(go->layer(), 9);
  EXPECT_EQ(go->transform()->position(), Vector2(10, 0));  // the instantiate position wins
  // The mirrored root flips its children.
  EXPECT_EQ(m->target->position(), Vector2(10, 1));
}

// The Mover entry changes the template's Mover, while the Marker entry has no counterpart on the
// template's root and is added. "Goal" is no part of the walker, so the path has to be found among
// the scene's objects.
TEST_F(TemplateTest, ASceneUsesTemplatesWithOverridesAndSceneReferences) {
  Write("prefabs/Walker.json", kWalker);
  Write("scenes/Arena.json", R"({ "objects": [
    { "name": "Goal", "position": [5, 5] },
    { "prefab": "Walker", "name": "Boss", "position": [3, 0],
      "components": [ { "type": "Mover", "speed": 9, "target": "Goal" }, { "type": "Marker", "id": 7 } ] }
  ] })");
  SceneManager::LoadScene("Arena");
  engine.Frame(0.02f);
  GameObject* boss = GameObject::Find("Boss");
  ASSERT_NE(boss, nullptr);
  auto movers = boss->GetComponents<Mover>();
  ASSERT_EQ(movers.size(), 1u);  // overridden, not added twice
  EXPECT_FLOAT_EQ(movers[0]->speed, 9);
  // Awake already sees the scene's 9 and not the template's 3.5, so it must wait until the
  // overrides are in.
  EXPECT_FLOAT_EQ(movers[0]->speedAtAwake, 9);
  EXPECT_EQ(movers[0]->target.get(), GameObject::Find("Goal")->transform());
  EXPECT_EQ(movers[0]->steps, (std::vector<int>{1, 2}));  // template value kept
  EXPECT_EQ(boss->GetComponent<Marker>()->id, 7);
  EXPECT_EQ(boss->transform()->position(), Vector2(3, 0));
}

TEST_F(TemplateTest, ASceneLoadedAgainIsBuiltFromItsFileAsItStandsThen) {
  // A scene's parse is kept for its next load (a round reloads its arena) only while its text is the same.
  for (const char* name : {"First", "First", "Second"}) {
    SCOPED_TRACE(name);
    Write("scenes/Again.json", std::string(R"({ "objects": [ { "name": ")") + name + R"(" } ] })");
    SceneManager::LoadScene("Again");
    engine.Frame(0.02f);
    EXPECT_NE(GameObject::Find(name), nullptr);
    // The earlier object must be gone too. The first two rounds write the same text and the third
    // another, so an old parse used in round three would leave "First" here.
    EXPECT_EQ(GameObject::Find(name == std::string("Second") ? "First" : "Second"), nullptr);
  }
  // The text breaks off in the middle, so the load fails; the object of the previous load must not
  // come back from a kept parse.
  Write("scenes/Again.json", "{ \"objects\": ");  // damaged since: nothing of the last good parse is built
  LogCapture log;
  SceneManager::LoadScene("Again");
  engine.Frame(0.02f);
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
  EXPECT_TRUE(log.Contains("Broken JSON")) << log.text();
}

TEST_F(TemplateTest, ATemplateDressesThePartsOfTheTemplateItStartsFrom) {
  Write("prefabs/Walker.json", kWalker);
  // A hat on the walker's head, a badge on its body and a reference from the root to the hat; a
  // part that is not there is logged and skipped.
  Write("prefabs/HattedWalker.json", R"({ "prefab": "Walker",
    "components": [ { "type": "Mover", "target": "Body/Head/Hat" } ],
    "children": [
      { "name": "Body/Head", "extend": true,
        "children": [ { "name": "Hat", "position": [0, 0.5], "components": [ { "type": "Marker", "id": 3 } ] } ] },
      { "name": "Body", "extend": true, "components": [ { "type": "Badge" } ] },
      { "name": "Tail", "extend": true, "components": [ { "type": "Marker", "id": 9 } ] } ] })");
  GameObject* go = Prefabs::Instantiate("HattedWalker", {0, 0}, 0);
  ASSERT_NE(go, nullptr);
  Transform* hat = go->transform()->Find("Body/Head/Hat");
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->gameObject()->GetComponent<Marker>()->id, 3);
  // The root's override names a part that this same template adds, so references can be resolved
  // only after the children are built.
  EXPECT_EQ(go->GetComponent<Mover>()->target.get(), hat);
  GameObject* body = go->transform()->Find("Body")->gameObject();
  EXPECT_EQ(body->GetComponent<Marker>()->id, 1);  // the body's own component stays
  EXPECT_NE(body->GetComponent<Badge>(), nullptr);
  // The one child is the walker's Body. Entries marked `extend` change an existing part or are
  // skipped, but do not create one.
  EXPECT_EQ(go->transform()->childCount(), 1);  // no new "Body" or "Tail" beside the old one
}

TEST_F(TemplateTest, ASceneMovesATemplatesChildInPlaceOfAddingASecond) {
  // A scene places the walker's head elsewhere (its exit, its way point): the one head moves, turns
  // and keeps its components, and what points at it (the mover's target) follows it there.
  Write("prefabs/Walker.json", kWalker);
  Write("scenes/Arena.json", R"({ "objects": [
    { "prefab": "Walker", "name": "Boss", "position": [3, 0], "scale": [1, 1],
      "children": [ { "name": "Body/Head", "extend": true, "position": [4, -2], "rotation": 90, "active": false } ] }
  ] })");
  SceneManager::LoadScene("Arena");
  engine.Frame(0.02f);
  GameObject* boss = GameObject::Find("Boss");
  ASSERT_NE(boss, nullptr);
  Transform* body = boss->transform()->Find("Body");
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->childCount(), 1) << "no second head beside the template's";
  Transform* head = body->Find("Head");
  ASSERT_NE(head, nullptr);
  // The scene's scale of 1 replaces the template's mirrored -1, so the head lands at 3 + 4 = 7 and
  // 0 - 2 = -2. With the mirror kept, x would be 3 - 4 = -1.
  EXPECT_EQ(head->position(), Vector2(7, -2));
  EXPECT_FLOAT_EQ(head->rotation(), 90);
  EXPECT_FALSE(head->gameObject()->activeSelf());
  EXPECT_EQ(head->gameObject()->GetComponent<Marker>()->id, 2);
  // Both this reference and the Find above reach the head although it is inactive.
  EXPECT_EQ(boss->GetComponent<Mover>()->target.get(), head);
}

// Each row pairs damaged text with a part of the message it must cause. The file name is the same
// for all rows, which works because Write clears the cache.
TEST_F(TemplateTest, BrokenDataIsLoggedAndSkippedNeverFatal) {
  struct Case {
    const char* name;
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"broken JSON", "{ \"name\": ", "Broken JSON"},
      {"unknown component", R"({"components":[{"type":"Nope"}]})", "unknown component type 'Nope'"},
      {"wrong field type", R"({"components":[{"type":"Marker","id":"seven"}]})", "id: expected an integer"},
      {"dangling reference", R"({"components":[{"type":"Mover","target":"Nowhere"}]})", "nothing of the right kind"},
      {"not an object", "[1, 2]", "expected a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("prefabs/Bad.json", c.text);
    // A new capture for each row, so a message from an earlier row cannot satisfy this one.
    LogCapture log;
    Prefabs::Instantiate("Bad");
    EXPECT_TRUE(log.Contains(c.logged)) << log.text();
  }
  LogCapture log;
  // A name that leads out of the template folder and a name with no template both give null; the
  // caller has to check for it.
  EXPECT_EQ(Prefabs::Instantiate("../escape"), nullptr);
  EXPECT_EQ(Prefabs::Instantiate("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("No template named 'Missing'"));
}

TEST_F(TemplateTest, DataNamesLayersAndEnumerationValuesOrGivesTheirNumbers) {
  // Layer names are shared by the whole process, so the test starts from the defaults and restores
  // them at its end.
  LayerNames::Reset();
  LayerNames::Set(8, "body");
  LayerNames::Set(18, "Ground");
  struct Case {
    const char* text;
    int layer, home;
    Look look;
  };
  // The first two rows give the same layers by name and by number. The last uses a layer name that
  // is known without being set here, number 2, and leaves the badge's fields out so that their
  // defaults show.
  const Case cases[] = {
      {R"({"layer": "Ground", "components": [{"type": "Badge", "home": "body", "look": "Dotted"}]})", 18, 8,
       Look::Dotted},
      {R"({"layer": 18, "components": [{"type": "Badge", "home": 8, "look": 1}]})", 18, 8, Look::Striped},
      {R"({"layer": "Ignore Raycast", "components": [{"type": "Badge"}]})", 2, -1, Look::Plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write("prefabs/Named.json", c.text);
    GameObject* go = Prefabs::Instantiate("Named");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->layer(), c.layer);
    EXPECT_EQ(go->GetComponent<Badge>()->home, c.home);
    EXPECT_EQ(go->GetComponent<Badge>()->look, c.look);
  }
  // A name nobody gave is an error that says the name; the rest of the object still loads.
  Write("prefabs/Named.json", R"({"layer": "Lava", "components": [{"type": "Badge", "look": "Plaid"}]})");
  LogCapture log;
  GameObject* go = Prefabs::Instantiate("Named");
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(log.Contains("no layer is named \"Lava\"")) << log.text();
  EXPECT_TRUE(log.Contains("no value is named \"Plaid\"")) << log.text();
  // The failed name leaves the field at its default, and the badge itself is still made.
  EXPECT_EQ(go->GetComponent<Badge>()->look, Look::Plain);
  LayerNames::Reset();
}

// Runs three rounds, as the first copy and the later ones are made in different ways and must come
// out the same.
TEST_F(TemplateTest, EveryCopyOfATemplateTakesItsDataAndReferencesItsOwnParts) {
  // The first copy reads the data; the next ones take what it read, and their references reach
  // their own parts, never the first copy's.
  Write("prefabs/Walker.json", kWalker);
  Write("prefabs/Pile.json", R"({"components": [{"type": "Stack", "items": [1, 2], "counts": {"b": 2}},
                                                {"type": "Switchy", "extra": true, "more": 5, "late": 6}]})");
  std::vector<GameObject*> walkers;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    GameObject* go = Prefabs::Instantiate("Walker", {10.0f * i, 0}, 0);
    ASSERT_NE(go, nullptr);
    walkers.push_back(go);
    auto* m = go->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speedAtAwake, 3.5f);
    EXPECT_TRUE(m->targetAtAwake);
    EXPECT_EQ(m->direction, Vector2(0, 1));
    EXPECT_EQ(m->tint, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(m->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(m->spawn.name, "Bullet");
    EXPECT_EQ(m->target.get(), go->transform()->Find("Body/Head"));
    ASSERT_EQ(m->waypoints.size(), 2u);
    EXPECT_EQ(m->waypoints[0].get(), go->transform()->Find("Body")->gameObject());
    EXPECT_EQ(m->waypoints[1].get(), go);
    EXPECT_EQ(go->tag(), "Enemy");
    EXPECT_EQ(go->layer(), 9);
    EXPECT_EQ(go->transform()->localScale(), Vector2(-1, 1));
    EXPECT_EQ(go->transform()->Find("Body/Head")->gameObject()->GetComponent<Marker>()->id, 2);

    GameObject* pile = Prefabs::Instantiate("Pile");
    ASSERT_NE(pile, nullptr);
    auto* stack = pile->GetComponent<Stack>();
    // Each copy starts with its own 7 and adds the data once. Adding the first copy's finished
    // list instead would give {7, 7, 1, 2}.
    EXPECT_EQ(stack->items, (std::vector<int>{7, 1, 2}));
    // Data adds the key "b" and leaves "a", which the component starts out with, in place.
    EXPECT_EQ(stack->counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    // The list the first reading saw: `late` was not listed yet when the data was read.
    auto* s = pile->GetComponent<Switchy>();
    EXPECT_TRUE(s->extra);
    EXPECT_EQ(s->more, 5);
    EXPECT_EQ(s->late, 0);
  }
  // Freeing the first copy exposes a reference shared between copies: the second one's target
  // would no longer be its own head.
  Object::DestroyImmediate(walkers[0]);
  EXPECT_EQ(walkers[1]->GetComponent<Mover>()->target.get(), walkers[1]->transform()->Find("Body/Head"));
}

// The override's [3] is added to the template's [1, 2], giving {1, 2, 3}. The second load repeats
// the check because its data may come from the kept parse: a list changed during the first load
// would show up as an extra 3.
TEST_F(TemplateTest, ACopyOverridingATemplatesComponentAddsToWhatTheTemplateSet) {
  // A scene's override reads into the template's component as it stands, at every load.
  Write("prefabs/Walker.json", kWalker);
  Write("scenes/Arena.json", R"({ "objects": [
    { "name": "Goal" },
    { "prefab": "Walker", "name": "Boss", "components": [ { "type": "Mover", "steps": [3], "target": "Goal" } ] },
    { "name": "Pile", "components": [ { "type": "Stack", "items": [4] } ] } ] })");
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    SceneManager::LoadScene("Arena");
    engine.Frame(0.02f);
    GameObject* boss = GameObject::Find("Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponent<Mover>()->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(boss->GetComponent<Mover>()->target.get(), GameObject::Find("Goal")->transform());
    EXPECT_EQ(GameObject::Find("Pile")->GetComponent<Stack>()->items, (std::vector<int>{7, 4}));
  }
}

// Overrides are matched by type and order. For a root with Markers 1 and 2, a single entry 10
// gives {10, 2}, two entries replace both, and a third finds no partner and is added. The last row
// does the same on the child.
TEST_F(TemplateTest, EachOverrideTakesTheNextTemplateComponentOfItsTypeAndTheRestAreAdded) {
  // Every placement of a scene notes its template's components in the one load: a scene of many
  // placements holds hundreds, and each placement's overrides take its own copy's, in order.
  Write("prefabs/Twin.json", R"({"components": [{"type": "Marker", "id": 1}, {"type": "Marker", "id": 2}],
    "children": [{"name": "Body", "components": [{"type": "Marker", "id": 3}]}]})");
  struct Case {
    const char* data;  // the placement's own part
    std::vector<int> root, body;
  };
  const Case cases[] = {
      {R"("components": [{"type": "Marker", "id": 10}])", {10, 2}, {3}},
      {R"("components": [{"type": "Marker", "id": 10}, {"type": "Marker", "id": 11}])", {10, 11}, {3}},
      {R"("components": [{"type": "Marker", "id": 10}, {"type": "Marker", "id": 11}, {"type": "Marker", "id": 12}])",
       {10, 11, 12},
       {3}},
      {R"("children": [{"name": "Body", "extend": true, "components": [{"type": "Marker", "id": 20},
                                                                       {"type": "Marker", "id": 21}]}])",
       {1, 2},
       {20, 21}},
  };
  std::string objects;
  constexpr int kCopies = 60;
  for (int i = 0; i < kCopies; ++i) {
    if (i) objects += ",";
    // Joins the fixed start, the copy's number and the row's own part into one object. Copy 5 is
    // named "Twin5" and uses row 5 % 4 = 1, so its root must hold {10, 11}. Sixty copies use each
    // row 15 times.
    objects += R"({"prefab": "Twin", "name": "Twin)" + std::to_string(i) + R"(", )" + cases[i % 4].data + "}";
  }
  Write("scenes/Twins.json", "{\"objects\": [" + objects + "]}");
  SceneManager::LoadScene("Twins");
  engine.Frame(0.02f);
  // Collects the ids in the order GetComponents returns them, so a swapped pair fails as well as a
  // wrong value.
  auto ids = [](GameObject* go) {
    std::vector<int> out;
    for (Marker* m : go->GetComponents<Marker>()) out.push_back(m->id);
    return out;
  };
  for (int i = 0; i < kCopies; ++i) {
    SCOPED_TRACE(i);
    GameObject* twin = GameObject::Find("Twin" + std::to_string(i));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(ids(twin), cases[i % 4].root);
    EXPECT_EQ(ids(twin->transform()->Find("Body")->gameObject()), cases[i % 4].body);
  }
}

// Makes two copies of one faulty template. What was read for the first may be used again, but its
// messages must be logged again and its layer name looked up again.
TEST_F(TemplateTest, EveryCopyLogsWhatItsDataGetsWrongAndFollowsTheNamesAsTheyStand) {
  LayerNames::Reset();
  LayerNames::Set(8, "body");
  Write("prefabs/Odd.json", R"({"layer": "body", "components": [
    {"type": "Marker", "id": "seven"}, {"type": "Badge", "home": "body", "look": "Plaid"},
    {"type": "Mover", "target": "Nowhere", "waypoints": [".", 5]}, {"type": "Nope"}]})");
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // A layer's name is looked up for each copy: the second finds it where it stands by then.
    const int bodyLayer = i == 0 ? 8 : 12;
    // Starts empty in each round, so the second copy has to log all five messages itself.
    LogCapture log;
    GameObject* go = Prefabs::Instantiate("Odd");
    ASSERT_NE(go, nullptr);
    for (const char* line : {"id: expected an integer", "no value is named \"Plaid\"", "nothing of the right kind",
                             "waypoints[1]: expected an object path", "unknown component type 'Nope'"})
      EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.text();
    EXPECT_EQ(go->layer(), bodyLayer);
    EXPECT_EQ(go->GetComponent<Badge>()->home, bodyLayer);
    auto* m = go->GetComponent<Mover>();
    // The 5 is no path, but it still takes its place in the list as an empty reference, so later
    // entries would keep their index.
    ASSERT_EQ(m->waypoints.size(), 2u);
    EXPECT_EQ(m->waypoints[0].get(), go);
    EXPECT_EQ(m->waypoints[1].get(), nullptr);
    // The name moves from layer 8 to layer 12 between the copies; a number remembered from the
    // first would give 8 again.
    LayerNames::Set(8, "");
    LayerNames::Set(12, "body");
  }
  LayerNames::Reset();
}

// The registered name, and not the type first met, decides what is built. Stack lists no `id`, so
// the entry makes a Stack from data that was written for a Marker.
TEST_F(TemplateTest, ANameGivenToAnotherTypeIsReadAsThatType) {
  Write("prefabs/Tagged.json", R"({"components": [{"type": "Marker", "id": 4}]})");
  ASSERT_NE(Prefabs::Instantiate("Tagged")->GetComponent<Marker>(), nullptr);
  ComponentRegistry::Register<Marker>("Marker");  // the same type again: nothing changes
  EXPECT_EQ(Prefabs::Instantiate("Tagged")->GetComponent<Marker>()->id, 4);
  ComponentRegistry::Register<Stack>("Marker");
  GameObject* go = Prefabs::Instantiate("Tagged");
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  EXPECT_NE(go->GetComponent<Stack>(), nullptr);
  // Puts the usual type back, and the next copy must again be a Marker with the id from the data.
  ComponentRegistry::Register<Marker>("Marker");
  EXPECT_EQ(Prefabs::Instantiate("Tagged")->GetComponent<Marker>()->id, 4);
}

// Checks that kept readings survive a name that changes type and returns before the next copy is
// made. The counter is static and keeps growing, so the test compares it with values taken on the
// way.
TEST_F(TemplateTest, ANameGivenToAnotherTypeAndBackKeepsWhatWasRead) {
  ComponentRegistry::Register<Counted>("Counted");
  Write("prefabs/Counter.json", R"({"components": [{"type": "Counted", "id": 5}]})");
  Write("scenes/Counters.json", R"({"objects": [{"name": "C", "components": [{"type": "Counted", "id": 6}]}]})");
  const int before = Counted::readings;
  ASSERT_NE(Prefabs::Instantiate("Counter"), nullptr);
  EXPECT_EQ(Counted::readings, before + 1);
  SceneManager::LoadScene("Counters");
  // A frame of zero length still carries out the pending scene load.
  engine.Frame(0.0f);
  // The baseline: the template and the scene have both been read by now.
  const int read = Counted::readings;
  // What every engine's registration does with a stand-in that a later folder replaces, and a name
  // new to the registry.
  ComponentRegistry::Register<Marker>("Counted");
  ComponentRegistry::Register<Counted>("Counted");
  ComponentRegistry::Register<Badge>("CountedBadge");
  GameObject* go = Prefabs::Instantiate("Counter");
  ASSERT_NE(go->GetComponent<Counted>(), nullptr);
  EXPECT_EQ(go->GetComponent<Counted>()->id, 5);
  SceneManager::LoadScene("Counters");
  engine.Frame(0.0f);
  GameObject* c = GameObject::Find("C");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->GetComponent<Counted>(), nullptr);
  EXPECT_EQ(c->GetComponent<Counted>()->id, 6);
  EXPECT_EQ(Counted::readings, read);  // both made from the first readings
  // The name left to another type: made as that type.
  ComponentRegistry::Register<Marker>("Counted");
  go = Prefabs::Instantiate("Counter");
  EXPECT_EQ(go->GetComponent<Counted>(), nullptr);
  ASSERT_NE(go->GetComponent<Marker>(), nullptr);
  // Marker also has a field called `id`, so the same data gives it the 5.
  EXPECT_EQ(go->GetComponent<Marker>()->id, 5);
  ComponentRegistry::Register<Counted>("Counted");
}

// AddComponent comes before the speed is set, yet Awake sees 42: waking is put off until the
// builder returns.
TEST_F(TemplateTest, BuilderTemplatesAreWokenAfterTheBuilderRuns) {
  Prefabs::RegisterBuilder("Coded", [](GameObject& root) {
    auto* m = root.AddComponent<Mover>();
    m->speed = 42;
  });
  GameObject* go = Prefabs::Instantiate("Coded", {1, 1});
  ASSERT_NE(go, nullptr);
  EXPECT_FLOAT_EQ(go->GetComponent<Mover>()->speedAtAwake, 42);
  // Builders are registered for the whole process, so the name is freed again for other tests.
  Prefabs::UnregisterBuilder("Coded");
}

// A plain struct and no component: the same Fields method serves both for writing JSON and for
// reading it back.
struct Pose {
  Vector2 at{1.5f, -2};
  Color colour{0.25f, 0.5f, 0.75f, 1};
  template <class V>
  void Fields(V& v) {
    v("at", at);
    v("colour", colour);
  }
};

TEST(MathJsonTest, VectorsAndColoursRoundTripInSavedForm) {
  Pose p;
  auto j = ToJson(p);
  // The text is compared exactly, so the keys must come in the order of Fields. The numbers are
  // exact in binary, so no rounding shows up in the output.
  EXPECT_EQ(j.dump(), R"({"at":{"x":1.5,"y":-2.0},"colour":{"r":0.25,"g":0.5,"b":0.75,"a":1.0}})");
  // Starts from zeros, unlike the defaults of Pose, so that equality below can come only from the
  // data.
  Pose q{{0, 0}, {0, 0, 0, 0}};
  PopulateFromJson(q, j);
  EXPECT_EQ(q.at, p.at);
  EXPECT_EQ(q.colour, p.colour);
  std::string error;
  // Five digits after the # make no valid colour. The call returns false and names the field in
  // the error text.
  EXPECT_FALSE(TryPopulateFromJson(q, nlohmann::ordered_json::parse(R"({"colour":"#12345"})"), &error));
  EXPECT_NE(error.find("colour"), std::string::npos);
}

}  // namespace
