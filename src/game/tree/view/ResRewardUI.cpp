/*
 * Builds the tree's two information windows: a two-tab one for gathered rewards and per-level
 * gains, and one for fixed rule text. The first fills both tabs during ctor from resFightData()
 * and the server tables, then selects tab 1; later tab switches change only visibility, textures
 * and the cue text, so the figures stay as they were at build time. Small builders turn a tree
 * level into a titled item with value lines, and buildRules stacks those items. The rule text
 * window instead refills its scroll view on every onShow.
 */
#include "game/tree/view/ResRewardUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/Services.h"
#include "game/tree/ResFightData.h"
#include "game/tree/view/TreeViewKit.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/ArenaTables.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"
#include "ui/ports/CoinData.h"

namespace game::tree::view {

namespace {

// Indexed by the same i as the rows in buildRewards, so the order must stay protect, random, tree
// reward.
const char* const kRowLabels[] = {"img01", "img08", "img06"};

// The negated comparisons also reject NaN, which a plain "< 0" test would let through to the
// unsigned casts. An empty name leaves a line such as "X20".
std::string coinName(double cate, double objid) {
  if (!(cate >= 0) || !(objid >= 0)) return {};
  return ui::coinData()
      .getCoinName(static_cast<std::uint32_t>(cate), static_cast<std::uint32_t>(objid))
      .value_or("");
}

// The cast drops the fraction, so 12.9 gives "12"; to_string on the double itself would print
// "12.900000".
std::string number(double v) {
  return std::to_string(static_cast<long long>(v));
}

// One level-rule item: its title and up to four value lines.
engine::NodePtr ruleItem(const std::string& title, const std::vector<std::string>& values) {
  const bool tall = values.size() > 2;
  auto item = ui::getLayout(std::string(kFolder) + "rewardUI/" +
                            (tall ? "ResRuleItem2.ExportJson" : "ResRuleItem1.ExportJson"));
  if (!item) return item;
  setText(child(item, "title"), title);
  // All four labels are written, so the ones without a value lose whatever text the layout gave
  // them. A fifth value would be ignored.
  for (std::size_t k = 0; k < 4; ++k)
    setText(child(item, "value" + std::to_string(k + 1)), k < values.size() ? values[k] : "");
  return item;
}

// The first bless row decides how many lines there are and which coins they name; rows 2 and 3 add
// only their amounts at the same position. Without a first row for the level, the item is just the
// "level is full" title.
engine::NodePtr blessItem(std::uint32_t level) {
  auto low = server::findTreeBless(level, 1);
  if (!low) return ruleItem("等级已满", {});
  auto mid = server::findTreeBless(level, 2);
  auto high = server::findTreeBless(level, 3);
  std::vector<std::string> values;
  for (std::size_t k = 0; k < low->rewards.size() && k < 4; ++k) {
    const auto& r = low->rewards[k];
    std::string line = coinName(r.cate, r.objid) + "X" + number(r.val);
    // Both slashes stay even when a row is missing: amounts 10, 20 and 30 give "X10/20/30", and
    // without the middle row "X10//30".
    line += "/" + (mid && k < mid->rewards.size() ? number(mid->rewards[k].val) : std::string());
    line += "/" + (high && k < high->rewards.size() ? number(high->rewards[k].val) : std::string());
    values.push_back(line);
  }
  return ruleItem(fill("%s级世界树每次初/中/高祝福可获得：", {std::to_string(level)}), values);
}

engine::NodePtr hourlyItem(std::uint32_t level) {
  auto base = server::findTreeBase(level);
  if (!base) return ruleItem("等级已满", {});
  std::vector<std::string> values;
  // The cap of four matches the number of value labels that ruleItem fills.
  for (std::size_t k = 0; k < base->rewards.size() && k < 4; ++k)
    values.push_back(coinName(base->rewards[k].cate, base->rewards[k].objid) + "X" +
                     number(base->rewards[k].val));
  return ruleItem(fill("%s级世界树每小时可获得：", {std::to_string(level)}), values);
}

}  // namespace

// --- rewards and rules -----------------------------------------------------------------

void ResRewardAndRuleUI::ctor() {
  for (int i = 1; i <= 2; ++i) {
    auto b = field("btn" + std::to_string(i));
    // A missing button is pushed too, so btnList[i - 1] always belongs to tab i; the null check
    // therefore comes after this line.
    btnList.push_back(b);
    if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(child(b, "icon")))
      icon->loadTexture("ResReward/btn_n" + std::to_string(i) + ".png",
                        engine::ui::TextureResType::kPlist);
    if (!b) continue;
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [this, i](const display::TouchArgs&) {
      // The test for the current tab sits here and not in setPage, because index already starts at
      // 1 and ctor's setPage(1) must still do its work.
      if (i != index) setPage(i);
    });
  }
  btns = field("btns");
  field("btns.icon");
  scrollView = field("scrollView");
  ruleCon = field("ruleCon");
  cueTxt = field("cueTxt");
  bg2 = field("bg2");
  if (cueTxt && bg2) {
    const auto p = bg2->getPosition();
    const auto s = bg2->getContentSize();
    // With bg2 at x 100 and 400 wide, the text lands at x 300, 18 above bg2's own y.
    cueTxt->setPosition({p.x + s.width / 2, p.y + 18});
  }
  if (auto close = field("closeBtn")) {
    ui::createScaleButton(close);
    ui::addTouchEnded(close, [](const display::TouchArgs&) {
      core::command().run("ui hide", {std::string(kName)});
    });
  }
  // Both builders need scrollView and ruleCon, so they run after the fields are resolved.
  buildRewards();
  buildRules();
  setPage(1);
}

// Values other than 1 and 2 are ignored and leave the current tab as it is. The chosen tab's
// button is hidden and the shared btns node, showing the selected texture, moves to that button's
// height. For tab 2, btnList[0] is shown, btnList[1] is hidden and btns takes the y of btnList[1].
void ResRewardAndRuleUI::setPage(int tab) {
  if (tab != 1 && tab != 2) return;
  index = tab;
  for (std::size_t i = 0; i < btnList.size(); ++i)
    setShown(btnList[i], static_cast<int>(i) + 1 != tab);
  if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(child(btns, "icon")))
    icon->loadTexture("ResReward/btn_s" + std::to_string(tab) + ".png",
                      engine::ui::TextureResType::kPlist);
  if (btns && static_cast<std::size_t>(tab) <= btnList.size() &&
      btnList[static_cast<std::size_t>(tab - 1)]) {
    auto p = btns->getPosition();
    btns->setPosition({p.x, btnList[static_cast<std::size_t>(tab - 1)]->getPosition().y});
  }
  setShown(scrollView, tab == 1);
  setShown(ruleCon, tab == 2);
  setText(cueTxt, tab == 1 ? "每日6点通过邮件发放奖励" : "");
}

// Lays out one horizontal row per reward source, at heights 0, 150 and 300. Old nodes and their
// cells are dropped together first, so a second run would not double the content.
void ResRewardAndRuleUI::buildRewards() {
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(scrollView);
  if (!view) return;
  auto& model = resFightData();
  const std::vector<std::vector<trans::S3UInt32>> rows = {
      model.getProtectReward(), model.getRandomReward(), model.getTreeReward()};
  auto inner = view->getInnerContainer();
  inner->removeAllChildren();
  cells.clear();
  std::size_t widest = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double base = static_cast<double>(i) * kRowStep;
    auto label = engine::Sprite::createWithSpriteFrameName(std::string("ResReward/") +
                                                           kRowLabels[i] + ".png");
    label->setAnchorPoint({0, 0.5});
    label->setPosition({5, base + 115});
    inner->addChild(label);
    if (rows[i].empty()) {
      auto none = engine::ui::Text::create("（暂无）", "", 22);
      none->setTextColor({255, 255, 0, 255});
      none->setAnchorPoint({0, 0.5});
      none->setPosition({140, base + 127});
      inner->addChild(none);
      continue;
    }
    widest = std::max(widest, rows[i].size());
    for (std::size_t k = 0; k < rows[i].size(); ++k) {
      auto cell = rewardCell(rows[i][k], kName);
      // A cell that could not be built leaves a gap, because the position comes from k and not
      // from the number of cells placed.
      if (!cell || !cell->node) continue;
      cell->node->setPosition({static_cast<double>(k) * kCellStep, base});
      inner->addChild(cell->node);
      cells.push_back(cell);
    }
  }
  // The last cell needs no gap after it: five cells give 5 * 135 - 18 = 657. With no rewards at
  // all the width is 0 instead of -18.
  const double width = widest ? static_cast<double>(widest) * kCellStep - kCellGap : 0;
  view->setInnerContainerSize({width, view->getContentSize().height});
}

void ResRewardAndRuleUI::buildRules() {
  if (!ruleCon) return;
  ruleCon->removeAllChildren();
  auto& model = resFightData();
  // Until the tree info has arrived the rule tab stays empty.
  if (!model.treeInfo) return;
  const std::uint32_t level = model.treeInfo->info.simple.level;
  // Stacked upwards; read from the top: hourly now, hourly next, separator, bless now, bless next.
  std::vector<engine::NodePtr> items = {blessItem(level + 1), blessItem(level)};
  auto line = engine::Sprite::createWithSpriteFrameName("ResReward/img11.png");
  line->setAnchorPoint({0, 0});
  items.push_back(line);
  items.push_back(hourlyItem(level + 1));
  items.push_back(hourlyItem(level));
  double y = 70;
  for (const auto& item : items) {
    if (!item) continue;
    // Only the separator is indented by 5. Each item moves y by its own height plus 20, so one 100
    // high at y 70 puts the next at 190; a null item takes no space.
    item->setPosition({item == line ? 5.0 : 0.0, y});
    ruleCon->addChild(item);
    y += item->getContentSize().height + 20;
  }
}

// --- rule text -------------------------------------------------------------------------

std::vector<std::string> ResRuleUI::ruleLines() {
  const char* const text[] = {"1、世界之树每小时产出宝石、强化石等材料，",
                              "   世界之树等级越高，产出越多。",
                              "2、祝福世界之树可获得奖励和世界之树经验，",
                              "   世界之树每次升级都可获得大礼包。",
                              "3、奖励界面可查看已获得的奖励，",
                              "   部分奖励每日6点通过邮件发放。",
                              "4、掠夺其他玩家可获得对方世界之树1小时的产出，",
                              "   每次掠夺战斗消耗1次掠夺次数。",
                              "5、同一次掠夺中，战斗后英雄血量不会恢复，",
                              "   图腾能量会延续到下一场战斗。",
                              "6、点击防守按钮可设置防守阵容，",
                              "   并可邀请好友协助防守。",
                              "7、协助防守一定时间可获得奖励。",
                              "8、领地上会不定时出现随机事件，可获得丰厚奖励。"};
  std::vector<std::string> lines;
  // Each line carries its own font tag and break, since onShow renders every line with a separate
  // rich text call.
  for (const char* l : text) lines.push_back(std::string("[font=JJ_2]  ") + l + "[br]");
  return lines;
}

void ResRuleUI::ctor() {
  name = field("name");
  scrollview = field("scrollview");
  // The layout is the arena's rule window, so its title picture is replaced here.
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(name))
    img->loadTexture("image/ui/TrialUI/TrialMainUI/TrialRuleTitle.png");
}

void ResRuleUI::onShow() {
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(scrollview);
  if (!view) return;
  auto inner = view->getInnerContainer();
  const auto size = view->getInnerContainerSize();
  const double height = size.height + kGrowth;
  view->setInnerContainerSize({size.width, height});
  inner->removeAllChildren();
  // Rows start at the top edge and go down 35 at a time, which puts the fourteenth 455 below the
  // first.
  double y = height;
  for (const auto& line : ruleLines()) {
    auto row = engine::Node::create();
    row->setPosition({0, y});
    inner->addChild(row);
    ui::RichTextUtil::DisposeRichText(line, row);
    y -= kLineStep;
  }
}

void registerRewardWindows() {
  ui::createUIClass<ResRewardAndRuleUI>(ResRewardAndRuleUI::kName, ResRewardAndRuleUI::kLayout,
                                        ui::kPopSmallToBig);
  ui::createUIClass<ResRuleUI>(ResRuleUI::kName, ResRuleUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game::tree::view
