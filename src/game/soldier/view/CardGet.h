#pragma once
// CardGet: the draw result screen. It reveals the altar model's prediction as one item, one
// hero or ten tiles in turn, each hero first through the hero-obtained popup, and then
// offers to draw again at the same altar with the same count. The eleven tiles are made
// once per window and reused for every draw shown in it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/soldier/CardData.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIClass.h"

namespace game {

class CardGet : public ui::UIWindow, public CardGetTarget {
 public:
  static inline const std::string kName = "CardGet";
  static inline const std::string kFolder = "image/ui/CardUI/CardGetUI/";
  static inline const std::string kLayout = kFolder + "getItem.ExportJson";
  static inline const std::string kTileLayout = kFolder + "item.ExportJson";
  static inline const std::string kLocal = "image/ui/CardUI/otherlocal/";
  static inline const std::string kCardEffects = "image/armature/ui/cardui/";
  static inline const std::string kShareEffects = "image/armature/ui/share/";
  static constexpr double kTick = 0.05;
  static constexpr int kSingleIndex = 100;
  static constexpr double kTilePitchX = 190;
  static constexpr double kTilePitchY = 200;

  enum Kind { kNone = 0, kOneItem = 1, kOneHero = 2, kTen = 3 };

  struct Tile {
    engine::NodePtr node, bg, icon, effect, count;
    std::shared_ptr<engine::ui::Text> name, namesp;
    engine::Vec2 iconHome;
    int index = 0;
    std::uint32_t soldier_id = 0;
    bool playSoldier = false;
    std::uint32_t is_rare = 0;
    int is_rect = 0;
    std::optional<trans::S3UInt32> replaceReward;
    std::optional<std::uint32_t> item;   // the item the touch tip shows
    std::optional<std::uint32_t> glyph;  // the glyph shown
  };

  const char* typeName() const override { return "CardGet"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void updateData() override;
  void updateBottomInfo();
  // One 0.05 s tick of the armour-type line.
  void updateTypeLine();

  engine::NodePtr againBtn, okBtn;
  std::array<Tile, 10> itemList{};
  Tile oneItem;
  bool tilesMade = false;
  engine::NodePtr styleView;
  std::uint32_t oneSoldier_id = 0;
  bool isRunAction = false;
  int kind = kNone;
  int mIndex = 0;

 private:
  void makeTiles();
  void makeTile(Tile& tile, int index);
  void resetTile(Tile& tile);
  void fillTile(Tile& tile, const trans::S3UInt32& reward, std::uint32_t altarId);
  void itemFace(Tile& tile, const trans::S3UInt32& reward);
  void glyphFace(Tile& tile, const trans::S3UInt32& reward);
  void prepareModel();
  void releaseModel();
  void reveal(int what);
  void revealTile();
  void finish();

  engine::NodePtr bg_, title_, moreLay_, spLay_, again_, needIcon_, count_, typeTips_, typeTime_;
  bool effectsAdded_ = false;
  int typeTicks_ = 0;
  std::optional<int> lastInfoAsk_;  // the tick of the last request (whole seconds are too coarse)
  core::TimerId timer_ = 0;
  core::EventMgr::EventList events_;
};

ui::WindowClassPtr registerCardGet();

}  // namespace game
