#include "ui/ScrollView.h"

#include <cmath>

#include "foundation/LocalizationLoader.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace Brawler {

void ScrollViewCell::UpdateContent(const HeroCard& data) {
  person = data;
  const SaveFile* save = SaveFile::Instance();
  const bool unlocked = save && save->heroSaveSettings.IsUnlocked(data.hero);
  if (nameText) nameText->setText(LocalizationLoader::GetString(data.locName));
  if (lockText) {
    std::string price;
    if (!unlocked) {
      if (data._priceCoins() > 0) price = std::to_string(data._priceCoins()) + " " + LocalizationLoader::GetString(LocalizationString::Coins);
      else if (data._priceSouls() > 0) price = std::to_string(data._priceSouls()) + " " + LocalizationLoader::GetString(LocalizationString::Souls);
      else price = "?";
    }
    lockText->setText(price);
  }
  if (img) img->setColor(unlocked ? engine::Color{0.25f, 0.45f, 0.75f, 1} : engine::Color{0.3f, 0.3f, 0.35f, 1});
}

void ScrollViewCell::UpdatePosition(float position) {
  lastPosition = position;
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  if (!rt) return;
  rt->setAnchorMin({position, 0.5f});
  rt->setAnchorMax({position, 0.5f});
  rt->setAnchoredPosition({0, 0});
  const float scale = 1.0f - std::min(0.4f, std::fabs(position - 0.5f));
  rt->setLocalScale({scale, scale});
}

void ScrollView::Awake() {
  if (scrollPositionController) scrollPositionController->SetDataCount(0);
  const Settings& settings = Matches::MatchSettings::GameSettings();
  const size_t n = settings.heroStoreData.heroes.size();
  if (n > 0) cellInterval = 1.0f / static_cast<float>(n) + 0.33333334f;
  UpdateData(settings.heroStoreData.heroes);
}

void ScrollView::OnEnable() {
  if (scrollPositionController && !subscribed_) {
    subscription_ = scrollPositionController->OnUpdatePosition.Add([this](float p) { UpdatePosition(p); });
    subscribed_ = true;
  }
  UpdateContents();
}

void ScrollView::OnDisable() {
  if (scrollPositionController && subscribed_) scrollPositionController->OnUpdatePosition.Remove(subscription_);
  subscribed_ = false;
}

void ScrollView::UpdateData(std::vector<HeroCard> data) {
  cellData = std::move(data);
  if (scrollPositionController) scrollPositionController->SetDataCount(static_cast<int>(cellData.size()));
  UpdateContents();
}

int ScrollView::IndexOf(HeroType hero) const {
  for (size_t i = 0; i < cellData.size(); ++i)
    if (cellData[i].hero == hero) return static_cast<int>(i);
  return -1;
}

int ScrollView::GetLoopIndex(int index, int length) {
  if (length <= 0) return 0;
  if (index < 0) return (length - 1) + (index + 1) % length;
  if (index > length - 1) return index % length;
  return index;
}

ScrollViewCell* ScrollView::CreateCell() {
  engine::GameObject* copy = cellBase.Instantiate(transform());
  if (!copy) return nullptr;
  copy->SetActive(true);
  ScrollViewCell* cell = copy->GetComponent<ScrollViewCell>();
  if (!cell) return nullptr;
  cell->SetVisible(false);
  cells.emplace_back(cell);
  return cell;
}

void ScrollView::UpdateCellForIndex(ScrollViewCell* cell, int dataIndex) {
  const int count = static_cast<int>(cellData.size());
  if (loop) dataIndex = GetLoopIndex(dataIndex, count);
  else if (dataIndex < 0 || dataIndex > count - 1) {
    cell->SetVisible(false);
    return;
  }
  cell->DataIndex = dataIndex;
  cell->UpdateContent(cellData[static_cast<size_t>(dataIndex)]);
  cell->SetVisible(true);
}

void ScrollView::UpdatePosition(float position) {
  currentPosition = position;
  if (cellInterval <= 0) return;
  const float p = position - cellOffset / cellInterval;
  const int firstIndex = static_cast<int>(std::ceil(p));
  const float firstPos = (std::ceil(p) - p) * cellInterval;
  int slots = 0;
  for (float s = firstPos; s <= 1.0f; s += cellInterval) ++slots;
  while (static_cast<int>(cells.size()) < slots)
    if (!CreateCell()) return;
  const int pool = static_cast<int>(cells.size());
  for (int k = 0; k < slots; ++k) {
    ScrollViewCell* cell = cells[static_cast<size_t>(GetLoopIndex(firstIndex + k, pool))].get();
    if (!cell) continue;
    cell->UpdatePosition(firstPos + k * cellInterval);
    UpdateCellForIndex(cell, firstIndex + k);
  }
  for (int k = slots; k < pool; ++k)
    if (ScrollViewCell* cell = cells[static_cast<size_t>(GetLoopIndex(firstIndex + k, pool))].get()) cell->SetVisible(false);
}

}  // namespace Brawler
