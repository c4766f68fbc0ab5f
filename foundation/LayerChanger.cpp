/*
 * These components act when their object is enabled or woken. The canvas layer is chosen afresh on
 * each enable from the active scene's name, using the two layer names that the validation step or
 * the saved fields hold. The sound is reached by message name.
 */
#include "foundation/LayerChanger.h"

#include "foundation/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"

namespace Brawler {

void LayerChanger::OnEnable() {
  auto* canvas = gameObject()->GetComponent<engine::Canvas>();
  if (!canvas) return;
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  canvas->setSortingLayerName(scene && scene->name() == kMenuScene ? layerMenuName : layerGOName);
}

void LayerChanger::OnValidate() {
  if (!SelectAuto) return;
  if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) layerMenuName = canvas->sortingLayerName();
  // Index 7 needs at least eight sorting layers; with fewer, or no render module, the game layer
  // keeps its stored name.
  if (engine::RenderModule* render = engine::RenderModule::Current();
      render && render->sortingLayers().size() > static_cast<size_t>(kGameLayerIndex))
    layerGOName = render->sortingLayers()[kGameLayerIndex];
}

void ParentDestroyer::OnEnable() {
  if (!use) return;
  // Cleared first, so another enable before the object is freed cannot move a second child.
  use = false;
  if (transform()->childCount() > 0) transform()->GetChild(0)->SetParent(transform()->parent());
  // Freed at the end of the frame: the engine is walking the object now.
  engine::Object::Destroy(gameObject());
}

void PlayAchievementSound::Awake() {
  RegisterMessage("PlaySound", [this] { PlaySound(); });
}

void PlayAchievementSound::PlaySound() {
  AudioManager* audio = AudioManager::instance;
  if (audio && audio->audioFiles) audio->PlayOneShotUiMixer(audio->audioFiles->achievementAudio);
}

}  // namespace Brawler
