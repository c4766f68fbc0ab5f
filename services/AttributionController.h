#pragma once
// The install-attribution controller of the analytics holder. The analytics front end forwards
// some facts to it; it does nothing with them.
#include <string>

#include "platform/core/Component.h"

namespace Brawler {

class AttributionController : public engine::Component {
 public:
  /// Configuration of the attribution service; nothing reads it.
  std::string attributionDevKey;
  std::string androidPackageName;
  std::string iOSAppId;

  void Start() override {}
  void LogAppActivation(int /*status*/) {}
  void LogCustomEvent(int /*lives*/) {}
  void LogTutorial(int /*step*/) {}
  void LogIAP(const std::string& /*purchaseId*/, double /*price*/, const std::string& /*currency*/,
              const std::string& /*type*/) {}

  template <class V>
  void Fields(V& v) {
    v("attributionDevKey", attributionDevKey);
    v("androidPackageName", androidPackageName);
    v("iOSAppId", iOSAppId);
  }
};

}  // namespace Brawler
