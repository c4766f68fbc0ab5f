#pragma once

namespace Brawler {

/// Registers the foundation's component types, installer assets and report sections, so that the
/// start scene and the other scenes can be described as data. The app and the tests call it once.
void RegisterFoundationComponents();

}  // namespace Brawler
