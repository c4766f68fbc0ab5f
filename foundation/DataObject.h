#pragma once

#include <string>

#include "foundation/ISaveLoadDataHandler.h"
#include "foundation/RecordLoading.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"

namespace Brawler {

/// A saved data object: one per process, living on an object of its own that is kept across scene
/// loads. T is the data object's class. `Instance()` of each class decides whether it may create one;
/// `Find()` never does.
template <class T>
class DataObject : public engine::Component {
 public:
  /// The current instance, or the first one found among the loaded objects; never makes one.
  static T* Find() {
    if (instance_) return instance_;
    if (!engine::Engine::Current()) return nullptr;
    if (T* found = engine::FindObjectOfType<T>(true)) instance_ = found;
    return instance_;
  }
  static bool HasInstance() { return Find() != nullptr; }

  /// Makes a new data object and makes it the instance (its wake-up loads it).
  static T* CreateInstance() {
    engine::GameObject* go = engine::GameObject::Create(ObjectName());
    engine::Object::DontDestroyOnLoad(go);
    instance_ = nullptr;
    T* made = go->AddComponent<T>();
    instance_ = made;
    return made;
  }

  /// Destroys the instance (at the end of the frame); from now on it is no longer the instance.
  static void DestroyInstance() {
    T* old = instance_;
    if (!old) return;
    instance_ = nullptr;
    old->destroyedAsInstance_ = true;
    engine::Object::Destroy(old->gameObject());
  }

  void Awake() override {
    if (!instance_ || instance_ == this) instance_ = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (instance_ == this) instance_ = nullptr;
  }

 protected:
  static std::string ObjectName() { return T::DataObjectName; }
  bool destroyedAsInstance_ = false;

 private:
  static inline T* instance_ = nullptr;
};

/// The saved fields of a data object: a plain record `Data` (with its Fields list), written like every
/// data object of this kind with the object's "name" (empty) and "hideFlags" (0) at the end. Loading is
/// all or nothing, and lists in the file replace the lists held.
template <class Data>
class SavedFields : public SavedRecord, public Data {
 public:
  Data& SavedData() { return *this; }
  const Data& SavedData() const { return *this; }

  nlohmann::ordered_json ToSaveJson() const override {
    return RecordRef<Data>(const_cast<Data&>(SavedData()), true).ToSaveJson();
  }
  bool PopulateFromSaveJson(const nlohmann::ordered_json& json, std::string* error) override {
    return PopulateReplacingLists(SavedData(), json, error, [this](Data& copy) { BeforeLoad(copy); });
  }
  /// The saved fields as indented JSON text.
  std::string ToJsonText() const {
    return ToSaveJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

 protected:
  /// Prepares the working copy that a load fills (a record that empties sections before loading).
  virtual void BeforeLoad(Data& /*copy*/) {}
};

}  // namespace Brawler
