#pragma once
// The attribute panel of the garage. For the shown bike it draws four bars of segments
// (limit, base points, bought points), enables the four buy buttons, prices the next point
// of the attribute the player picks, and sells it.
//
// Attribute numbers: 0 max speed, 1 acceleration, 2 handling, 3 braking. A bike's base
// points and limits come from its balancing row; its current points from the saved
// progress. The next point costs P + |P * (M * (B - current))|, P and M being the picked
// column's cells of the rows "pointprice" and "pointpricemulti", B the bike's base.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Button;
class Label;
class SceneObject;
}  // namespace eng
class ShopChooseMoto;

class Atributes : public eng::Component {
 public:
  // The price label's text for an attribute that is at its limit.
  static constexpr std::string_view kLimitText = "Limite máximo!";

  // --- Scene data ---
  // The empty and the filled bar segments of each attribute, segment j at index j; each
  // filled array is at least as long as its empty one.
  std::vector<eng::Ref<eng::SceneObject>> emptyBarsACCELERATION, fullBarsACCELERATION;
  eng::Ref<eng::Button> buyattributesacell;
  std::vector<eng::Ref<eng::SceneObject>> emptyBarsMAXSPEED, fullBarsMAXSPEED;
  eng::Ref<eng::Button> buyattributesmaxspeed;
  std::vector<eng::Ref<eng::SceneObject>> emptyBarsHANDLING, fullBarsHANDLING;
  eng::Ref<eng::Button> buyattributeshandle;
  std::vector<eng::Ref<eng::SceneObject>> emptyBarsBRAKING, fullBarsBRAKING;
  eng::Ref<eng::Button> buyattributesbrake;
  eng::Ref<eng::SceneObject> popupNOfounds;  // the not-enough-coins popup
  eng::Ref<eng::Label> moneyText;            // the price in the purchase popup
  eng::Ref<eng::Label> nomoneyText;          // the shortfall in the not-enough-coins popup
  eng::Ref<eng::SceneObject> popupbuy;       // the purchase popup; its controller takes "Close"
  glm::vec4 basecolor{1.0f};                 // filled segments within the base points
  glm::vec4 extracolor{1.0f};                // filled segments of bought points
  eng::Ref<ShopChooseMoto> _shop;            // the garage

  Atributes();

  // Seeds the attribute lists on a first start. Done as early as the panel exists: the
  // garage draws the bars when it is created, which can come before this panel's first frame
  // (a garage opened in the game scene's first frame).
  void OnCreated() override;
  // Seeds them if that has not happened, then draws the equipped bike.
  void OnFirstFrame() override;
  // Leaving the garage closes the panel's popups and forgets the pick.
  void OnDisabled() override;

  // Redraws all four bars and buy buttons for bike `_INDEX`.
  void SetLimitsAttributes(std::int32_t _INDEX);
  // Picks attribute `_indexattribute` and shows the price of its next point. The pick holds
  // the shown bike's points as read now; when they cannot be read there is no pick to sell.
  void PopUpAttributes(std::int32_t _indexattribute);
  // Sells the picked point, or only closes the popup when the attribute is at its limit.
  // Nothing is sold without a pick that read the shown bike's points, or for a bike not owned.
  void SetPlusAttribute();

  // Read-only views for the state dump.
  float Price() const { return _price; }
  bool Limited() const { return limited; }
  std::int32_t PickedAttribute() const { return auxattributes; }
  // The segments of attribute `a` (0 to 3) and its buy button, in attribute-number order.
  const std::vector<eng::Ref<eng::SceneObject>>& EmptyBars(int a) const;
  const std::vector<eng::Ref<eng::SceneObject>>& FullBars(int a) const;
  const eng::Ref<eng::Button>& BuyButton(int a) const;

 private:
  using Points = std::array<std::int32_t, 4>;

  // The four attribute lists from the balancing rows, unless they have been seeded.
  void SeedOnFirstStart();
  void Reset();
  void SetActualAttributes(std::int32_t _index);
  std::string FormatedPrice() const;
  // The shown bike of the garage (0 when there is none).
  std::int32_t ShownBike() const;
  // Whether the garage's owned bikes hold `bike`.
  bool Owned(std::int32_t bike) const;
  Points Loaded() const { return {_MAXSPEED, _ACCELERATION, _HANDLING, _BRAKING}; }

  float _pointprice = 0.0f;
  float _updateprice = 0.0f;
  float _price = 0.0f;
  bool limited = false;
  std::int32_t _MAXSPEED = 0;
  std::int32_t _ACCELERATION = 0;
  std::int32_t _HANDLING = 0;
  std::int32_t _BRAKING = 0;
  std::int32_t auxattributes = 0;
  // The bike whose points the last pick loaded; -1 when it loaded none.
  std::int32_t pickedBike = -1;
};
