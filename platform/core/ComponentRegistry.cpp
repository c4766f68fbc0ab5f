#include "platform/core/ComponentRegistry.h"

#include <unordered_map>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/LayerNames.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {

struct Registry {
  std::vector<ComponentRegistry::TypeInfo> types;
  std::unordered_map<std::string, size_t> byName;
  std::unordered_map<std::type_index, size_t> byType;
};
Registry& Types() {
  static Registry r;
  return r;
}

struct TemplateStore {
  std::unordered_map<std::string, Prefabs::Builder> builders;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::ordered_json>> parsed;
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
  auto j = ParseJson(text, &why);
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

void ApplyPose(const nlohmann::ordered_json& j, GameObject* go, LoadContext& ctx, const std::string& where) {
  Transform* t = go->transform();
  try {
    if (auto it = j.find("position"); it != j.end()) {
      Vector2 p = t->localPosition();
      JsonField<Vector2>::Read(*it, p, where + ".position");
      t->setLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
      float r = t->localRotation();
      JsonField<float>::Read(*it, r, where + ".rotation");
      t->setLocalRotation(r);
    }
    if (auto it = j.find("scale"); it != j.end()) {
      Vector2 s = t->localScale();
      JsonField<Vector2>::Read(*it, s, where + ".scale");
      t->setLocalScale(s);
    }
    if (auto it = j.find("z"); it != j.end()) {
      float z = t->localZ();
      JsonField<float>::Read(*it, z, where + ".z");
      t->setLocalZ(z);
    }
    if (auto it = j.find("tag"); it != j.end()) {
      std::string tag;
      JsonField<std::string>::Read(*it, tag, where + ".tag");
      go->setTag(tag);
    }
    if (auto it = j.find("layer"); it != j.end()) {
      LayerIndex layer;
      JsonField<LayerIndex>::Read(*it, layer, where + ".layer");
      go->setLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
      bool active = true;
      JsonField<bool>::Read(*it, active, where + ".active");
      go->SetActive(active);
    }
  } catch (const RecordError& e) {
    ctx.Error(e.what());
  }
}

void AddComponents(const nlohmann::ordered_json& j, GameObject* go, LoadContext& ctx, const std::string& where) {
  auto it = j.find("components");
  if (it == j.end()) return;
  if (!it->is_array()) {
    ctx.Error(where + ".components: expected a list");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& cj = (*it)[i];
    std::string at = where + ".components[" + std::to_string(i) + "]";
    const auto typeField = cj.is_object() ? cj.find("type") : cj.end();
    if (typeField == cj.end() || !typeField->is_string()) {
      ctx.Error(at + ": a component needs a \"type\"");
      continue;
    }
    const std::string& type = typeField->get_ref<const std::string&>();
    const ComponentRegistry::TypeInfo* info = ComponentRegistry::Find(type);
    if (!info) {
      ctx.Error(at + ": unknown component type '" + type + "'");
      continue;
    }
    // A template's component of the same type is overridden rather than added twice.
    Component* target = nullptr;
    for (const auto& c : go->components()) {
      if (ctx.IsFromTemplate(c.get()) && ComponentRegistry::FindFor(*c) == info) {
        target = c.get();
        ctx.ClaimOverride(target);
        break;
      }
    }
    if (!target && info->attachTransform) target = info->attachTransform(*go);
    if (!target) {
      auto made = info->create();
      target = made.get();
      go->AddComponentInstance(std::move(made));
    }
    if (auto en = cj.find("enabled"); en != cj.end() && en->is_boolean()) target->setEnabled(en->get<bool>());
    info->read(*target, cj, ctx, at + "(" + type + ")");
  }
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
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (GameObject* root : sceneRoots_) {
    if (root->name() != head) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

void LoadContext::ResolveAll() {
  auto fixups = std::move(fixups_);
  fixups_.clear();
  for (auto& f : fixups) f();
}

void LoadContext::Error(const std::string& message) const { Log::Error(source_ + ": " + message); }

bool LoadContext::IsFromTemplate(const Component* c) const { return templateComponents_.count(c) != 0; }

void LoadContext::ClaimOverride(const Component* c) { templateComponents_.erase(c); }

void LoadContext::NoteTemplateComponents(GameObject* root) {
  for (auto* c : root->GetComponentsInChildren<Component>(true)) templateComponents_.insert(c);
}

// ----------------------------------------------------------------------------------------------

void ComponentRegistry::Add(TypeInfo info, std::type_index type) {
  Registry& r = Types();
  if (auto it = r.byName.find(info.name); it != r.byName.end()) {
    r.types[it->second] = std::move(info);
    r.byType[type] = it->second;
    return;
  }
  size_t index = r.types.size();
  r.byName[info.name] = index;
  r.byType[type] = index;
  r.types.push_back(std::move(info));
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(const std::string& name) {
  Registry& r = Types();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &r.types[it->second];
}

const ComponentRegistry::TypeInfo* ComponentRegistry::FindFor(const Component& c) {
  Registry& r = Types();
  auto it = r.byType.find(typeid(c));
  return it == r.byType.end() ? nullptr : &r.types[it->second];
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& t : Types().types) out.push_back(t.name);
  return out;
}

// ----------------------------------------------------------------------------------------------

void Prefabs::RegisterBuilder(const std::string& name, Builder builder) { Store().builders[name] = std::move(builder); }
void Prefabs::UnregisterBuilder(const std::string& name) { Store().builders.erase(name); }
void Prefabs::ClearCache() { Store().parsed.clear(); }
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

// Builds a template's tree unwoken, its own references resolved.
static GameObject* BuildTemplate(const std::string& name, Transform* parent) {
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
  auto data = TemplateData(name);
  if (!data) {
    Log::Error("No template named '" + name + "'");
    return nullptr;
  }
  LoadContext ctx("prefabs/" + name + ".json");
  GameObject* root = TemplateLoader::BuildObject(*data, parent, ctx, name);
  if (root) {
    ctx.SetTemplateRoot(root);
    ctx.ResolveAll();
  }
  return root;
}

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

// The "children" of an object's data: new objects, or additions to a child it has from its template.
static void BuildChildren(const nlohmann::ordered_json& j, GameObject* go, LoadContext& ctx, const std::string& where) {
  auto it = j.find("children");
  if (it == j.end()) return;
  if (!it->is_array()) {
    ctx.Error(where + ".children: expected a list");
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& cj = (*it)[i];
    std::string childName = cj.is_object() && cj.contains("name") && cj["name"].is_string()
                                ? cj["name"].get<std::string>()
                                : std::to_string(i);
    const std::string at = where + "/" + childName;
    // {"name": "Head", "extend": true, ...}: adds components and children to the object's existing
    // child of that name (a path: "Head/Face") instead of making a new one, and moves it (position,
    // rotation, scale, z, tag, layer, active) where it says so; a template's way to dress the parts of
    // the template it starts from, and a scene's to place a template's point (a teleporter's exit).
    if (auto ex = cj.find("extend"); cj.is_object() && ex != cj.end() && ex->is_boolean() && ex->get<bool>()) {
      Transform* existing = go->transform()->Find(childName);
      if (!existing) {
        ctx.Error(at + ": there is no child of that name to extend");
        continue;
      }
      ApplyPose(cj, existing->gameObject(), ctx, at);
      AddComponents(cj, existing->gameObject(), ctx, at);
      BuildChildren(cj, existing->gameObject(), ctx, at);
      continue;
    }
    TemplateLoader::BuildObject(cj, go->transform(), ctx, at);
  }
}

GameObject* TemplateLoader::BuildObject(const nlohmann::ordered_json& j, Transform* parent, LoadContext& ctx,
                                        const std::string& where) {
  if (!j.is_object()) {
    ctx.Error(where + ": expected an object");
    return nullptr;
  }
  std::string name = "GameObject";
  if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();

  GameObject* go = nullptr;
  if (auto it = j.find("prefab"); it != j.end()) {
    if (!it->is_string()) {
      ctx.Error(where + ".prefab: expected a template name");
      return nullptr;
    }
    go = BuildTemplate(it->get<std::string>(), parent);
    if (!go) {
      ctx.Error(where + ": template '" + it->get<std::string>() + "' could not be made");
      return nullptr;
    }
    if (j.contains("name")) go->setName(name);
    ctx.NoteTemplateComponents(go);
  } else {
    go = Engine::Get().CreateObject(name, parent, true);
  }
  ApplyPose(j, go, ctx, where);
  AddComponents(j, go, ctx, where);
  BuildChildren(j, go, ctx, where);
  return go;
}

bool TemplateLoader::LoadSceneFile(const std::string& path, Scene& scene) {
  auto data = ParseScene(path);
  if (!data) return false;
  auto objects = data->find("objects");
  if (objects == data->end() || !objects->is_array()) {
    Log::Error(path + ": a scene needs an \"objects\" list");
    return false;
  }
  LoadContext ctx(path);
  for (size_t i = 0; i < objects->size(); ++i) {
    const auto& oj = (*objects)[i];
    std::string name = oj.is_object() && oj.contains("name") && oj["name"].is_string() ? oj["name"].get<std::string>()
                                                                                       : std::to_string(i);
    if (GameObject* root = BuildObject(oj, nullptr, ctx, scene.name() + ":" + name)) ctx.AddSceneRoot(root);
  }
  ctx.ResolveAll();
  return true;
}

}  // namespace engine
