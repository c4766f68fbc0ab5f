#pragma once
// How the room service makes and removes the game's networked objects. The engine side
// creates them from object templates; tests can plug in a plain table.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/proto/NetValue.h"

namespace engine {

struct NetworkSpawn {
  std::string templateName;
  NetVector2 position;
  float rotation = 0.0f;              // degrees
  std::vector<std::int32_t> viewIds;  // for the template's views in order; the first is the object id
  std::int32_t owner = 0;             // 0: a room object
  std::int32_t creator = 0;
};

class NetworkObjectFactory {
 public:
  virtual ~NetworkObjectFactory() = default;
  // How many networked views the template holds; 0 or less when there is no such template.
  virtual int ViewCount(const std::string& templateName) = 0;
  // Makes the object and registers its views with the given ids and owner. False when it
  // could not (the room service then forgets the object).
  virtual bool Spawn(const NetworkSpawn& spawn) = 0;
  // Removes the object whose first view has this id (an object placed in the scene too).
  virtual void Despawn(std::int32_t objectId) = 0;
};

// How the room service loads scenes for the automatic scene synchronisation.
class NetworkSceneLoader {
 public:
  virtual ~NetworkSceneLoader() = default;
  virtual void LoadScene(const std::string& sceneName) = 0;
  // The last load has finished and the new scene's objects exist.
  virtual bool IsLoadDone() const = 0;
  virtual float LoadProgress() const = 0;
  virtual std::string ActiveSceneName() const = 0;
};

}  // namespace engine
