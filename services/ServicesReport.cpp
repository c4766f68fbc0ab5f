/*
 * Supplies the run report with the state of the ads, remote configuration and connection.
 * Register() hands over a function rather than finished values, so the state is read when that
 * function runs, not at registration.
 */
#include "services/ServicesReport.h"

#include "platform/core/RunReport.h"
#include "platform/services/ServicesModule.h"
#include "services/AdServiceBase.h"
#include "services/AdsModel.h"
#include "services/FallbackAdService.h"
#include "services/MediationAdService.h"
#include "services/RemoteConfig.h"
#include "services/ServiceContext.h"

namespace Brawler {

namespace {
nlohmann::ordered_json Section() {
  nlohmann::ordered_json section;
  section["remoteConfigFetched"] = RemoteConfig::fetched;
  section["AD_Source"] = RemoteConfig::AD_Source;
  const AdsModel* model = AdsModel::Find();
  // The service may be null; dynamic_cast of a null pointer gives null, so the tests below then
  // leave "none" and false.
  const IADSService* service = model ? model->adsService.get() : nullptr;
  const char* kind = "none";
  // A service of neither type, such as NoAdService, is also reported as "none".
  if (dynamic_cast<const MediationAdService*>(service)) kind = "mediation";
  if (dynamic_cast<const FallbackAdService*>(service)) kind = "fallback";
  section["adService"] = kind;
  section["adsInitialized"] = model && model->Initialized;
  const auto* base = dynamic_cast<const AdServiceBase*>(service);
  section["adOnScreen"] = base && base->adOnScreen();
  engine::ServicesModule* module = ServiceContext::Module();
  section["adNetworkShowing"] = module ? module->adNetwork().showingSlot() : "";
  section["hasInet"] = ServiceContext::HasInet();
  return section;
}
}  // namespace

void ServicesReport::Register() {
  engine::RunReport::AddSection("services", [] { return Section(); });
}

}  // namespace Brawler
