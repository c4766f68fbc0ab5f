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
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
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
  static constexpr bool dataAlone = true;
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
  explicit LoadContext(std::string source) : ownSource_(std::move(source)) {}
  /// The same with a name that outlives the context (a template's, kept with its plan): not copied.
  explicit LoadContext(const std::string* source) : source_(source) {}
  LoadContext(const LoadContext&) = delete;
  LoadContext& operator=(const LoadContext&) = delete;
  void SetTemplateRoot(GameObject* root) { templateRoot_ = root; }
  void AddSceneRoot(GameObject* root) { sceneRoots_.push_back(root); }
  const std::string& source() const { return source_ ? *source_ : ownSource_; }

  /// The object at `path`, or null.
  GameObject* FindPath(const std::string& path) const;
  /// Queues a fix-up that runs once the whole tree exists.
  void Defer(std::function<void()> fixup) { fixups_.push_back({std::move(fixup), {}}); }
  /// Queues setting `ref` to the object at `path` (its component T) once the whole tree exists;
  /// `path` and `where` (the field, for the error when nothing fits) must live until ResolveAll, as
  /// what Keep holds does.
  template <class T>
  void DeferRef(Ref<T>* ref, const std::string& path, const std::string& where) {
    fixups_.push_back({{}, {&ResolveRef<T>, ref, 0, &path, &where}});
  }
  /// The same for element `index` of a list of references (the list may grow meanwhile).
  template <class T, class A>
  void DeferRefItem(std::vector<Ref<T>, A>* list, size_t index, const std::string& path, const std::string& where) {
    fixups_.push_back({{}, {&ResolveRefItem<T, A>, list, index, &path, &where}});
  }
  /// Room for `count` fix-ups (as many as the last build of the same data queued).
  void ReserveFixups(size_t count) { fixups_.reserve(count); }
  size_t queuedFixups() const { return fixups_.size(); }
  /// Keeps what the queued fix-ups point into alive until the context ends.
  void Keep(std::shared_ptr<const void> owner) {
    if (!keptFirst_)
      keptFirst_ = std::move(owner);
    else
      kept_.push_back(std::move(owner));
  }
  void ResolveAll();
  void Error(const std::string& message) const;

  // Components that came from a template, so that data naming their type overrides them.
  void NoteTemplateComponents(GameObject* root);
  bool HasTemplateComponents() const { return !templateComponents_.empty(); }
  bool IsFromTemplate(const Component* c) const;
  void ClaimOverride(const Component* c);

 private:
  struct RefFixup {
    void (*resolve)(LoadContext&, const RefFixup&) = nullptr;
    void* slot = nullptr;
    size_t index = 0;
    const std::string* path = nullptr;
    const std::string* where = nullptr;
  };
  struct Fixup {
    std::function<void()> run;  // or else `ref`
    RefFixup ref;
  };
  template <class T>
  static T* Target(LoadContext& ctx, const RefFixup& f);
  template <class T>
  static void ResolveRef(LoadContext& ctx, const RefFixup& f) {
    *static_cast<Ref<T>*>(f.slot) = Target<T>(ctx, f);
  }
  template <class T, class A>
  static void ResolveRefItem(LoadContext& ctx, const RefFixup& f) {
    (*static_cast<std::vector<Ref<T>, A>*>(f.slot))[f.index] = Target<T>(ctx, f);
  }

  // Component pointers in one open-addressed table: a fighter's tree notes hundreds, each asked for
  // as the data's components are added, and a table of nodes made one allocation for each.
  class ComponentSet {
   public:
    bool empty() const { return live_ == 0; }
    void insert(const Component* c);
    bool contains(const Component* c) const;
    void erase(const Component* c);

   private:
    void Grow();
    std::vector<const Component*> slots_;  // null: never taken; Erased(): taken out
    size_t live_ = 0;
    size_t taken_ = 0;  // slots not null: live and taken out
  };

  ComponentSet templateComponents_;
  std::string ownSource_;
  const std::string* source_ = nullptr;  // null: ownSource_
  GameObject* templateRoot_ = nullptr;
  std::vector<GameObject*> sceneRoots_;
  std::vector<Fixup> fixups_;
  std::shared_ptr<const void> keptFirst_;
  std::vector<std::shared_ptr<const void>> kept_;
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

/// One field that a component's data sets, as the first reading of that data left it, so that the
/// next component made from the same data takes it without reading the data again.
struct KeptField {
  enum class Mode {
    Copy,     // the value read (a type whose reading depends on the data alone)
    Ref,      // a reference: its path (none: null)
    RefList,  // a list of references: each element's path (none: null)
    Read,     // read from the data each time (a clip or a layer looked up by name, a shared pointer)
  };
  size_t index = 0;  // the field's place in the component's list
  const char* namePtr = nullptr;
  std::string name;
  const std::type_info* kind = nullptr;
  Mode mode = Mode::Read;
  std::shared_ptr<const void> value;              // Copy
  std::vector<std::optional<std::string>> paths;  // Ref, RefList
  std::vector<std::string> wheres;                // Ref, RefList: each path's field, for errors
  const nlohmann::ordered_json* data = nullptr;   // Read
  std::string where;                              // Read
  std::vector<std::string> errors;                // what the first reading logged (not Read)
};

/// What a component's data sets, kept from its first reading into a freshly made component.
struct KeptFields {
  std::vector<KeptField> fields;  // in the order the component lists them
  size_t count = 0;               // how many fields the component lists
  /// False when the component's list changes with what was read (each copy reads the data).
  bool usable = true;
};

/// Reads a component's field list from data; with `keep`, also notes what it read there.
class ComponentFieldReader {
 public:
  ComponentFieldReader(const nlohmann::ordered_json& j, LoadContext& ctx, std::string path, KeptFields* keep = nullptr)
      : j_(j), ctx_(ctx), path_(std::move(path)), keep_(keep) {}

  template <class F>
  void operator()(std::string_view name, F& field) {
    const size_t index = visited_++;
    if (keep_) seen_.push_back({&typeid(F), std::string(name)});
    // A component lists many fields and its data names a few: the data's keys are compared with
    // the name as it stands, no key made for the look-up.
    const nlohmann::ordered_json* it = Member(name);
    if (!it) return;
    std::string where = MemberPath(path_, name);
    KeptField* kept = nullptr;
    if (keep_) {
      kept = &keep_->fields.emplace_back();
      kept->index = index;
      kept->namePtr = name.data();
      kept->name = std::string(name);
      kept->kind = &typeid(F);
    }
    try {
      if constexpr (IsRef<F>::value) {
        if (kept) kept->mode = KeptField::Mode::Ref;
        ReadRef<typename IsRef<F>::Target>(*it, field, where, kept);
      } else if constexpr (IsRefList<F>::value) {
        if (kept) kept->mode = KeptField::Mode::RefList;
        if (!it->is_array()) throw RecordError(where, "expected a list of object paths");
        for (size_t i = 0; i < it->size(); ++i) {
          field.emplace_back();
          ReadRef<typename IsRefList<F>::Target>((*it)[i], field.back(), ElementPath(where, i), kept, &field, i);
        }
      } else {
        if (kept && !ReadsDataAlone<F>()) {
          kept->mode = KeptField::Mode::Read;
          kept->data = it;
          kept->where = where;
        } else if (kept) {
          kept->mode = KeptField::Mode::Copy;
        }
        ReadMember(*it, field, where);
      }
    } catch (const RecordError& e) {
      if (kept && kept->mode != KeptField::Mode::Read) kept->errors.emplace_back(e.what());
      ctx_.Error(e.what());
    }
    if constexpr (!IsRef<F>::value && !IsRefList<F>::value && std::is_copy_constructible_v<F>) {
      if (kept && kept->mode == KeptField::Mode::Copy) kept->value = std::make_shared<const F>(field);
    }
  }

  /// With `keep`: how many fields the list gave, and whether a second walk of the list (after the
  /// reading) gives the same fields; otherwise the kept fields are marked unusable.
  template <class T>
  void FinishKeeping(T& component);

 private:
  const nlohmann::ordered_json* Member(std::string_view name) const {
    if (!j_.is_object()) return nullptr;
    for (const auto& [key, value] : j_.get_ref<const nlohmann::ordered_json::object_t&>())
      if (key == name) return &value;
    return nullptr;
  }

  template <class T, class List = void>
  void ReadRef(const nlohmann::ordered_json& j, Ref<T>& ref, const std::string& where, KeptField* kept,
               List* list = nullptr, size_t index = 0) {
    if (kept) {
      kept->paths.emplace_back();
      kept->wheres.push_back(where);
    }
    if (j.is_null()) {
      ref = nullptr;
      return;
    }
    if (!j.is_string()) throw RecordError(where, "expected an object path");
    std::string path = j.get<std::string>();
    if (kept) kept->paths.back() = path;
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
  KeptFields* keep_;
  size_t visited_ = 0;
  std::vector<std::pair<const std::type_info*, std::string>> seen_;  // with keep_: the fields listed
};

/// Lists a component's fields by kind and name.
struct FieldSequence {
  std::vector<std::pair<const std::type_info*, std::string>> seen;
  template <class F>
  void operator()(std::string_view name, F&) {
    seen.push_back({&typeid(F), std::string(name)});
  }
};

template <class T>
void ComponentFieldReader::FinishKeeping(T& component) {
  if (!keep_) return;
  keep_->count = visited_;
  FieldSequence again;
  component.Fields(again);
  if (again.seen.size() != seen_.size()) {
    keep_->usable = false;
    return;
  }
  for (size_t i = 0; i < seen_.size(); ++i)
    if (*again.seen[i].first != *seen_[i].first || again.seen[i].second != seen_[i].second) keep_->usable = false;
}

/// Sets a freshly made component's fields from what the first reading of the same data kept.
class KeptFieldWriter {
 public:
  KeptFieldWriter(const KeptFields& kept, LoadContext& ctx) : kept_(kept), ctx_(ctx) {}

  template <class F>
  void operator()(std::string_view name, F& field) {
    const size_t index = visited_++;
    if (lost_ || next_ == kept_.fields.size() || kept_.fields[next_].index != index) return;
    const KeptField& k = kept_.fields[next_++];
    const bool sameName = (name.data() == k.namePtr && name.size() == k.name.size()) || name == k.name;
    if (*k.kind != typeid(F) || !sameName) {
      lost_ = true;
      return;
    }
    if constexpr (IsRef<F>::value) {
      if (!k.paths.empty()) {
        if (k.paths[0])
          ctx_.DeferRef(&field, *k.paths[0], k.wheres[0]);
        else
          field = nullptr;
      }
    } else if constexpr (IsRefList<F>::value) {
      for (size_t i = 0; i < k.paths.size(); ++i) {
        field.emplace_back();
        if (k.paths[i]) ctx_.DeferRefItem(&field, field.size() - 1, *k.paths[i], k.wheres[i]);
      }
    } else {
      if (k.mode == KeptField::Mode::Read) {
        try {
          ReadMember(*k.data, field, k.where);
        } catch (const RecordError& e) {
          ctx_.Error(e.what());
        }
      } else if constexpr (std::is_copy_assignable_v<F>) {
        field = *static_cast<const F*>(k.value.get());
      }
    }
    for (const std::string& e : k.errors) ctx_.Error(e);
  }

  /// Whether every kept field found its place in the component's list.
  bool complete() const { return !lost_ && next_ == kept_.fields.size() && visited_ == kept_.count; }

 private:
  const KeptFields& kept_;
  LoadContext& ctx_;
  size_t visited_ = 0;
  size_t next_ = 0;
  bool lost_ = false;
};

template <class T>
concept HasComponentFields = requires(T& t, ComponentFieldReader& r) {
  t.Fields(r);
};

}  // namespace detail

template <class T>
T* LoadContext::Target(LoadContext& ctx, const RefFixup& f) {
  T* target = detail::ResolveTarget<T>(ctx.FindPath(*f.path));
  if (!target) ctx.Error(*f.where + ": nothing of the right kind at \"" + *f.path + "\"");
  return target;
}

class ComponentRegistry {
 public:
  struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const nlohmann::ordered_json&, LoadContext&, const std::string&)> read;
    /// `read` into a freshly made component, noting in `keep` what the data set.
    void (*readKeeping)(Component&, const nlohmann::ordered_json&, LoadContext&, const std::string&,
                        detail::KeptFields& keep) = nullptr;
    /// Sets a freshly made component's fields from what `readKeeping` kept of the same data; false
    /// when the component's list did not match what was kept (the caller reads the data instead).
    bool (*writeKept)(Component&, const detail::KeptFields&, LoadContext&) = nullptr;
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
    info.readKeeping = [](Component& c, const nlohmann::ordered_json& j, LoadContext& ctx, const std::string& path,
                          detail::KeptFields& keep) {
      if constexpr (detail::HasComponentFields<T>) {
        detail::ComponentFieldReader reader(j, ctx, path, &keep);
        static_cast<T&>(c).Fields(reader);
        reader.FinishKeeping(static_cast<T&>(c));
      }
    };
    info.writeKept = [](Component& c, const detail::KeptFields& kept, LoadContext& ctx) {
      if constexpr (detail::HasComponentFields<T>) {
        detail::KeptFieldWriter writer(kept, ctx);
        static_cast<T&>(c).Fields(writer);
        return writer.complete();
      } else {
        return true;
      }
    };
    Add(std::move(info), typeid(T));
  }

  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* FindFor(const Component& c);
  /// Moves whenever a name comes to stand for another type (a new name, or a name given to another
  /// type); registering the same type under its name again leaves it.
  static uint64_t version();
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
