#pragma once
// FightTextMgr: the words and pictures that float over a role in a battle (skill and buff
// names, the awakening and counter-attack marks, bonus and free texts) and the sprites of
// dropped items. A widget is made when its record starts and released when it ends; the
// only shared widgets are the buff stack counts, borrowed from FightNumberMgr.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/fight/view/FightNumberMgr.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Records.h"

namespace game::fight {

struct TextAnimation;
struct DropAnimation;
class FightRole;

namespace view {

class FightTextWidget : public engine::Node {
 public:
  // The record kinds (`attr`), each with its list.
  enum Kind { kIpsg = 0, kSkill = 1, kBuff = 2, kIpsgFail = 3, kOdd = 4, kText = 5, kAnti = 6, kRebound = 7 };
  static std::shared_ptr<FightTextWidget> create(Kind kind, const std::string& url = {});
  const char* typeName() const override { return "FightTextWidget"; }

  // Bonus or free text: the text when given, else the Effect row's description and amount.
  void setData(const std::optional<server::Pair>& pair, const std::optional<std::string>& text);
  // A buff's stack count beside its image.
  void setData(const std::optional<trans::SFightOdd>& fightOdd);
  // Places the widget for run time t (ms) over the anchor; role: the skill name's facing.
  void idle(double t, const TextAnimation& record, engine::Vec2 anchor, bool mirrored);
  void releaseAll();

  Kind kind;
  bool use = false;
  engine::Size size;
  std::string url;
  server::SkillPtr skill;
  server::OddPtr odd;
  std::shared_ptr<FightNumberLabel> number;  // a buff's stack count label
  std::shared_ptr<engine::Sprite> image;
  std::shared_ptr<engine::ui::Text> label;

 protected:
  FightTextWidget(Kind k, const std::string& imageUrl);

 private:
  void build();
};

class FightItemReward : public engine::Node {
 public:
  static std::shared_ptr<FightItemReward> create();
  const char* typeName() const override { return "FightItemReward"; }
  void setData(const trans::S3UInt32& c);
  void releaseAll();

  std::shared_ptr<engine::Sprite> item;
  trans::S3UInt32 coin;
  std::string urlItem;
  bool use = false;
  bool enable = false;  // sent to the drop box

 protected:
  FightItemReward();
};

// The bonus text of an attribute change: desc + "+" + amount (a percentage for
// PercenValue 1), numbers in their shortest form.
std::string bonusText(const server::Pair& pair);

class FightTextMgr {
 public:
  FightTextMgr() = default;
  FightTextMgr(const FightTextMgr&) = delete;
  FightTextMgr& operator=(const FightTextMgr&) = delete;

  // By the record's attr (any other value: the rebound mark).
  void useText(TextAnimation& record, const engine::NodePtr& layer);
  void useTextIpsg(TextAnimation& record, const engine::NodePtr& layer);
  void useTextSkill(TextAnimation& record, const engine::NodePtr& layer);
  void useTextBuff(TextAnimation& record, const engine::NodePtr& layer);
  void useTextIpsgFail(TextAnimation& record, const engine::NodePtr& layer);
  void useTextOdd(TextAnimation& record, const engine::NodePtr& layer);
  void useTextPlain(TextAnimation& record, const engine::NodePtr& layer);
  void useTextAnti(TextAnimation& record, const engine::NodePtr& layer);
  void useTextReboundPer(TextAnimation& record, const engine::NodePtr& layer);
  void unText(TextAnimation& record);

  std::shared_ptr<FightItemReward> useItemReward(const trans::S3UInt32& coin);
  void unItemReward(DropAnimation& record);
  void releaseAll();
  void releaseReward();

  using List = std::vector<std::shared_ptr<FightTextWidget>>;
  List& list(FightTextWidget::Kind kind) { return lists_[kind]; }
  std::size_t liveTexts() const;
  std::vector<std::shared_ptr<FightItemReward>> itemRewardList;

 private:
  void add(TextAnimation& record, const std::shared_ptr<FightTextWidget>& widget, const engine::NodePtr& layer);

  List lists_[8];
};

FightTextMgr& fightTextMgr();

}  // namespace view
}  // namespace game::fight
