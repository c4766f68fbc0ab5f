#pragma once
// Keeps the framed fighters clear of the thumbs: the two sticks' zones in the screen's lower
// corners. While a fighter stands over a zone the view first widens a little about its middle, which
// moves the fighters between the sticks inward off the zones; one still over a zone then has the
// view lowered until its feet clear the zone's top (the ground it stands on then runs under the
// stick), widened more when that would push the highest fighter under the screen's top bar. Runs after the confiner:
// the view may then show the ground's depth below the level's outline, which the arenas draw.
#include <typeinfo>
#include <utility>
#include <vector>

#include "fighters/TouchControls.h"
#include "platform/core/Object.h"
#include "platform/render/CameraExtension.h"
#include "platform/render/TargetGroup.h"

namespace engine {
class SpriteRenderer;
}

namespace Brawler::Matches {

class CameraThumbRoom : public engine::CameraExtension {
 public:
  /// The framed fighters (the match camera's group; its floor anchor is passed over).
  engine::Ref<engine::TargetGroup> group;
  /// The sticks' zones, in the touch controls' canvas units (pixels of a 1280 x 720 screen, scaled
  /// with the screen as that canvas is): each centred `zoneInsetX` from its side and `zoneInsetY`
  /// from the bottom, `zoneHalfSize` each way (the sticks at rest).
  float zoneInsetX = TouchControls::kStickInset;
  float zoneInsetY = TouchControls::kStickInset * 0.9f;
  float zoneHalfSize = TouchControls::kStickSize * 0.5f;
  /// Units kept between the zones' top and the feet over them.
  float clearance = 10.0f;
  /// Units at the top of the screen kept for the health panels (the head-up display scales alike).
  float topBand = 90.0f;
  /// A fighter's box is its pictures' (the drawn limbs, head, hat and health mark), with a step to
  /// spare across so that the view is lowered before it walks in. A member drawn with nothing
  /// reaches `feetBelow` under its point and `headAbove` over it.
  float stepAhead = 0.5f;
  float feetBelow = 1.3f;
  float headAbove = 1.0f;
  /// How much wider the view may grow to move the fighters between the sticks off the zones' columns
  /// before it is lowered, as a share of the framed one.
  float maxSpread = 1.2f;
  /// The widest view this may make to keep the highest head under the top bar, as a share of the
  /// framed one.
  float maxWiden = 1.35f;
  /// Seconds the view takes to follow (1% left after them).
  float damping = 0.25f;

  template <class V>
  void Fields(V& v) {
    v("group", group);
    v("zoneInsetX", zoneInsetX);
    v("zoneInsetY", zoneInsetY);
    v("zoneHalfSize", zoneHalfSize);
    v("clearance", clearance);
    v("topBand", topBand);
    v("stepAhead", stepAhead);
    v("feetBelow", feetBelow);
    v("headAbove", headAbove);
    v("maxSpread", maxSpread);
    v("maxWiden", maxWiden);
    v("damping", damping);
  }

  /// What the view needs to keep the fighters clear: how far to lower it and how much wider.
  struct Room {
    float lower = 0.0f;
    float widen = 1.0f;
  };
  /// The room a view of half-height `size` and `aspect` centred at `centre` needs on a screen of
  /// `width` x `height` pixels, for the group's fighters where they stand now (standing, jumping or
  /// lying on the floor: each fighter's box holds all its pictures).
  Room Needed(engine::Vector2 centre, float size, float aspect, int width, int height) const;

  struct State {
    Room room;
  };

  void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage, engine::CameraState& state,
                                 float deltaTime) override;
  unsigned StagesRun() const override { return StageBit(engine::CameraStage::Body); }

 private:
  /// A picture and the transform it is drawn at (asked for its world matrix without a detour).
  struct Picture {
    engine::SpriteRenderer* renderer = nullptr;
    const engine::Transform* transform = nullptr;
  };
  /// A framed fighter's pictures, kept between frames: gathered again when a picture anywhere came,
  /// went or was switched, or an object was switched on or off above one (the searches' count of
  /// pictures, which also grows before any is freed), or any object was given another parent (a gun
  /// taken into a hand). Whether the member is the camera's floor anchor is kept with them, and
  /// asked again when a floor anchor came, went or was switched.
  struct Pictures {
    const engine::GameObject* fighter = nullptr;
    bool anchor = false;
    std::vector<Picture> renderers;
    /// Who they are (ids are never given twice): a gathering that finds the same pictures under the
    /// same fighter keeps the box measured before it (a bullet fired elsewhere changes nothing here).
    int fighterId = 0;
    std::vector<int> rendererIds;
    /// The box of the pictures as last measured (drawn: any picture had one), kept while the
    /// fighter's transform and everything above and below it stay and no picture's own rectangle
    /// was set again: a fighter lying still (or every fighter between rounds) is not measured again.
    struct Box {
      bool measured = false;
      bool drawn = false;
      engine::Vector2 lo, hi;
      unsigned long version = 0, changesBelow = 0, rectangles = 0;
    } box;
  };
  /// The box of a fighter's pictures (lower-left, upper-right), from the kept one when it still holds.
  void MeasurePictures(Pictures& pictures, const engine::Transform& fighter) const;
  /// Forgets the kept pictures when what they were gathered from may have changed (asked once an update).
  void ForgetChangedPictures() const;
  Pictures& PicturesOf(const engine::GameObject* fighter) const;
  /// The component as a picture, or null: its type's answer is kept here for the few dozen types a
  /// fighter holds (the engine's remembered type test looks each pair up in a table far larger than
  /// the cache, then casts through the class tree; a gathering asks about every component).
  engine::SpriteRenderer* AsPicture(engine::Component* c) const;
  mutable std::vector<std::pair<const std::type_info*, bool>> pictureTypes_;
  mutable std::vector<Pictures> pictures_;
  mutable std::vector<Pictures> forgotten_;              // the gatherings before the last change, for their boxes
  mutable std::vector<const engine::Transform*> nodes_;  // this frame's walk
  mutable std::vector<Picture> gathered_;                // the pictures it finds, and their ids
  mutable std::vector<int> gatheredIds_;
  /// This update's fighters' boxes: lower-left and upper-right, across from the view's middle.
  mutable std::vector<std::pair<engine::Vector2, engine::Vector2>> boxes_;
  /// The touch controls' scale for the screen last asked about (a power and two logarithms).
  mutable int scaledWidth_ = 0, scaledHeight_ = 0;
  mutable float scale_ = 1.0f;
  mutable unsigned long picturesVersion_ = 0;
  mutable unsigned long anchorsVersion_ = 0;
  mutable bool anchorsMoved_ = true;  // the last forgetting saw a floor anchor come, go or be switched
  mutable unsigned long parentsVersion_ = 0;
};

}  // namespace Brawler::Matches
