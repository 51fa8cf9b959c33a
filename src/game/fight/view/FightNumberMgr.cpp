/*
 * Builds and animates the numbers, bars and labels of a fight from layout files. useRedNumber()
 * chooses a kind from the record, FightNumber::create() loads its layout, and idle() places the
 * number afresh from the time since the record's start; unRedNumber() discards it. Bars and labels
 * are instead kept in lists and reused: a use flag marks those handed out, and giving one back
 * detaches it and clears the flag. Missing layouts or children are tolerated, as the methods check
 * their pointers before use. releaseAll() empties the lists.
 */
#include "game/fight/view/FightNumberMgr.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRecords.h"
#include "game/fight/view/UIRoleForFight.h"
#include "manager/LoadMgr.h"
#include "platform/engine/ui/LayoutReader.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"

namespace game::fight::view {

namespace tc = trans::consts;

// Books the layout's textures with the loader under kOwner before the widgets are built. Without a
// loader it only builds the widgets. The result can be null, which callers have to check.
engine::NodePtr readFightLayout(std::string_view path) {
  std::string full = std::string(FightFileMgr::prePath) + std::string(path);
  if (auto* loads = core::Services::current().find<manager::LoadMgr>()) {
    if (auto textures = engine::ui::LayoutReader::readTextures(full)) {
      std::string folder = engine::ui::LayoutReader::folderOf(full);
      for (std::size_t i = 0; i < textures->sheets.size(); ++i) {
        // Sheets and images are paired by position. A sheet without a partner is booked with an
        // empty image name, which must not get the folder in front of it.
        std::string image = i < textures->images.size() ? textures->images[i] : std::string();
        loads->addPlistPool(folder + textures->sheets[i], image.empty() ? image : folder + image,
                            manager::LoadMgr::MANUAL, std::string(FightNumberMgr::kOwner));
      }
    }
  }
  return engine::ui::LayoutReader::widgetFromFile(full);
}

// Handles both text widgets a layout may use for digits. Null or another kind of widget matches
// neither cast and is ignored, so callers need no check of their own.
void setWidgetText(const engine::NodePtr& widget, const std::string& text) {
  if (auto atlas = std::dynamic_pointer_cast<engine::ui::TextAtlas>(widget)) {
    atlas->setString(text);
  } else if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(widget)) {
    label->setString(text);
  }
}

std::string widgetText(const engine::NodePtr& widget) {
  if (auto atlas = std::dynamic_pointer_cast<engine::ui::TextAtlas>(widget)) return atlas->getString();
  if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(widget)) return label->getString();
  return {};
}

namespace {

struct NumberLook {
  const char* layout;
  const char* child;
};
// Indexed by FightNumber::Kind, so the rows must keep the order of that enum. kDodge does not read
// the table, because build() returns first for it.
constexpr NumberLook kLooks[] = {
    {"FightNumber/Number_red.ExportJson", "image"},   {"FightNumber/Number_pink.ExportJson", "image"},
    {"FightNumber/Number_green.ExportJson", "image"}, {"FightNumber/FightCrit.ExportJson", "number"},
    {"FightNumber/FightCritAdd.ExportJson", "number"}, {"FightNumber/FightParry.ExportJson", "number"},
    {nullptr, nullptr},
};

engine::NodePtr child(const engine::NodePtr& root, std::string_view path) {
  return root ? engine::ui::getFieldByPath(root, path) : nullptr;
}

// The frame-driven scale of the heal, parry and dodge numbers.
double frameScale(double n) {
  // Grows by 0.08 a step, holds and shrinks again without a jump: step 3 gives 1.24, steps 5 to 9
  // give 1.4, step 12 gives 1.24 and step 15 is back at 1.
  if (n < 5) return 1 + 0.08 * n;
  if (n < 10) return 1.4;
  if (n < 15) return 1.4 - 0.08 * (n - 10);
  return 1;
}

}  // namespace

// --- floating numbers ---------------------------------------------------------------------

std::shared_ptr<FightNumber> FightNumber::create(Kind kind) {
  // Two steps, so that build() adds its children to a node that is already fully constructed.
  auto n = engine::makeNode<FightNumber>(kind);
  n->build();
  return n;
}

FightNumber::FightNumber(Kind k) : kind(k) {}

void FightNumber::build() {
  const Kind k = kind;
  setCascadeOpacityEnabled(true);
  if (k == kDodge) {
    layout = engine::Sprite::create(FightNumberMgr::kDodgeImage);
    addChild(layout);
    return;
  }
  layout = readFightLayout(kLooks[k].layout);
  // The number then stays an empty node: value is null, and setValue() and look() cope with that.
  if (!layout) return;
  addChild(layout);
  value = child(layout, kLooks[k].child);
  if (!value) core::logMgr().error(std::string("FightNumber: no child ") + kLooks[k].child + " in " + kLooks[k].layout);
}

// oddId matters for the pink kind only, where it can add a status image beside the digits. An id
// of 0, an unknown id or an empty buffname adds none.
void FightNumber::setValue(const std::string& text, std::uint32_t oddId) {
  // The dodge marker has no digits: its size is the empty node's.
  if (kind == kDodge) {
    size = getContentSize();
    return;
  }
  setWidgetText(value, text);
  // Measured after the text is set, as the width depends on the digits.
  size = value ? value->getContentSize() : engine::Size{};
  if (kind != kPink || oddId == 0) return;
  auto odd = server::findOdd(oddId, 1);
  if (!odd || !odd->buffname || odd->buffname->empty()) return;
  // The name becomes part of a file path, so one that is not plain is refused.
  if (!isPlainStyle(*odd->buffname)) {
    core::logMgr().error("FightNumber: a buff image must be a plain name: " + *odd->buffname);
    return;
  }
  url = "image/skillname/buff/" + *odd->buffname + ".png";
  buffImage = engine::Sprite::create(url);
  engine::Size s = buffImage->getContentSize();
  // Places the image to the left of the number's origin: one of 40 by 20 goes to (-40, 10).
  buffImage->setPosition(-s.width, s.height / 2);
  addChild(buffImage);
}

void FightNumber::look(double scale, double opacity) {
  // The scale applies to the whole node, status image included. The clamp below is needed because
  // idle() can run past the end of a fade: a red number at 1100 ms asks for about -73.
  setScale(scale);
  // The status image beside a pink number is no widget of the layout and stays opaque.
  if (layout) layout->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0.0, 255.0)));
}

// Computes position, scale and opacity from t alone, with the kinds below kCrit and the crits on
// fixed millisecond marks, so a skipped call leaves no error behind. The green, parry and dodge
// kinds use the step n, which follows the record's own span.
void FightNumber::idle(double t, const NumberAnimation& record, engine::Vec2 anchor) {
  double e = t - record.startTime;
  double span = record.endTime - record.startTime;
  // Splits the span into 30 steps numbered from 1 to 31: at 300 of 600 ms n is 16. A span of 0 or
  // less counts as finished instead of dividing by zero.
  double n = span > 0 ? std::ceil(std::min(30.0, 30 * e / span)) + 1 : 31;
  double h = record.endPT.y;
  double y = 0, scale = 1, opacity = 255;
  switch (kind) {
    case kRed:
      // The pieces meet without a jump: y is 15 at 125 ms, 35 at 250 and 119 at 875. The scale
      // peaks at 2 at 125 ms, and the number has faded out at 1050 ms with y 203.
      if (e < 125) {
        y = 15 * e / 125, scale = 1 + e / 125;
      } else if (e < 250) {
        y = 15 + 20 * (e - 125) / 125, scale = 2 - (e - 125) / 125;
      } else if (e < 875) {
        y = 35 + 84 * (e - 250) / 625;
      } else {
        y = 119 + 84 * (e - 875) / 175, opacity = 255 - 255 * (e - 875) / 175;
      }
      break;
    case kPink:
      // Fades in while rising to 24 at 175 ms, then climbs to 63 at 500 ms and 113 at 850 ms. It
      // has no fade-out.
      if (e < 175) {
        y = 24 * e / 175, opacity = 255 * e / 175;
      } else if (e < 500) {
        y = 24 + 39 * (e - 175) / 325;
      } else {
        y = 63 + 50 * (e - 500) / 350;
      }
      break;
    case kCrit:
    case kCritAdd:
      // Stays at a fixed height. The scale reaches 1.5 at 100 ms, holds until 200 and is back at 1
      // at 300; the fade runs from 1000 to 1350 ms.
      y = 50;
      if (e < 100) {
        scale = 1 + 0.5 * e / 100;
      } else if (e < 200) {
        scale = 1.5;
      } else if (e < 300) {
        scale = 1.5 - 0.5 * (e - 200) / 100;
      } else if (e >= 1000) {
        opacity = 255 - 255 * (e - 1000) / 350;
      }
      break;
    case kGreen:
    case kParry:
    case kDodge:
      // The rise begins after step 15 and covers two thirds of h by step 31: with h 120 each step
      // adds 5, which makes 80 in all. Green starts 40 higher than the other two.
      y = (kind == kGreen ? 40 : 0) + (n >= 15 ? h / 24 * (n - 15) : 0);
      scale = frameScale(n);
      // Reads the present opacity back, because look() writes one on each call and would otherwise
      // undo a value set elsewhere.
      opacity = layout ? layout->getOpacity() : 255;
      break;
  }
  setPosition(anchor.x, anchor.y + y);
  look(scale, opacity);
}

void FightNumber::releaseAll() {
  removeFromParent();
  if (buffImage) buffImage->removeFromParent();
  buffImage.reset();
}

// --- bars -------------------------------------------------------------------------------

std::shared_ptr<FightNormalHp> FightNormalHp::create(bool second) {
  auto bar = std::make_shared<FightNormalHp>();
  bar->second = second;
  bar->node = readFightLayout(second ? "FightNormal/BloodSecond.ExportJson" : "FightNormal/BloodFirst.ExportJson");
  // Keeps node non-null for the size query below. Missing bars are only logged, since the setters
  // and hp_update() test them.
  if (!bar->node) bar->node = engine::Node::create();
  bar->hpBar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(child(bar->node, "BossBloodUI_hp.hp_bar.hp"));
  if (second) {
    bar->rageBar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(child(bar->node, "BossBloodUI_rage.hp_bar.hp"));
    bar->oddBg = child(bar->node, "progressBg.progressOddBg");
    bar->maxRage = 100;
  }
  if (!bar->hpBar || (second && (!bar->rageBar || !bar->oddBg))) {
    core::logMgr().error("FightNormalHp: a bar layout lacks its named children");
  }
  bar->size = bar->node->getContentSize();
  bar->width = bar->size.width;
  return bar;
}

// Takes a change, not a new value: hp 30 with delta -50 becomes 0. The inner max keeps the upper
// bound from falling below the lower one, which std::clamp does not allow.
void FightNormalHp::set_Hp(double /*t*/, double delta) { hp = std::clamp(hp + delta, 0.0, std::max(0.0, maxHp)); }

// Unlike set_Hp() this takes the new value itself. The first kind of bar has no rage and ignores
// the call.
void FightNormalHp::set_Rage(double value) {
  if (second) rage = std::clamp(value, 0.0, std::max(0.0, maxRage));
}

void FightNormalHp::setOddBg(bool flag) {
  if (second && oddBg) oddBg->setVisible(flag);
}

void FightNormalHp::hp_update(double /*t*/) {
  // Each call closes a quarter of the gap, so the bar glides: from 100 towards 60 it shows 90,
  // then 82.5. The pace therefore depends on how often this is called.
  lastHp = hp + (lastHp - hp) * 0.75;
  // A unit without hp (maxHp 0) shows an empty bar rather than dividing by zero.
  if (hpBar) hpBar->setPercent(maxHp > 0 ? 100 * lastHp / maxHp : 0);
  if (!second) return;
  lastRage = rage + (lastRage - rage) * 0.75;
  if (rageBar) rageBar->setPercent(maxRage > 0 ? 100 * lastRage / maxRage : 0);
}

void FightNormalHp::releaseAll() {
  if (node) node->removeFromParent();
}

// --- labels -----------------------------------------------------------------------------

std::shared_ptr<FightNumberLabel> FightNumberLabel::create(std::string kind, std::string_view layoutPath,
                                                           std::string_view valueChild) {
  auto label = engine::makeNode<FightNumberLabel>();
  label->attr = std::move(kind);
  label->setCascadeOpacityEnabled(true);
  label->layout = readFightLayout(layoutPath);
  if (label->layout) {
    label->addChild(label->layout);
    label->number = child(label->layout, valueChild);
  }
  if (!label->number) {
    core::logMgr().error("FightNumberLabel: no child " + std::string(valueChild) + " in " + std::string(layoutPath));
  }
  label->size = label->number ? label->number->getContentSize() : engine::Size{};
  return label;
}

// Kinds other than "white" and "val" ignore the value. The fraction is cut off, so 3.9 shows as 3,
// and a value of 0 hides the label. size is measured again because idle() centres by it.
void FightNumberLabel::setValue(double v) {
  if (attr != "white" && attr != "val") return;
  std::string text = std::to_string(static_cast<long long>(v));
  setWidgetText(number, text);
  size = number ? number->getContentSize() : engine::Size{};
  setVisible(v != 0);
}

void FightNumberLabel::idle(engine::Size parent) {
  // Centres the label in its parent: a label of 20 by 10 in 100 by 40 goes to (40, 15), and a
  // "white" one to (40, 20).
  double y = (parent.height - size.height) / 2;
  if (attr == "white") y += 5;
  setPosition((parent.width - size.width) / 2, y);
}

void FightNumberLabel::releaseAll() { removeFromParent(); }

// --- the manager ------------------------------------------------------------------------

void FightNumberMgr::useRedNumber(NumberAnimation& record, const engine::NodePtr& layer) {
  // A record keeps its first number, so repeated calls do not add more.
  if (record.number) return;
  std::optional<FightNumber::Kind> kind;
  switch (record.fight_type) {
    case tc::kFightCommon:
      if (record.fight_result == tc::kFightDicHP) {
        // A loss of hp is pink when fight_might is 0 and red otherwise. A common hit with any
        // other result than a loss or a gain shows no number.
        kind = record.orderTarget.fight_might == 0 ? FightNumber::kPink : FightNumber::kRed;
      } else if (record.fight_result == tc::kFightAddHP) {
        kind = FightNumber::kGreen;
      }
      break;
    case tc::kFightCrit:
      // Any result other than a gain counts as a plain crit here.
      kind = record.fight_result == tc::kFightAddHP ? FightNumber::kCritAdd : FightNumber::kCrit;
      break;
    case tc::kFightParry:
      kind = FightNumber::kParry;
      break;
    case tc::kFightDodge:
      kind = FightNumber::kDodge;
      break;
    default:
      break;
  }
  if (!kind) return;
  auto number = FightNumber::create(*kind);
  number->use = true;
  number->setValue("/" + std::to_string(record.orderTarget.fight_value), *kind == FightNumber::kPink ? record.odd_id : 0);
  // Filed by kind, which is how unRedNumber() finds the list again. Without a layer the number is
  // still registered, just not attached.
  numbers_[*kind].push_back(number);
  record.number = number;
  if (layer) layer->addChild(number);
}

void FightNumberMgr::unRedNumber(NumberAnimation& record) {
  if (!record.number) return;
  unRedNumber(record.number);
  // Frees the record, so that useRedNumber() can give it a new number.
  record.number.reset();
}

void FightNumberMgr::unRedNumber(const engine::NodePtr& node) {
  auto number = std::dynamic_pointer_cast<FightNumber>(node);
  if (!number) return;
  auto& list = numbers_[number->kind];
  // number still holds the object after the erase, so it can be released below. Numbers are
  // discarded here, not kept for reuse as bars and labels are.
  std::erase(list, number);
  number->releaseAll();
}

std::size_t FightNumberMgr::liveNumbers() const {
  std::size_t n = 0;
  for (const auto& list : numbers_) n += list.size();
  return n;
}

// Returns the first idle bar or adds one, so the list grows to the highest number in use at once.
// A reused bar still has its earlier hp and rage, which the caller must set anew.
std::shared_ptr<FightNormalHp> FightNumberMgr::freeBar(std::vector<std::shared_ptr<FightNormalHp>>& list,
                                                       bool second) {
  for (const auto& bar : list) {
    if (!bar->use) {
      bar->use = true;
      return bar;
    }
  }
  auto bar = FightNormalHp::create(second);
  bar->use = true;
  list.push_back(bar);
  return bar;
}

std::shared_ptr<FightNormalHp> FightNumberMgr::useNormalHp() { return freeBar(normalHpList, false); }
std::shared_ptr<FightNormalHp> FightNumberMgr::useNormalHpSecond() { return freeBar(normalHpSecondList, true); }

void FightNumberMgr::unNormalHp(const std::shared_ptr<HpBar>& bar) {
  if (!bar) return;
  if (bar->node) bar->node->removeFromParent();
  // The caller does not say which kind the bar is, so both lists are searched by address. The bar
  // stays in its list for freeBar() to hand out again.
  for (auto* list : {&normalHpList, &normalHpSecondList}) {
    for (const auto& b : *list) {
      if (b.get() == bar.get()) b->use = false;
    }
  }
}

// kind and path matter only when a label is made. An idle label is handed out unchecked, so each
// list must hold a single kind.
std::shared_ptr<FightNumberLabel> FightNumberMgr::freeLabel(std::vector<std::shared_ptr<FightNumberLabel>>& list,
                                                            const char* kind, const char* path) {
  for (const auto& label : list) {
    if (!label->use) {
      label->use = true;
      return label;
    }
  }
  auto label = FightNumberLabel::create(kind, path, "number");
  label->use = true;
  list.push_back(label);
  return label;
}

std::shared_ptr<FightNumberLabel> FightNumberMgr::useBuffLayer1() {
  return freeLabel(buffNumberLayer1List, "layer1", "FightNumber/Fight_Normal_Number1.ExportJson");
}
std::shared_ptr<FightNumberLabel> FightNumberMgr::useBuffLayer2() {
  return freeLabel(buffNumberLayer2List, "layer2", "FightNumber/Fight_Normal_Number2.ExportJson");
}

void FightNumberMgr::unBuffLayer(const std::shared_ptr<FightNumberLabel>& label) {
  if (!label) return;
  label->removeFromParent();
  label->use = false;
}

std::shared_ptr<FightNumberLabel> FightNumberMgr::createTotemNumber(std::string_view kind) {
  for (const auto& label : totemNumberList) {
    // All totem kinds share one list, so an idle label must also match in attr.
    if (!label->use && label->attr == kind) {
      label->use = true;
      // Wipes the digits of the last use directly, since setValue() does nothing for the "blue"
      // and "red" kinds.
      setWidgetText(label->number, "0");
      return label;
    }
  }
  std::shared_ptr<FightNumberLabel> label;
  if (kind == "white") {
    label = FightNumberLabel::create("white", "FightTotem/totem_number_cool.json", "image");
  } else if (kind == "blue") {
    label = FightNumberLabel::create("blue", "FightTotem/totem_number_blue.json", "image");
  } else if (kind == "val") {
    label = FightNumberLabel::create("val", "FightTotem/totem_number_val.json", "image");
  } else {
    // Also serves a kind that is none of the other three.
    label = FightNumberLabel::create("red", "FightTotem/totem_number_red.json", "image");
  }
  label->use = true;
  totemNumberList.push_back(label);
  return label;
}

void FightNumberMgr::unTotemNumber(const std::shared_ptr<FightNumberLabel>& label) {
  if (!label) return;
  label->removeFromParent();
  label->use = false;
}

// Detaches everything, idle or in use, and drops the lists' references. An object that a record or
// a caller still points to lives on until that pointer goes, but is no longer handed out.
void FightNumberMgr::releaseAll() {
  for (auto& list : numbers_) {
    for (const auto& n : list) n->releaseAll();
    list.clear();
  }
  for (auto* list : {&buffNumberLayer1List, &buffNumberLayer2List, &totemNumberList}) {
    for (const auto& l : *list) l->releaseAll();
    list->clear();
  }
  for (auto* list : {&normalHpList, &normalHpSecondList}) {
    for (const auto& b : *list) b->releaseAll();
    list->clear();
  }
}

FightNumberMgr& fightNumberMgr() { return core::use<FightNumberMgr>(); }

}  // namespace game::fight::view
