#pragma once

namespace Brawler {

/// Registers the fighters' component types (and the physics types their templates are made of) for
/// data and injection, their templates and report section, once, before scenes load. It adds no
/// module: the engine comes with its physics world (RegisterGame builds it).
void RegisterFighters();

}  // namespace Brawler
