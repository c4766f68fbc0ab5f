#pragma once
// Conversions between the engine's values and Box2D's, and the checks that keep bad numbers out of
// Box2D (a NaN or an infinity inside the world trips its internal assertions).
#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Math.h"

namespace engine::physics {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 ToVector(const b2Vec2& v) { return {v.x, v.y}; }

/// Largest magnitude accepted for positions, velocities, forces and sizes.
inline constexpr float kMaxMagnitude = 1.0e9f;

inline bool IsUsable(float v) { return std::isfinite(v) && std::abs(v) <= kMaxMagnitude; }
inline bool IsUsable(Vector2 v) { return IsUsable(v.x) && IsUsable(v.y); }

}  // namespace engine::physics
