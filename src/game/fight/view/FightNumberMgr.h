#pragma once
// FightNumberMgr: the small battle widgets that show values. Floating numbers live for
// one hp number record (made on use, destroyed when the record gives them back); bars,
// buff stack counts and totem labels are kept in their lists and handed out again once
// free. releaseAll, run when a fight is released, empties every list.
//
// Every widget but the dodge marker is a layout under FightFileMgr::prePath whose named
// child takes the value; motions are functions of the run time and the record's times.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/fight/ports/FightViews.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/LoadingBar.h"

namespace game::fight {

struct NumberAnimation;

namespace view {

// Reads a layout of the fight screens (path inside prePath); its sheets are recorded
// for the owner "FightDataMgr", which the fight controller releases after a fight.
engine::NodePtr readFightLayout(std::string_view path);
// Sets the text of a value child (a character-map text or a plain text).
void setWidgetText(const engine::NodePtr& widget, const std::string& text);
std::string widgetText(const engine::NodePtr& widget);

class FightNumber : public engine::Node {
 public:
  enum Kind { kRed, kPink, kGreen, kCrit, kCritAdd, kParry, kDodge };
  static std::shared_ptr<FightNumber> create(Kind kind);
  const char* typeName() const override { return "FightNumber"; }

  void setValue(const std::string& text, std::uint32_t oddId = 0);
  // Places the number for run time t (ms) over the anchor.
  void idle(double t, const NumberAnimation& record, engine::Vec2 anchor);
  void releaseAll();

  Kind kind;
  bool use = false;
  engine::Size size;
  engine::NodePtr layout;  // the layout tree (for the dodge marker: its image)
  engine::NodePtr value;   // the child that takes the value
  std::shared_ptr<engine::Sprite> buffImage;
  std::string url;

 protected:
  explicit FightNumber(Kind k);

 private:
  void build();
  void look(double scale, double opacity);
};

// A bar over a unit: single (hp) or double (hp, rage and the taunt marker).
class FightNormalHp : public HpBar {
 public:
  static std::shared_ptr<FightNormalHp> create(bool second);

  void set_Hp(double t, double delta);
  void set_Rage(double value);
  void setOddBg(bool flag);
  void hp_update(double t);
  void releaseAll();

  bool second = false;
  bool use = false;
  engine::Size size;
  std::shared_ptr<engine::ui::LoadingBar> hpBar;
  std::shared_ptr<engine::ui::LoadingBar> rageBar;
  engine::NodePtr oddBg;
};

// A stack count beside a buff name, or a label of the totem buttons and energy bar.
class FightNumberLabel : public engine::Node {
 public:
  static std::shared_ptr<FightNumberLabel> create(std::string kind, std::string_view layoutPath,
                                                  std::string_view valueChild);
  const char* typeName() const override { return "FightNumberLabel"; }

  // White and val kinds: the value as text, shown only when not 0.
  void setValue(double v);
  // Centres the label in its parent of that size (the white kind 5 px higher).
  void idle(engine::Size parentSize);
  void releaseAll();

  std::string attr;  // the kind: "layer1", "layer2", "white", "val", "blue", "red"
  bool use = false;
  engine::Size size;
  engine::NodePtr layout;
  engine::NodePtr number;  // the child that takes the value

 protected:
  FightNumberLabel() = default;
};

class FightNumberMgr {
 public:
  static constexpr std::string_view kOwner = "FightDataMgr";
  static constexpr const char* kDodgeImage = "image/ui/FightUI/fight_dodge.png";

  FightNumberMgr() = default;
  FightNumberMgr(const FightNumberMgr&) = delete;
  FightNumberMgr& operator=(const FightNumberMgr&) = delete;

  void useRedNumber(NumberAnimation& record, const engine::NodePtr& layer);
  void unRedNumber(NumberAnimation& record);
  // The number node given back without its record (the roles' port).
  void unRedNumber(const engine::NodePtr& number);

  std::shared_ptr<FightNormalHp> useNormalHp();
  std::shared_ptr<FightNormalHp> useNormalHpSecond();
  void unNormalHp(const std::shared_ptr<HpBar>& bar);

  std::shared_ptr<FightNumberLabel> useBuffLayer1();
  std::shared_ptr<FightNumberLabel> useBuffLayer2();
  void unBuffLayer(const std::shared_ptr<FightNumberLabel>& label);

  std::shared_ptr<FightNumberLabel> createTotemNumber(std::string_view kind);
  void unTotemNumber(const std::shared_ptr<FightNumberLabel>& label);

  void releaseAll();

  using NumberList = std::vector<std::shared_ptr<FightNumber>>;
  NumberList& numberList(FightNumber::Kind kind) { return numbers_[kind]; }
  std::size_t liveNumbers() const;

  std::vector<std::shared_ptr<FightNumberLabel>> buffNumberLayer1List;
  std::vector<std::shared_ptr<FightNumberLabel>> buffNumberLayer2List;
  std::vector<std::shared_ptr<FightNumberLabel>> totemNumberList;
  std::vector<std::shared_ptr<FightNormalHp>> normalHpList;
  std::vector<std::shared_ptr<FightNormalHp>> normalHpSecondList;

 private:
  std::shared_ptr<FightNormalHp> freeBar(std::vector<std::shared_ptr<FightNormalHp>>& list, bool second);
  std::shared_ptr<FightNumberLabel> freeLabel(std::vector<std::shared_ptr<FightNumberLabel>>& list,
                                              const char* kind, const char* path);

  NumberList numbers_[7];
};

FightNumberMgr& fightNumberMgr();

}  // namespace view
}  // namespace game::fight
