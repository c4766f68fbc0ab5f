#include "platform/core/ComponentRegistry.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFastParse.h"
#include "platform/core/JsonText.h"
#include "platform/core/LayerNames.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {

struct Registry {
  uint64_t version = 0;
  std::vector<ComponentRegistry::TypeInfo> types;
  std::vector<std::type_index> slotTypes;  // the type each entry of `types` stands for
  std::unordered_map<std::string, size_t> byName;
  std::unordered_map<std::type_index, size_t> byType;
  // byType's answers by the type's own record, as a type's name is hashed for each look-up in
  // byType (the template loader asks for every component a copy's data may override); emptied
  // whenever a type is registered.
  std::unordered_map<const std::type_info*, size_t> byTypeSeen;
};
constexpr size_t kNoType = static_cast<size_t>(-1);
Registry& Types() {
  static Registry r;
  return r;
}

struct DataPlan;

struct TemplateStore {
  std::unordered_map<std::string, Prefabs::Builder> builders;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::ordered_json>> parsed;
  std::unordered_map<std::string, std::shared_ptr<const DataPlan>> plans;
  std::string folder;
};
TemplateStore& Store() {
  static TemplateStore s;
  return s;
}

std::string TemplateFolder() { return Store().folder.empty() ? Assets::Path("prefabs") : Store().folder; }

bool PlainName(const std::string& name) {
  return !name.empty() && name.size() <= 128 && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

// Parses a data file; logs and returns nothing when it is missing or broken.
std::shared_ptr<const nlohmann::ordered_json> ParseText(const std::string& path, const std::string& text);
std::shared_ptr<const nlohmann::ordered_json> ParseFile(const std::string& path) {
  auto text = ReadWholeFile(path);
  if (!text) {
    Log::Error("Cannot read " + path);
    return nullptr;
  }
  return ParseText(path, *text);
}

// A scene is read again at each load (a round reloads its arena), but parsed again only when its
// text differs from the last one parsed for that path.
std::shared_ptr<const nlohmann::ordered_json> ParseScene(const std::string& path) {
  struct Parsed {
    std::string text;
    std::shared_ptr<const nlohmann::ordered_json> data;
  };
  static std::unordered_map<std::string, Parsed> scenes;
  auto text = ReadWholeFile(path);
  if (!text) {
    Log::Error("Cannot read " + path);
    return nullptr;
  }
  if (auto it = scenes.find(path); it != scenes.end() && it->second.text == *text) return it->second.data;
  auto data = ParseText(path, *text);
  if (data)
    scenes[path] = {std::move(*text), data};
  else
    scenes.erase(path);
  return data;
}

std::shared_ptr<const nlohmann::ordered_json> ParseText(const std::string& path, const std::string& text) {
  std::string why;
  auto j = ParseJsonFast(text, &why);
  if (j.is_discarded()) {
    Log::Error("Broken JSON in " + path + ": " + why);
    return nullptr;
  }
  if (!j.is_object()) {
    Log::Error(path + ": expected a JSON object");
    return nullptr;
  }
  return std::make_shared<const nlohmann::ordered_json>(std::move(j));
}

std::shared_ptr<const nlohmann::ordered_json> TemplateData(const std::string& name) {
  auto& parsed = Store().parsed;
  if (auto it = parsed.find(name); it != parsed.end()) return it->second;
  auto data = ParseFile(TemplateFolder() + "/" + name + ".json");
  if (data) parsed[name] = data;
  return data;
}

// ----------------------------------------------------------------------------------------------
// The built form of an object's data: its keys looked up, its component types found and the paths
// its error lines name made once, so that each object made from the data only follows the steps.
// What a component's fields take from the data is kept from the first component made from it
// (detail::KeptFields) and copied into the next ones.

using Json = nlohmann::ordered_json;

struct PoseMember {
  enum class Kind { Position, Rotation, Scale, Z, Tag, Layer, Active };
  Kind kind = Kind::Position;
  const Json* data = nullptr;  // read at each object unless `parsed`
  std::string path;
  bool parsed = false;  // the data replaces the value whole and reads without error: taken once
  Vector2 vector;
  float number = 0.0f;
  std::string text;
  int layer = 0;
  bool flag = true;
};

struct ComponentStep {
  std::string error;                          // an entry that makes nothing: the line it logs
  std::string type;                           // the type name the entry gives ("": none)
  std::type_index registered = typeid(void);  // the type the name stood for when planned
  // The name's registry entry (null: no type had the name); taken again when the registry changed.
  mutable const ComponentRegistry::TypeInfo* info = nullptr;
  const Json* data = nullptr;
  std::string at;    // the entry's place, with its type, for error lines
  int enabled = -1;  // -1: the data does not say
  mutable std::unique_ptr<detail::KeptFields> kept;
};

struct ObjectPlan;

struct ChildStep {
  bool extend = false;
  std::string name;  // extend: the path of the child it adds to
  std::string at;
  std::unique_ptr<ObjectPlan> plan;
};

struct ObjectPlan {
  std::string where;
  std::string error;  // the data makes no object: the line it logs
  bool hasName = false;
  std::string name = "GameObject";
  bool hasPrefab = false;
  std::string prefab;
  std::vector<PoseMember> pose;
  std::string poseError;  // a pose member refused when the plan was made
  std::string componentsError;
  std::vector<ComponentStep> components;
  std::string childrenError;
  std::vector<ChildStep> children;
};

/// A whole data file made into a plan: the parsed data its steps point into, and the registry's
/// version it was last known to hold under (another type under a name makes it again).
struct DataPlan {
  std::shared_ptr<const Json> data;
  mutable uint64_t registryVersion = 0;
  std::vector<ObjectPlan> objects;
  std::string source;         // what the error lines of a build name
  mutable size_t fixups = 0;  // the most fix-ups a build of it queued
};

// The registry entry a name stands for now and its type; null when no type has the name.
const ComponentRegistry::TypeInfo* Registered(const std::string& name, std::type_index& type) {
  Registry& r = Types();
  auto it = r.byName.find(name);
  if (it == r.byName.end()) return nullptr;
  type = r.slotTypes[it->second];
  return &r.types[it->second];
}

// Whether every type name of the plan's steps stands for the type it stood for when planned, and
// no name unknown then is known now.
bool NamesStandAsPlanned(const ObjectPlan& plan) {
  for (const ComponentStep& step : plan.components) {
    if (step.type.empty()) continue;
    std::type_index now = typeid(void);
    const ComponentRegistry::TypeInfo* info = Registered(step.type, now);
    if (!info != !step.info || (info && now != step.registered)) return false;
  }
  for (const ChildStep& child : plan.children)
    if (!NamesStandAsPlanned(*child.plan)) return false;
  return true;
}

void TakeCurrentEntries(const ObjectPlan& plan) {
  for (const ComponentStep& step : plan.components) {
    std::type_index now = typeid(void);
    if (step.info) step.info = Registered(step.type, now);
  }
  for (const ChildStep& child : plan.children) TakeCurrentEntries(*child.plan);
}

// Whether a plan still holds after the registry changed. A name given to another type and back (the
// game's registration gives "BotCustomizer" to a stand-in that a later folder replaces, at every
// engine built) leaves it whole, its steps taking their types' current entries; a name that stands
// for another type makes it again.
bool StillHolds(const DataPlan& plan) {
  const uint64_t version = ComponentRegistry::version();
  if (plan.registryVersion == version) return true;
  for (const ObjectPlan& object : plan.objects)
    if (!NamesStandAsPlanned(object)) return false;
  for (const ObjectPlan& object : plan.objects) TakeCurrentEntries(object);
  plan.registryVersion = version;
  return true;
}

template <class T>
bool TryRead(const Json& j, T& value, const std::string& path) {
  try {
    JsonField<T>::Read(j, value, path);
    return true;
  } catch (const RecordError&) {
    return false;
  }
}

void PlanPose(const Json& j, ObjectPlan& plan, const std::string& where) {
  using Kind = PoseMember::Kind;
  static const std::pair<const char*, Kind> members[] = {
      {"position", Kind::Position}, {"rotation", Kind::Rotation}, {"scale", Kind::Scale},  {"z", Kind::Z},
      {"tag", Kind::Tag},           {"layer", Kind::Layer},       {"active", Kind::Active}};
  for (const auto& [key, kind] : members) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    PoseMember m;
    m.kind = kind;
    m.data = &*it;
    m.path = where + "." + key;
    switch (kind) {
      case Kind::Position:
      case Kind::Scale:  // an object {"x": ..} keeps the other coordinate: read at each object
        m.parsed = it->is_array() && TryRead(*it, m.vector, m.path);
        break;
      case Kind::Rotation:
      case Kind::Z:
        m.parsed = TryRead(*it, m.number, m.path);
        break;
      case Kind::Tag:
        m.parsed = TryRead(*it, m.text, m.path);
        break;
      case Kind::Layer:  // a layer's name is looked up at each object (the names may change)
        m.parsed = it->is_number_integer() && TryRead(*it, m.layer, m.path);
        break;
      case Kind::Active:
        m.parsed = TryRead(*it, m.flag, m.path);
        break;
    }
    plan.pose.push_back(std::move(m));
  }
}

void PlanComponents(const Json& j, ObjectPlan& plan, const std::string& where) {
  auto it = j.find("components");
  if (it == j.end()) return;
  if (!it->is_array()) {
    plan.componentsError = where + ".components: expected a list";
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& cj = (*it)[i];
    ComponentStep step;
    std::string at = where + ".components[" + std::to_string(i) + "]";
    const auto typeField = cj.is_object() ? cj.find("type") : cj.end();
    if (typeField == cj.end() || !typeField->is_string()) {
      step.error = at + ": a component needs a \"type\"";
      plan.components.push_back(std::move(step));
      continue;
    }
    const std::string& type = typeField->get_ref<const std::string&>();
    step.type = type;
    step.info = Registered(type, step.registered);
    if (!step.info) {
      step.error = at + ": unknown component type '" + type + "'";
      plan.components.push_back(std::move(step));
      continue;
    }
    step.data = &cj;
    step.at = at + "(" + type + ")";
    if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean()) step.enabled = en->get<bool>() ? 1 : 0;
    plan.components.push_back(std::move(step));
  }
}

void PlanObject(const Json& j, ObjectPlan& plan, const std::string& where);

// The "children" of an object's data: new objects, or additions to a child it has from its template.
void PlanChildren(const Json& j, ObjectPlan& plan, const std::string& where) {
  auto it = j.find("children");
  if (it == j.end()) return;
  if (!it->is_array()) {
    plan.childrenError = where + ".children: expected a list";
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& cj = (*it)[i];
    ChildStep child;
    child.name = cj.is_object() && cj.contains("name") && cj["name"].is_string() ? cj["name"].get<std::string>()
                                                                                 : std::to_string(i);
    child.at = where + "/" + child.name;
    child.plan = std::make_unique<ObjectPlan>();
    // {"name": "Head", "extend": true, ...}: adds components and children to the object's existing
    // child of that name (a path: "Head/Face") instead of making a new one, and moves it (position,
    // rotation, scale, z, tag, layer, active) where it says so; a template's way to dress the parts of
    // the template it starts from, and a scene's to place a template's point (a teleporter's exit).
    if (auto ex = cj.find("extend"); cj.is_object() && ex != cj.end() && ex->is_boolean() && ex->get<bool>()) {
      child.extend = true;
      child.plan->where = child.at;
      PlanPose(cj, *child.plan, child.at);
      PlanComponents(cj, *child.plan, child.at);
      PlanChildren(cj, *child.plan, child.at);
    } else {
      PlanObject(cj, *child.plan, child.at);
    }
    plan.children.push_back(std::move(child));
  }
}

void PlanObject(const Json& j, ObjectPlan& plan, const std::string& where) {
  plan.where = where;
  if (!j.is_object()) {
    plan.error = where + ": expected an object";
    return;
  }
  if (auto it = j.find("name"); it != j.end()) {
    plan.hasName = true;
    if (it->is_string()) plan.name = it->get<std::string>();
  }
  if (auto it = j.find("prefab"); it != j.end()) {
    if (!it->is_string()) {
      plan.error = where + ".prefab: expected a template name";
      return;
    }
    plan.hasPrefab = true;
    plan.prefab = it->get<std::string>();
  }
  PlanPose(j, plan, where);
  PlanComponents(j, plan, where);
  PlanChildren(j, plan, where);
}

// A pose member's value: the one taken once from the data, or `start` read over by the data.
template <class V>
V PoseValue(const PoseMember& m, const V& taken, V start) {
  if (m.parsed) return taken;
  JsonField<V>::Read(*m.data, start, m.path);
  return start;
}

void ApplyPose(const ObjectPlan& plan, GameObject* go, LoadContext& ctx) {
  using Kind = PoseMember::Kind;
  Transform* t = go->transform();
  try {
    for (const PoseMember& m : plan.pose) {
      switch (m.kind) {
        case Kind::Position:
          t->setLocalPosition(PoseValue(m, m.vector, t->localPosition()));
          break;
        case Kind::Rotation:
          t->setLocalRotation(PoseValue(m, m.number, t->localRotation()));
          break;
        case Kind::Scale:
          t->setLocalScale(PoseValue(m, m.vector, t->localScale()));
          break;
        case Kind::Z:
          t->setLocalZ(PoseValue(m, m.number, t->localZ()));
          break;
        case Kind::Tag:
          go->setTag(PoseValue(m, m.text, std::string()));
          break;
        case Kind::Layer:
          go->setLayer(PoseValue(m, LayerIndex(m.layer), LayerIndex(m.layer)));
          break;
        case Kind::Active:
          go->SetActive(PoseValue(m, m.flag, m.flag));
          break;
      }
    }
  } catch (const RecordError& e) {
    ctx.Error(e.what());
  }
}

// Sets a component made for this step from its data: the first one made reads the data and keeps
// what it found, the next ones take what was kept.
void ReadFields(const ComponentStep& step, Component& target, bool fresh, LoadContext& ctx) {
  const ComponentRegistry::TypeInfo& info = *step.info;
  if (!fresh || !info.readKeeping) {
    info.read(target, *step.data, ctx, step.at);
    return;
  }
  if (!step.kept) {
    step.kept = std::make_unique<detail::KeptFields>();
    info.readKeeping(target, *step.data, ctx, step.at, *step.kept);
    return;
  }
  if (!step.kept->usable) {
    info.read(target, *step.data, ctx, step.at);
    return;
  }
  if (!info.writeKept(target, *step.kept, ctx)) {
    // The type's list of fields changed since the first one (it depends on something outside it):
    // read the data over what was set.
    Log::Warning(ctx.source() + ": " + step.at + ": the fields listed differ from the first of its kind; read again");
    step.kept->usable = false;
    info.read(target, *step.data, ctx, step.at);
  }
}

void AddComponents(const ObjectPlan& plan, GameObject* go, LoadContext& ctx) {
  if (!plan.componentsError.empty()) {
    ctx.Error(plan.componentsError);
    return;
  }
  for (const ComponentStep& step : plan.components) {
    if (!step.info) {
      ctx.Error(step.error);
      continue;
    }
    const ComponentRegistry::TypeInfo* info = step.info;
    // A template's component of the same type is overridden rather than added twice.
    Component* target = nullptr;
    if (ctx.HasTemplateComponents()) {
      for (const auto& c : go->components()) {
        if (ctx.IsFromTemplate(c.get()) && ComponentRegistry::FindFor(*c) == info) {
          target = c.get();
          ctx.ClaimOverride(target);
          break;
        }
      }
    }
    bool fresh = false;
    if (!target && info->attachTransform) {
      // A transform of this type swapped in for the object's plain one has its own fields as a made
      // one has them (it takes over only the pose), so it takes what the first of its data read, as
      // made components do; one the object already had is read over.
      Component* before = go->transform();
      target = info->attachTransform(*go);
      fresh = target != before;
    }
    if (!target) {
      auto made = info->create();
      target = made.get();
      go->AddComponentInstance(std::move(made));
      fresh = true;
    }
    if (step.enabled >= 0) target->setEnabled(step.enabled == 1);
    ReadFields(step, *target, fresh, ctx);
  }
}

GameObject* BuildTemplate(const std::string& name, Transform* parent);
GameObject* BuildPlanned(const ObjectPlan& plan, Transform* parent, LoadContext& ctx);

void BuildChildren(const ObjectPlan& plan, GameObject* go, LoadContext& ctx) {
  if (!plan.childrenError.empty()) {
    ctx.Error(plan.childrenError);
    return;
  }
  for (const ChildStep& child : plan.children) {
    if (child.extend) {
      Transform* existing = go->transform()->Find(child.name);
      if (!existing) {
        ctx.Error(child.at + ": there is no child of that name to extend");
        continue;
      }
      ApplyPose(*child.plan, existing->gameObject(), ctx);
      AddComponents(*child.plan, existing->gameObject(), ctx);
      BuildChildren(*child.plan, existing->gameObject(), ctx);
      continue;
    }
    BuildPlanned(*child.plan, go->transform(), ctx);
  }
}

GameObject* BuildPlanned(const ObjectPlan& plan, Transform* parent, LoadContext& ctx) {
  if (!plan.error.empty()) {
    ctx.Error(plan.error);
    return nullptr;
  }
  GameObject* go = nullptr;
  if (plan.hasPrefab) {
    go = BuildTemplate(plan.prefab, parent);
    if (!go) {
      ctx.Error(plan.where + ": template '" + plan.prefab + "' could not be made");
      return nullptr;
    }
    if (plan.hasName) go->setName(plan.name);
    ctx.NoteTemplateComponents(go);
  } else {
    go = Engine::Get().CreateObject(plan.name, parent, true);
  }
  ApplyPose(plan, go, ctx);
  AddComponents(plan, go, ctx);
  BuildChildren(plan, go, ctx);
  return go;
}

std::shared_ptr<const DataPlan> PlanTemplate(std::shared_ptr<const Json> data, const std::string& where) {
  auto plan = std::make_shared<DataPlan>();
  plan->source = "prefabs/" + where + ".json";
  plan->registryVersion = ComponentRegistry::version();
  plan->objects.resize(1);
  PlanObject(*data, plan->objects[0], where);
  plan->data = std::move(data);
  return plan;
}

// A template's plan, made again when the registry's types changed since.
std::shared_ptr<const DataPlan> TemplatePlan(const std::string& name) {
  auto& plans = Store().plans;
  if (auto it = plans.find(name); it != plans.end() && StillHolds(*it->second)) return it->second;
  auto data = TemplateData(name);
  if (!data) return nullptr;
  auto plan = PlanTemplate(std::move(data), name);
  plans[name] = plan;
  return plan;
}

}  // namespace

// ----------------------------------------------------------------------------------------------

GameObject* PrefabRef::Instantiate(Transform* parent) const {
  if (name.empty()) {
    Log::Error("Instantiate of an empty template reference");
    return nullptr;
  }
  return Prefabs::Instantiate(name, parent);
}

GameObject* PrefabRef::Instantiate(Vector2 position, float rotation, Transform* parent) const {
  if (name.empty()) {
    Log::Error("Instantiate of an empty template reference");
    return nullptr;
  }
  return Prefabs::Instantiate(name, position, rotation, parent);
}

GameObject* LoadContext::FindPath(const std::string& path) const {
  if (templateRoot_) {
    if (path.empty() || path == ".") return templateRoot_;
    Transform* t = templateRoot_->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  const size_t slash = path.find('/');
  const std::string_view head = std::string_view(path).substr(0, slash);
  for (GameObject* root : sceneRoots_) {
    if (root->name() != head) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform()->Find(std::string_view(path).substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

void LoadContext::ResolveAll() {
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& f : fixups) {
    if (f.run)
      f.run();
    else
      f.ref.resolve(*this, f.ref);
  }
}

void LoadContext::Error(const std::string& message) const { Log::Error(source() + ": " + message); }

bool LoadContext::IsFromTemplate(const Component* c) const { return templateComponents_.contains(c); }

void LoadContext::ClaimOverride(const Component* c) { templateComponents_.erase(c); }

namespace {
// A slot whose component was taken out: the look-ups go on past it, an insert may take it again.
const Component* Erased() { return reinterpret_cast<const Component*>(std::uintptr_t{1}); }

// The first slot to look at for a component (the table's size is a power of two).
size_t HomeSlot(const Component* c, size_t size) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(c));
  return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (size - 1);
}
}  // namespace

void LoadContext::ComponentSet::insert(const Component* c) {
  if ((taken_ + 1) * 4 > slots_.size() * 3) Grow();
  const size_t mask = slots_.size() - 1;
  size_t free = slots_.size();
  for (size_t i = HomeSlot(c, slots_.size());; i = (i + 1) & mask) {
    const Component* at = slots_[i];
    if (at == c) return;
    if (at == Erased()) {
      if (free == slots_.size()) free = i;
      continue;
    }
    if (!at) {
      if (free == slots_.size()) {
        free = i;
        ++taken_;
      }
      break;
    }
  }
  slots_[free] = c;
  ++live_;
}

bool LoadContext::ComponentSet::contains(const Component* c) const {
  if (live_ == 0) return false;
  const size_t mask = slots_.size() - 1;
  for (size_t i = HomeSlot(c, slots_.size());; i = (i + 1) & mask) {
    if (slots_[i] == c) return true;
    if (!slots_[i]) return false;
  }
}

void LoadContext::ComponentSet::erase(const Component* c) {
  if (live_ == 0) return;
  const size_t mask = slots_.size() - 1;
  for (size_t i = HomeSlot(c, slots_.size());; i = (i + 1) & mask) {
    if (slots_[i] == c) {
      slots_[i] = Erased();
      --live_;
      return;
    }
    if (!slots_[i]) return;
  }
}

void LoadContext::ComponentSet::Grow() {
  size_t size = slots_.empty() ? 64 : slots_.size();
  while ((live_ + 1) * 2 > size) size *= 2;  // at most half full once the taken-out slots are dropped
  std::vector<const Component*> old(size, nullptr);
  old.swap(slots_);
  live_ = 0;
  taken_ = 0;
  for (const Component* c : old)
    if (c && c != Erased()) insert(c);
}

void LoadContext::NoteTemplateComponents(GameObject* root) {
  // The components GetComponentsInChildren<Component>(true) lists (a fighter's hundreds), noted as
  // the walk meets them rather than gathered in a list of each object's subtree first.
  auto note = [this](auto& self, GameObject* go) -> void {
    go->ForEachComponent<Component>([this](Component* c) { templateComponents_.insert(c); });
    for (Transform* child : go->transform()->children()) self(self, child->gameObject());
  };
  note(note, root);
}

// ----------------------------------------------------------------------------------------------

void ComponentRegistry::Add(TypeInfo info, std::type_index type) {
  Registry& r = Types();
  r.byTypeSeen.clear();
  if (auto it = r.byName.find(info.name); it != r.byName.end()) {
    // The same type again keeps the plans made of data naming it; another type makes them anew.
    if (r.slotTypes[it->second] != type) ++r.version;
    r.types[it->second] = std::move(info);
    r.slotTypes[it->second] = type;
    r.byType[type] = it->second;
    return;
  }
  ++r.version;
  size_t index = r.types.size();
  r.byName[info.name] = index;
  r.byType[type] = index;
  r.types.push_back(std::move(info));
  r.slotTypes.push_back(type);
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) {
  Registry& r = Types();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &r.types[it->second];
}

const ComponentRegistry::TypeInfo* ComponentRegistry::FindFor(const Component& c) {
  Registry& r = Types();
  const std::type_info& own = typeid(c);
  auto seen = r.byTypeSeen.find(&own);
  if (seen == r.byTypeSeen.end()) {
    auto it = r.byType.find(own);
    seen = r.byTypeSeen.emplace(&own, it == r.byType.end() ? kNoType : it->second).first;
  }
  return seen->second == kNoType ? nullptr : &r.types[seen->second];
}

uint64_t ComponentRegistry::version() { return Types().version; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& t : Types().types) out.push_back(t.name);
  return out;
}

// ----------------------------------------------------------------------------------------------

void Prefabs::RegisterBuilder(const std::string& name, Builder builder) { Store().builders[name] = std::move(builder); }
void Prefabs::UnregisterBuilder(const std::string& name) { Store().builders.erase(name); }
void Prefabs::ClearCache() {
  Store().parsed.clear();
  Store().plans.clear();
}
void Prefabs::SetFolder(const std::string& folder) {
  Store().folder = folder;
  ClearCache();
}

bool Prefabs::Exists(const std::string& name) {
  if (Store().builders.count(name)) return true;
  if (!PlainName(name)) return false;
  // A template once read is built from what was read: no need to look at its file again.
  if (Store().parsed.count(name)) return true;
  return static_cast<bool>(ReadWholeFile(TemplateFolder() + "/" + name + ".json"));
}

namespace {

// Builds a template's tree unwoken, its own references resolved.
GameObject* BuildTemplate(const std::string& name, Transform* parent) {
  Engine& engine = Engine::Get();
  if (auto it = Store().builders.find(name); it != Store().builders.end()) {
    GameObject* root = engine.CreateObject(name, parent, true);
    try {
      it->second(*root);
    } catch (const std::exception& e) {
      Log::Error("Template '" + name + "' failed to build: " + e.what());
    }
    return root;
  }
  if (!PlainName(name)) {
    Log::Error("Template name '" + name + "' is not a plain name");
    return nullptr;
  }
  auto plan = TemplatePlan(name);
  if (!plan) {
    Log::Error("No template named '" + name + "'");
    return nullptr;
  }
  LoadContext ctx(&plan->source);
  ctx.Keep(plan);
  ctx.ReserveFixups(plan->fixups);
  GameObject* root = BuildPlanned(plan->objects[0], parent, ctx);
  if (root) {
    plan->fixups = std::max(plan->fixups, ctx.queuedFixups());
    ctx.SetTemplateRoot(root);
    ctx.ResolveAll();
  }
  return root;
}

}  // namespace

// Inside a scene build, the scene wakes everything at the end.
static GameObject* Wake(GameObject* root) {
  if (root && !Engine::Get().scenes().building()) Engine::Get().FinishLoading(root);
  return root;
}

GameObject* Prefabs::BuildUnwoken(const std::string& name) { return BuildTemplate(name, nullptr); }

GameObject* Prefabs::Instantiate(const std::string& name, Transform* parent) {
  return Wake(BuildTemplate(name, parent));
}

GameObject* Prefabs::Instantiate(const std::string& name, Vector2 position, float rotation, Transform* parent) {
  GameObject* root = BuildTemplate(name, parent);
  if (!root) return nullptr;
  root->transform()->setPosition(position);
  root->transform()->setRotation(rotation);
  return Wake(root);
}

// ----------------------------------------------------------------------------------------------

GameObject* TemplateLoader::BuildObject(const nlohmann::ordered_json& j, Transform* parent, LoadContext& ctx,
                                        const std::string& where) {
  auto plan = std::make_shared<ObjectPlan>();
  PlanObject(j, *plan, where);
  ctx.Keep(plan);
  return BuildPlanned(*plan, parent, ctx);
}

bool TemplateLoader::LoadSceneFile(const std::string& path, Scene& scene) {
  auto data = ParseScene(path);
  if (!data) return false;
  auto objects = data->find("objects");
  if (objects == data->end() || !objects->is_array()) {
    Log::Error(path + ": a scene needs an \"objects\" list");
    return false;
  }
  // A scene loaded again (a round's arena) follows the plan its first load made.
  struct ScenePlan {
    std::string sceneName;
    std::shared_ptr<const DataPlan> plan;
  };
  static std::unordered_map<std::string, ScenePlan> plans;
  ScenePlan& kept = plans[path];
  if (!kept.plan || kept.plan->data != data || kept.sceneName != scene.name() || !StillHolds(*kept.plan)) {
    auto plan = std::make_shared<DataPlan>();
    plan->registryVersion = ComponentRegistry::version();
    plan->objects.resize(objects->size());
    for (size_t i = 0; i < objects->size(); ++i) {
      const auto& oj = (*objects)[i];
      std::string name = oj.is_object() && oj.contains("name") && oj["name"].is_string() ? oj["name"].get<std::string>()
                                                                                         : std::to_string(i);
      PlanObject(oj, plan->objects[i], scene.name() + ":" + name);
    }
    plan->data = data;
    kept = {scene.name(), std::move(plan)};
  }
  std::shared_ptr<const DataPlan> plan = kept.plan;
  LoadContext ctx(&path);
  ctx.Keep(plan);
  ctx.ReserveFixups(plan->fixups);
  for (const ObjectPlan& object : plan->objects)
    if (GameObject* root = BuildPlanned(object, nullptr, ctx)) ctx.AddSceneRoot(root);
  plan->fixups = std::max(plan->fixups, ctx.queuedFixups());
  ctx.ResolveAll();
  return true;
}

}  // namespace engine
