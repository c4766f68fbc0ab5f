#pragma once
// The base of everything that lives in a scene (game objects and components), and `Ref<T>`,
// the pointer that game code keeps to another object: it turns null once that object is gone,
// so a reference to a destroyed fighter or pickup never dangles.
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; cleared when the object is freed.
struct ObjectHandle {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  /// A number of its own among the objects of this run; a run's first engine numbers from 1 again.
  int GetInstanceID() const { return instanceId_; }

  /// True from the call to Destroy until the object is freed at the end of the frame.
  bool IsDestroyRequested() const { return destroyRequested_; }

  /// Destroys a game object (with its children) or a component at the end of this frame, or after
  /// `delay` seconds of game time.
  static void Destroy(Object* object, float delay = 0.0f);
  /// Destroys at once. Prefer Destroy; this exists for tools and tear-down.
  static void DestroyImmediate(Object* object);
  /// Keeps a root game object (or a component's object) alive across scene loads.
  static void DontDestroyOnLoad(Object* object);

  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

 protected:
  std::string name_;

 private:
  friend class Engine;
  friend struct ComponentAccess;
  static void RestartInstanceIds();
  std::shared_ptr<ObjectHandle> handle_;
  int instanceId_;
  bool destroyRequested_ = false;
};

/// A weak reference to an object, or to one of the interfaces it implements.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(U* p) {
    Reset(p);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }

  T* get() const { return handle_ && handle_->object ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  void Reset(U* p) {
    raw_ = p;
    handle_.reset();
    if (!p) return;
    const Object* obj = nullptr;
    if constexpr (std::is_base_of_v<Object, U>) {
      obj = p;
    } else {
      obj = dynamic_cast<const Object*>(p);
    }
    if (obj)
      handle_ = obj->handle();
    else
      raw_ = nullptr;  // not a scene object: cannot be tracked
  }

  T* raw_ = nullptr;
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
