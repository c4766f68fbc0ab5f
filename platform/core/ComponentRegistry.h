#pragma once
// Component types by name, so that templates and scenes can be described as data. A registered type
// reads its designer fields from data through its field list:
//
//   template <class V> void Fields(V& v) { v("speed", speed); v("target", target); }
//
// Besides the plain record fields (JsonField.h, MathJson.h) a component's list may hold:
//   Ref<T> / std::vector<Ref<T>>  another object of the same template or scene, by path (see below),
//                                 resolved to that object's component T (or the object itself for
//                                 Ref<GameObject>, its transform for Ref<Transform>) before Awake;
//   PrefabRef                     the name of a template, made at run time with Instantiate().
// Paths: in a template, from its root object ("" or "." is the root, "Torso/Arm" a descendant);
// in a scene, the first name is a root object ("Canvas/Panel").
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/JsonField.h"
#include "platform/core/MathJson.h"
#include "platform/core/Object.h"

namespace engine {

class Scene;

/// The name of an object template.
struct PrefabRef {
  std::string name;
  bool empty() const { return name.empty(); }
  /// Makes the template with its own pose (null, with a log line, when it does not exist).
  GameObject* Instantiate(Transform* parent = nullptr) const;
  /// Makes the template at a world position and rotation.
  GameObject* Instantiate(Vector2 position, float rotation = 0.0f, Transform* parent = nullptr) const;
};

template <>
struct JsonField<PrefabRef> {
  static void Write(nlohmann::ordered_json& j, const PrefabRef& p) { j = p.name; }
  static void Read(const nlohmann::ordered_json& j, PrefabRef& p, const std::string& path) {
    if (!j.is_string()) throw RecordError(path, "expected a template name");
    p.name = j.get<std::string>();
  }
};

/// Collects the references of one object tree while it is built, and resolves them afterwards.
class LoadContext {
 public:
  /// `source` names the data for error messages.
  explicit LoadContext(std::string source) : source_(std::move(source)) {}
  void SetTemplateRoot(GameObject* root) { templateRoot_ = root; }
  void AddSceneRoot(GameObject* root) { sceneRoots_.push_back(root); }
  const std::string& source() const { return source_; }

  /// The object at `path`, or null.
  GameObject* FindPath(const std::string& path) const;
  /// Queues a fix-up that runs once the whole tree exists.
  void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void ResolveAll();
  void Error(const std::string& message) const;

  // Components that came from a template, so that data naming their type overrides them.
  void NoteTemplateComponents(GameObject* root);
  bool IsFromTemplate(const Component* c) const;
  void ClaimOverride(const Component* c);

 private:
  std::unordered_set<const Component*> templateComponents_;
  std::string source_;
  GameObject* templateRoot_ = nullptr;
  std::vector<GameObject*> sceneRoots_;
  std::vector<std::function<void()>> fixups_;
};

namespace detail {

template <class T>
T* ResolveTarget(GameObject* go) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>)
    return go;
  else if constexpr (std::is_base_of_v<Transform, T>)
    return dynamic_cast<T*>(go->transform());
  else
    return go->GetComponent<T>();
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsRefList : std::false_type {};
template <class T, class A>
struct IsRefList<std::vector<Ref<T>, A>> : std::true_type {
  using Target = T;
};

/// Reads a component's field list from data.
class ComponentFieldReader {
 public:
  ComponentFieldReader(const nlohmann::ordered_json& j, LoadContext& ctx, std::string path)
      : j_(j), ctx_(ctx), path_(std::move(path)) {}

  template <class F>
  void operator()(std::string_view name, F& field) {
    // A component lists many fields and its data names a few: the data's keys are compared with
    // the name as it stands, no key made for the look-up.
    const nlohmann::ordered_json* it = Member(name);
    if (!it) return;
    std::string where = MemberPath(path_, name);
    try {
      if constexpr (IsRef<F>::value) {
        ReadRef<typename IsRef<F>::Target>(*it, field, where);
      } else if constexpr (IsRefList<F>::value) {
        if (!it->is_array()) throw RecordError(where, "expected a list of object paths");
        for (size_t i = 0; i < it->size(); ++i) {
          field.emplace_back();
          ReadRef<typename IsRefList<F>::Target>((*it)[i], field.back(), ElementPath(where, i), &field, i);
        }
      } else {
        ReadMember(*it, field, where);
      }
    } catch (const RecordError& e) {
      ctx_.Error(e.what());
    }
  }

 private:
  const nlohmann::ordered_json* Member(std::string_view name) const {
    if (!j_.is_object()) return nullptr;
    for (const auto& [key, value] : j_.get_ref<const nlohmann::ordered_json::object_t&>())
      if (key == name) return &value;
    return nullptr;
  }

  template <class T, class List = void>
  void ReadRef(const nlohmann::ordered_json& j, Ref<T>& ref, const std::string& where, List* list = nullptr,
               size_t index = 0) {
    if (j.is_null()) {
      ref = nullptr;
      return;
    }
    if (!j.is_string()) throw RecordError(where, "expected an object path");
    std::string path = j.get<std::string>();
    LoadContext* ctx = &ctx_;
    ctx_.Defer([ctx, path, where, &ref, list, index] {
      T* target = ResolveTarget<T>(ctx->FindPath(path));
      if (!target) ctx->Error(where + ": nothing of the right kind at \"" + path + "\"");
      if constexpr (std::is_void_v<List>) {
        (void)list;
        (void)index;
        ref = target;
      } else {
        (*list)[index] = target;
      }
    });
  }

  const nlohmann::ordered_json& j_;
  LoadContext& ctx_;
  std::string path_;
};

template <class T>
concept HasComponentFields = requires(T& t, ComponentFieldReader& r) {
  t.Fields(r);
};

}  // namespace detail

class ComponentRegistry {
 public:
  struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const nlohmann::ordered_json&, LoadContext&, const std::string&)> read;
    /// For transform types (a rect transform): swaps it in for the object's transform, or returns the
    /// one already there. Such types are not created with `create`.
    std::function<Component*(GameObject&)> attachTransform;
  };

  /// Registers T under `name` (again: replaces). T must be default-constructible.
  template <class T>
  static void Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = name;
    if constexpr (std::is_base_of_v<Transform, T>) {
      info.attachTransform = [](GameObject& go) -> Component* {
        if (auto* existing = dynamic_cast<T*>(go.transform())) return existing;
        return go.ReplaceTransform<T>();
      };
    } else {
      info.create = []() -> std::unique_ptr<Component> { return MakeComponent<T>(); };
    }
    info.read = [](Component& c, const nlohmann::ordered_json& j, LoadContext& ctx, const std::string& path) {
      if constexpr (detail::HasComponentFields<T>) {
        detail::ComponentFieldReader reader(j, ctx, path);
        static_cast<T&>(c).Fields(reader);
      }
    };
    Add(std::move(info), typeid(T));
  }

  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* FindFor(const Component& c);
  static std::vector<std::string> Names();

 private:
  static void Add(TypeInfo info, std::type_index type);
};

/// Object templates by name: assets/prefabs/<name>.json, or a builder registered under the name.
class Prefabs {
 public:
  using Builder = std::function<void(GameObject& root)>;
  static void RegisterBuilder(const std::string& name, Builder builder);
  static void UnregisterBuilder(const std::string& name);
  static bool Exists(const std::string& name);
  /// Makes the template with the pose its data gives (under `parent` when given) and wakes it.
  /// Null, with a log line, when there is no such template or its data is broken.
  static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
  /// Makes the template at a world position and rotation (under `parent` when given) and wakes it.
  static GameObject* Instantiate(const std::string& name, Vector2 position, float rotation = 0.0f,
                                 Transform* parent = nullptr);
  /// Makes the template without waking it: no component of it has run, nothing of it is in the
  /// physics world or drawn. For reading a template's make-up; the caller switches it off and
  /// destroys it (Object::Destroy) when done. Null, with a log line, as for Instantiate.
  static GameObject* BuildUnwoken(const std::string& name);
  /// Forgets parsed template files (tests that write templates call it).
  static void ClearCache();
  /// The folder of template files (default: <assets>/prefabs).
  static void SetFolder(const std::string& folder);
};

/// Builds object trees from data: scene files and template files.
class TemplateLoader {
 public:
  /// Reads a scene file into `scene` (its objects are woken by the scene manager).
  static bool LoadSceneFile(const std::string& path, Scene& scene);
  /// Builds one object (and its children) from data, unwoken; references are queued on `ctx`.
  static GameObject* BuildObject(const nlohmann::ordered_json& j, Transform* parent, LoadContext& ctx,
                                 const std::string& where);
};

}  // namespace engine
