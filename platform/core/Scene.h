#pragma once
// Scenes by name. A scene comes from a builder function registered under its name or, failing that,
// from the data file assets/scenes/<name>.json. Loads requested during a frame happen at its end;
// a background load reports progress from 0 to 1 and can hold its activation.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"

namespace engine {

class GameObject;
class Engine;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  /// The scene's place in the build list, or -1 when it is not listed.
  int buildIndex() const;
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManagerState;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = false;
};

/// A background scene load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// While false the load stops at 0.9 and the scene is not switched in.
  bool allowSceneActivation = true;
  /// Raised once, when the scene has been switched in.
  Event<AsyncOperation&> completed;
  const std::string& sceneName() const { return sceneName_; }
  /// False when the scene does not exist (the operation is done at once, nothing was loaded).
  bool succeeded() const { return succeeded_; }

 private:
  friend class SceneManagerState;
  std::string sceneName_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool succeeded_ = true;
  int framesWaited = 0;
};

/// Where scenes come from: builder functions and the scene data folder.
class SceneLibrary {
 public:
  using Builder = std::function<void(Scene&)>;
  /// Reads a scene data file into the scene (set by the template loader).
  using DataLoader = std::function<bool(const std::string& path, Scene&)>;

  static void RegisterBuilder(const std::string& name, Builder builder);
  static void UnregisterBuilder(const std::string& name);
  static void SetDataLoader(DataLoader loader);
  /// The folder of scene files (default: <assets>/scenes).
  static void SetSceneFolder(const std::string& folder);
  static std::string SceneFolder();
  static bool Exists(const std::string& name);
  /// Fills `scene`; false (with a log line) when there is no such scene or it could not be read.
  static bool Build(const std::string& name, Scene& scene);

  /// The scenes in build order: a scene's build index is its place in this list. Until it is set,
  /// the list is read once from the build list file (default <assets>/Settings/SceneList.json,
  /// {"scenes": ["name", ...]}); a missing or bad file leaves it empty, with a log line.
  static void SetBuildOrder(std::vector<std::string> names);
  static void SetBuildListFile(const std::string& path);
  static const std::vector<std::string>& BuildOrder();
  /// The scene's build index, or -1 when the scene is not in the build list.
  static int BuildIndex(const std::string& name);
  /// The scene at a build index, or "" outside the list.
  static std::string SceneAt(int buildIndex);
};

/// The engine's scene bookkeeping (one per Engine).
class SceneManagerState {
 public:
  explicit SceneManagerState(Engine& engine);
  ~SceneManagerState();

  Scene* active() const { return active_; }
  Scene* persistent() const { return persistent_.get(); }
  const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }
  bool building() const { return building_ > 0; }
  /// The scene whose objects are being built, if any.
  Scene* buildTarget() const { return buildTarget_; }

  void RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
  /// Runs at the end of a frame.
  void ProcessPending();
  bool SetActive(Scene* scene);
  void Unload(Scene* scene);
  /// Unloads every scene (engine shutdown).
  void UnloadAll();

 private:
  struct Request {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;  // null for a load at once
  };
  void Perform(const Request& r);

  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Request> pending_;
  int nextHandle_ = 1;
  int building_ = 0;
  Scene* buildTarget_ = nullptr;
};

class SceneManager {
 public:
  /// Loads at the end of this frame.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static void UnloadScene(const std::string& name);
  static Scene* GetActiveScene();
  static Scene* GetSceneByName(const std::string& name);
  static bool SetActiveScene(Scene* scene);
  static int sceneCount();
  /// Makes a root object (and its tree) belong to `scene`, a loaded one: taken out of the scenes kept
  /// through loads (DontDestroyOnLoad), it goes when that scene is unloaded. A child follows its root.
  static void MoveGameObjectToScene(GameObject* go, Scene* scene);

  /// Raised after a scene's objects have woken.
  static Event<Scene&, LoadSceneMode> sceneLoaded;
  static Event<Scene&> sceneUnloaded;
  /// Raised when a scene is about to be unloaded, its objects still standing (after the engine's
  /// modules were told): what is to outlive it can be taken out now.
  static Event<Scene&> sceneUnloading;
  /// Raised, before sceneLoaded, when a scene's data could not be read or built (a damaged file):
  /// what it holds is half a scene at best.
  static Event<const std::string&> sceneFailed;
};

}  // namespace engine
