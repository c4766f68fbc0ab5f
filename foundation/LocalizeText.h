#pragma once

#include "foundation/LocalizationString.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace Brawler {

/// Puts one key's localized text into a text element, and again whenever the language changes.
class LocalizeText : public engine::Component {
 public:
  LocalizationString str = LocalizationString::TermsOfUse;
  engine::Ref<engine::Text> text;
  bool added = false;

  void Refresh();
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("str", str);
    v("text", text);
  }

 private:
  engine::Event<>::Id subscription = 0;
};

}  // namespace Brawler
