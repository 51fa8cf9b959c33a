/*
 * Builds the floating words and pictures for battle records and the sprites for dropped items, and
 * takes them down again. A useText call picks a builder by the record's attr; the builder makes a
 * widget, fills it and passes it to add, which stores it both in the record and in the list of its
 * kind. While it is shown, idle derives position, scale and opacity from the time since the
 * record's start. unText ends one record, releaseAll clears the text lists, and releaseReward
 * clears the item sprites separately.
 */
#include "game/fight/view/FightTextMgr.h"

#include <algorithm>
#include <cstdio>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/struct/FightRecords.h"
#include "game/fight/view/UIRoleForFight.h"
#include "ui/ports/CoinData.h"

namespace game::fight::view {

namespace {

constexpr const char* kIpsgImage = "image/skillname/skill/juexing.png";
constexpr const char* kIpsgFailImage = "image/skillname/skill/juexing_fail.png";
constexpr const char* kAntiImage = "image/skillname/buff/counterstrike_buffname.png";
constexpr const char* kReboundImage = "image/skillname/buff/reboundper_buff.png";

std::string shortest(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// A name from data becomes part of an image path: plain names only.
std::optional<std::string> imagePath(const std::string& folder, const std::optional<std::string>& name) {
  if (!name || name->empty()) return std::nullopt;
  if (!isPlainStyle(*name)) {
    core::logMgr().error("FightTextMgr: an image name must be a plain name: " + *name);
    return std::nullopt;
  }
  return folder + *name + ".png";
}

}  // namespace

// An id without an Effect row gives an empty text. With PercenValue 1 the amount is in hundredths
// of a percent, so 1200 reads as desc+12%; otherwise it reads as desc+1200.
std::string bonusText(const server::Pair& pair) {
  auto row = server::findEffect(pair.first);
  if (!row) return {};
  std::string desc = row->desc.value_or("");
  if (row->PercenValue.value_or(0) == 1) return desc + "+" + shortest(pair.second / 100) + "%";
  return desc + "+" + shortest(pair.second);
}

// --- widgets ----------------------------------------------------------------------------

std::shared_ptr<FightTextWidget> FightTextWidget::create(Kind kind, const std::string& url) {
  auto w = engine::makeNode<FightTextWidget>(kind, url);
  w->build();
  return w;
}

FightTextWidget::FightTextWidget(Kind k, const std::string& imageUrl) : kind(k), url(imageUrl) {}

// Leaves exactly one of label and image set, and each setData overload returns early when its own
// is missing. An image widget knows its size from here on, a text widget only after setData.
void FightTextWidget::build() {
  const Kind k = kind;
  setCascadeOpacityEnabled(true);
  if (k == kOdd || k == kText) {
    label = engine::ui::Text::create();
    label->setFontSize(22);
    label->setTextColor({255, 255, 2, 255});
    addChild(label);
    return;
  }
  image = engine::Sprite::create(url);
  // The stack count is a child of the image, so the fade set in idle has to pass through the image
  // to reach it.
  image->setCascadeOpacityEnabled(true);
  addChild(image);
  size = image->getContentSize();
}

void FightTextWidget::setData(const std::optional<server::Pair>& pair, const std::optional<std::string>& text) {
  if (!label) return;
  label->setString(text ? *text : pair ? bonusText(*pair) : std::string());
  size = label->getContentSize();
}

void FightTextWidget::setData(const std::optional<trans::SFightOdd>& fightOdd) {
  if (!image) return;
  size = image->getContentSize();
  // A count of 1 or less shows no number. A label borrowed earlier is hidden but kept, so a later
  // count of 2 reuses it.
  if (!fightOdd || fightOdd->now_count <= 1) {
    if (number && number->number) number->number->setVisible(false);
    return;
  }
  if (!number) {
    auto& numbers = fightNumberMgr();
    // The choice of label list reads odd, so odd must be set before this call; without it the
    // second list is used.
    number = odd && odd->attr.value_or(0) == 1 ? numbers.useBuffLayer1() : numbers.useBuffLayer2();
    image->addChild(number);
  }
  setWidgetText(number->number, "/" + std::to_string(fightOdd->now_count));
  if (number->number) {
    number->number->setVisible(true);
    number->size = number->number->getContentSize();
  }
  // Placed after the new text is measured: with an image 100 wide and a number 20 wide, x is 105.
  number->setPosition(size.width + number->size.width / 4, 0);
}

// Each phase starts where the last one stopped, so the motion has no jumps. The end of the record
// is not checked here; the last phase runs on until unText.
void FightTextWidget::idle(double t, const TextAnimation& record, engine::Vec2 anchor, bool mirrored) {
  double e = t - record.startTime;
  double x = anchor.x, y = anchor.y, scale = 1, opacity = 255;
  switch (kind) {
    case kOdd:
    case kText:
    case kBuff:
      // Rises 24 px while fading in, reaches 71 px at 1000 ms and 93 px at 1350 ms. At 100 ms it
      // is 12 px up at about half opacity.
      if (e < 200) {
        y += 24 * e / 200, opacity = 255 * e / 200;
      } else if (e < 1000) {
        y += 24 + 47 * (e - 200) / 800;
      } else {
        y += 71 + 22 * (e - 1000) / 350;
      }
      break;
    // The same three phases sideways: 30 px at 225 ms, 51 px at 1000 ms, 82 px at 1350 ms, to the
    // left when mirrored.
    case kSkill: {
      double s = mirrored ? -1 : 1;
      if (e < 225) {
        x += 30 * s * e / 225, opacity = 255 * e / 225;
      } else if (e < 1000) {
        x += s * (30 + 21 * (e - 225) / 775);
      } else {
        x += s * (51 + 31 * (e - 1000) / 350);
      }
      break;
    }
    default:  // the pop of the marks
      // Shrinks from double to normal size in 200 ms, holds until 1000 ms, then grows back to
      // double while fading out by 1225 ms.
      if (e < 200) {
        scale = 2 - e / 200, opacity = 255 * e / 200;
      } else if (e >= 1000) {
        scale = 1 + (e - 1000) / 225;
        opacity = std::max(0.0, 255 - 255 * (e - 1000) / 225);
      }
      break;
  }
  setPosition(x, y);
  setScale(scale);
  // Before the start time e is negative and so is the opacity; converting that to an unsigned byte
  // unclamped would be undefined.
  setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0.0, 255.0)));
}

// Leaves the manager's lists alone, because FightTextMgr::releaseAll calls this while looping over
// them. Dropping the label after handing it back keeps a second call from returning it twice.
void FightTextWidget::releaseAll() {
  removeFromParent();
  if (number) fightNumberMgr().unBuffLayer(number);
  number.reset();
}

std::shared_ptr<FightItemReward> FightItemReward::create() { return engine::makeNode<FightItemReward>(); }

FightItemReward::FightItemReward() { setScale(0.65); }

void FightItemReward::setData(const trans::S3UInt32& c) {
  coin = c;
  urlItem = ui::coinData().getCoinUrl(c.cate, c.objid).value_or("");
  // The old sprite goes first, so setting another coin does not stack two pictures.
  if (item) item->removeFromParent();
  item = engine::Sprite::create(urlItem);
  addChild(item);
}

void FightItemReward::releaseAll() {
  removeFromParent();
  if (item) item->removeFromParent();
  item.reset();
}

// --- the manager ------------------------------------------------------------------------

void FightTextMgr::add(TextAnimation& record, const std::shared_ptr<FightTextWidget>& widget,
                       const engine::NodePtr& layer) {
  // A null layer leaves the widget without a parent, though it is still listed and held by the
  // record.
  widget->use = true;
  lists_[widget->kind].push_back(widget);
  record.text = widget;
  if (layer) layer->addChild(widget);
}

// Each builder does nothing when the record already has a widget, so repeated calls for one record
// are harmless.
void FightTextMgr::useText(TextAnimation& record, const engine::NodePtr& layer) {
  switch (record.attr) {
    case 0: return useTextIpsg(record, layer);
    case 1: return useTextSkill(record, layer);
    case 2: return useTextBuff(record, layer);
    case 3: return useTextIpsgFail(record, layer);
    case 4: return useTextOdd(record, layer);
    case 5: return useTextPlain(record, layer);
    case 6: return useTextAnti(record, layer);
    default: return useTextReboundPer(record, layer);
  }
}

void FightTextMgr::useTextIpsg(TextAnimation& record, const engine::NodePtr& layer) {
  if (!record.text) add(record, FightTextWidget::create(FightTextWidget::kIpsg, kIpsgImage), layer);
}

void FightTextMgr::useTextIpsgFail(TextAnimation& record, const engine::NodePtr& layer) {
  if (!record.text) add(record, FightTextWidget::create(FightTextWidget::kIpsgFail, kIpsgFailImage), layer);
}

void FightTextMgr::useTextAnti(TextAnimation& record, const engine::NodePtr& layer) {
  if (!record.text) add(record, FightTextWidget::create(FightTextWidget::kAnti, kAntiImage), layer);
}

void FightTextMgr::useTextReboundPer(TextAnimation& record, const engine::NodePtr& layer) {
  if (!record.text) add(record, FightTextWidget::create(FightTextWidget::kRebound, kReboundImage), layer);
}

void FightTextMgr::useTextSkill(TextAnimation& record, const engine::NodePtr& layer) {
  if (record.text || !record.skill) return;
  auto url = imagePath("image/skillname/skill/", record.skill->skillname);
  // Without a usable name record.text stays empty, so a later call tries again.
  if (!url) return;
  auto w = FightTextWidget::create(FightTextWidget::kSkill, *url);
  w->skill = record.skill;
  add(record, w, layer);
}

void FightTextMgr::useTextBuff(TextAnimation& record, const engine::NodePtr& layer) {
  if (record.text || !record.odd) return;
  const std::optional<std::string>& name =
      record.val == "buffeffectname" ? record.odd->buffeffectname : record.odd->buffname;
  auto url = imagePath("image/skillname/buff/", name);
  if (!url) return;
  auto w = FightTextWidget::create(FightTextWidget::kBuff, *url);
  // Must come before setData, which reads odd to choose the stack label.
  w->odd = record.odd;
  w->setData(record.fightOdd);
  add(record, w, layer);
}

void FightTextMgr::useTextOdd(TextAnimation& record, const engine::NodePtr& layer) {
  if (record.text) return;
  auto w = FightTextWidget::create(FightTextWidget::kOdd);
  w->setData(record.s2, std::nullopt);
  add(record, w, layer);
}

void FightTextMgr::useTextPlain(TextAnimation& record, const engine::NodePtr& layer) {
  if (record.text) return;
  auto w = FightTextWidget::create(FightTextWidget::kText);
  w->setData(std::nullopt, record.val);
  add(record, w, layer);
}

// The local pointer keeps the widget alive while the list and the record let go of it. Its kind
// selects the list, so kind must not change after add. With odd and skill cleared, a skill or buff
// record cannot build a new widget until they are set again.
void FightTextMgr::unText(TextAnimation& record) {
  auto w = std::dynamic_pointer_cast<FightTextWidget>(record.text);
  if (!w) return;
  std::erase(lists_[w->kind], w);
  w->releaseAll();
  record.text.reset();
  record.odd.reset();
  record.skill.reset();
}

std::shared_ptr<FightItemReward> FightTextMgr::useItemReward(const trans::S3UInt32& coin) {
  auto item = FightItemReward::create();
  item->setData(coin);
  item->use = true;
  // The caller places the sprite in the scene; the list keeps it until releaseReward, even after
  // unItemReward.
  itemRewardList.push_back(item);
  return item;
}

void FightTextMgr::unItemReward(DropAnimation& record) {
  auto item = std::dynamic_pointer_cast<FightItemReward>(record.itemView);
  if (!record.itemView) return;
  // The view is detached and dropped whatever its type; the flag exists only on a FightItemReward.
  if (item) item->use = false;
  record.itemView->removeFromParent();
  record.itemView.reset();
}

// Records are not touched and still hold their widgets; a later unText then finds nothing to erase
// and just clears the record.
void FightTextMgr::releaseAll() {
  for (auto& list : lists_) {
    for (const auto& w : list) w->releaseAll();
    list.clear();
  }
}

void FightTextMgr::releaseReward() {
  for (const auto& item : itemRewardList) item->releaseAll();
  itemRewardList.clear();
}

std::size_t FightTextMgr::liveTexts() const {
  std::size_t n = 0;
  for (const auto& list : lists_) n += list.size();
  return n;
}

FightTextMgr& fightTextMgr() { return core::use<FightTextMgr>(); }

}  // namespace game::fight::view
