#pragma once

namespace Brawler {

/// Registers the outside services' component types (consent, remote configuration, the internet
/// check, analytics) for data and injection, once, before scenes load.
void RegisterServicesComponents();

}  // namespace Brawler
