#include "ui/UiComponents.h"

#include "platform/di/ComponentTypes.h"
#include "ui/GetSessionEnum.h"
#include "ui/Menu.h"
#include "ui/MenuReport.h"

namespace Brawler {

void RegisterUiComponents() {
  engine::RegisterComponent<Menu>("Menu");
  engine::RegisterComponent<GetSessionEnum>("GetSessionEnum");
  MenuReport::Register();
}

}  // namespace Brawler
