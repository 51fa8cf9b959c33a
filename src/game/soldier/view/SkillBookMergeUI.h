#pragma once
// SkillBookMergeUI: gets the book of a hero's next quality step onto the hero. The left
// panel shows the book, its bonuses and the level it needs, and one main button: wear it
// when the bag holds it, list its sources when it has no recipe, else open the merge path.
// The merge path walks the recipe tree (the path is `show_stack`), shows each material's
// held and needed count, lists where a material without a recipe comes from, and runs the
// one-tap chain that makes every missing intermediate and then the book. Each merge and
// the wearing wait on the session's ledger (game/session/WaitedRequests.h): a chain's
// merge refused or unanswered stops the chain.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/player/AlteractData.h"
#include "game/session/WaitedRequests.h"
#include "game/soldier/SkillBookRules.h"
#include "platform/engine/Node.h"
#include "ui/TableLists.h"
#include "ui/UIClass.h"

namespace game {

class AlteractyTipsUI;

// An item's quality frame and icon at the node's origin; the icon (`item_icon`) takes the
// taps. An item id without a row gives an empty node.
struct SkillBookItem {
  static engine::NodePtr create(std::uint32_t itemId, double scale);
  static engine::NodePtr iconOf(const engine::NodePtr& item);
};

class SkillBookMergeUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "SkillBookMergeUI";
  static inline const std::string kFolder = "image/ui/SkillBookMergeUI/";
  static constexpr double kChainDelay = 0.5;
  static constexpr double kAnswerWait = 10;  // seconds a merge or the wearing waits

  // Kept on the class: the book and the hero that is to wear it.
  static inline std::uint32_t target_id = 0;
  static inline std::uint32_t soldier_guid = 0;
  static void showUI(std::uint32_t bookId, std::uint32_t heroGuid);

  const char* typeName() const override { return "SkillBookMergeUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void refreshLeft();
  void refreshCounts();
  void onMainButton();
  void equipSkill();
  void getSkill();
  void openMergePath();
  void drawMerge();
  void onMerge();
  void chainStep(std::uint32_t itemId, std::int64_t count);
  void onMergeResult(std::uint32_t recipeId);
  void tapMaterial(std::uint32_t itemId);
  void cutPath(std::size_t entry);  // keeps entries 0..entry
  void showSources(std::uint32_t itemId);
  void backFromSources();
  void tapSource(std::size_t index);

  int btn_usage = skillbook_rules::kUsageEquip;
  std::vector<std::uint32_t> show_stack;
  bool right_panel_show = false;
  std::vector<engine::NodePtr> merge_panel_child_to_clear;
  int source_panel_child_tag = 0;
  std::shared_ptr<std::vector<AlteractData::RowPtr>> copy_list = std::make_shared<std::vector<AlteractData::RowPtr>>();
  std::shared_ptr<ui::TableView> tableView;
  std::optional<std::uint32_t> recurseMergeTarget;
  std::shared_ptr<AlteractyTipsUI> subWin;
  engine::NodePtr rich_text, level_rich_text;
  engine::NodePtr bookIcon;
  std::uint32_t sourceItem = 0;  // the material whose sources are shown

 private:
  void placeRight();
  // Sends one merge and puts it on the ledger.
  WaitedRequests::Id sendMerge(std::uint32_t recipeId, std::int64_t count);
  // Puts an item request just sent (its catalogue name, its reply) on the ledger, in the
  // place of the item model's plain entry for it; `stopped` is told of its refusal or
  // time-out.
  WaitedRequests::Id waitFor(const char* kind, const char* reply, std::vector<std::string> refusals,
                             std::function<void(WaitedRequests::Id)> stopped);
  WaitedRequests::Id chainMerge_ = 0;  // the chain's merge in flight
  core::TimerId nextFrame_ = 0;
  core::TimerId chainTimer_ = 0;
  core::EventMgr::EventList events_;
};

void registerSkillBookMergeUI();

}  // namespace game
