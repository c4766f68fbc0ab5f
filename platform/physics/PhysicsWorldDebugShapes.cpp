/*
 * Turns the current state of the world into circles, polygons and lines in world space, so that a
 * debug view can draw it without touching Box2D. It adds the shapes of enabled bodies first, then
 * the side triggers, the joints and the contact points. The result is built anew on each call and
 * holds plain coordinates, so it stays usable after the world changes.
 */
#include "platform/physics/PhysicsWorld.h"

// The world as shapes for a debug drawing.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/SideTriggers.h"

namespace engine {

using physics::ColliderOf;
using physics::Depth;
using physics::Describe;
using physics::Erase;
using physics::IsUsable;
using physics::kMaxRayLength;
using physics::ToB2;
using physics::ToVector;

// ----------------------------------------------------------------------------------------------
// Debug drawing.

namespace {

// Places the shape with `xf`, which takes points from the body's space to the world's. A type that
// is not a circle, polygon or edge adds nothing, so a chain would not show.
void AddShape(PhysicsDebugShapes& out, const b2Shape* shape, const b2Transform& xf, Color color) {
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      const auto* circle = static_cast<const b2CircleShape*>(shape);
      const b2Vec2 center = b2Mul(xf, circle->m_p);
      out.circles.push_back({ToVector(center), circle->m_radius, color});
      // A spoke shows the body's turn.
      out.lines.push_back({ToVector(center), ToVector(center + circle->m_radius * xf.q.GetXAxis()), color});
      break;
    }
    case b2Shape::e_polygon: {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      PhysicsDebugShapes::Polygon outline;
      outline.color = color;
      for (int i = 0; i < polygon->m_count; ++i) outline.points.push_back(ToVector(b2Mul(xf, polygon->m_vertices[i])));
      out.polygons.push_back(std::move(outline));
      break;
    }
    case b2Shape::e_edge: {
      const auto* edge = static_cast<const b2EdgeShape*>(shape);
      out.lines.push_back({ToVector(b2Mul(xf, edge->m_vertex1)), ToVector(b2Mul(xf, edge->m_vertex2)), color});
      break;
    }
    default:
      break;
  }
}

}  // namespace

PhysicsDebugShapes PhysicsWorld::DebugShapes() {
  Flush();
  PhysicsDebugShapes out;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Box2D keeps disabled bodies in its list, so they have to be passed over here.
    if (!b->IsEnabled()) continue;
    const b2Transform& xf = b->GetTransform();
    // The type is tested before the sleep state, so only a dynamic body can get the sleeping
    // colour.
    Color bodyColor = b->GetType() == b2_staticBody      ? PhysicsDebugShapes::kStatic
                      : b->GetType() == b2_kinematicBody ? PhysicsDebugShapes::kKinematic
                      : b->IsAwake()                     ? PhysicsDebugShapes::kDynamic
                                                         : PhysicsDebugShapes::kSleeping;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      AddShape(out, f->GetShape(), xf, f->IsSensor() ? PhysicsDebugShapes::kTrigger : bodyColor);
  }
  // The triggers kept beside Box2D's world, in the order their colliders came.
  for (const ColliderRecord* c : colliders_)
    if (c->side && physics::SideTriggers::Present(*c))
      c->side->ForEach([&](const b2Shape& shape) {
        AddShape(out, &shape, physics::SideTriggers::TransformOf(*c), PhysicsDebugShapes::kTrigger);
      });
  for (b2Joint* j = world_->GetJointList(); j; j = j->GetNext()) {
    const b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
    const Color color = PhysicsDebugShapes::kJoint;
    // `anchor_` stands for the world in a joint without a connected body (see TryCreateJoint). Its
    // position says nothing about the scene, so such a joint gets two lines instead of three.
    if (j->GetBodyA() != anchor_) out.lines.push_back({ToVector(j->GetBodyA()->GetPosition()), ToVector(a), color});
    // Where a joint holds its two anchors together this line has no length; any visible length is
    // the gap between them.
    out.lines.push_back({ToVector(a), ToVector(b), color});
    if (j->GetBodyB() != anchor_) out.lines.push_back({ToVector(b), ToVector(j->GetBodyB()->GetPosition()), color});
  }
  contacts_.ForEachContactPoint([&](Vector2 point, Vector2 normal) {
    // The dot's radius and the normal's length are in world units, so they grow and shrink with
    // the view's zoom.
    out.circles.push_back({point, 0.05f, PhysicsDebugShapes::kContact});
    out.lines.push_back({point, point + normal * 0.3f, PhysicsDebugShapes::kContact});
  });
  return out;
}

}  // namespace engine
