/*
 * Fills a fixed layout with one equipment piece's details and the player's progress towards its
 * suits. ctor loads the layout and builds the background and close button; setData then stores the
 * record and runs render, which picks the titled or plain form, has updateInfo write the fields,
 * and sizes the panel. The layout is reused for later pieces, so whatever one piece hides or
 * recolours has to be set again for the next.
 */
#include "manager/tips/TipsEquip.h"

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIFactory.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/ports/EquipmentTips.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/ItemTables.h"
#include "ui/ports/ItemData.h"

namespace manager::tips {

namespace {

constexpr engine::Color3B kMainAttr{49, 255, 22};
constexpr engine::Color3B kSlaveAttr{83, 233, 255};
constexpr engine::Color3B kReached{49, 255, 22};
constexpr engine::Color3B kMissingNum{255, 0, 0};
constexpr engine::Color3B kWhiteBonusOpen{232, 161, 97};
constexpr engine::Color3B kSuitBonusOpen{110, 110, 110};
// Index i belongs to layout row arr(i+1), so this order has to match the rows in the layout.
constexpr int kSuitQualities[TipsEquip::kSuitRows] = {ports::kCoinEquipGreen, ports::kCoinEquipBlue,
                                                      ports::kCoinEquipPurple};
// The "/6" in the suit labels is written out separately and has to change together with this
// number.
constexpr int kSuitPieces = 6;

// The text is written only when the node is a Text, while the colour goes to any node; a null node
// is ignored, so callers can pass a lookup result unchecked.
void setText(const engine::NodePtr& node, const std::string& text,
             std::optional<engine::Color3B> colour = std::nullopt) {
  if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
  if (node && colour) node->setColor(*colour);
}

// The cast drops the fraction: 45.9 becomes "45".
std::string wholeText(double v) {
  return std::to_string(static_cast<long long>(v));
}

}  // namespace

void TipsEquip::ctor() {
  width = kWidth;
  height = kTitledHeight;
  content = ui::getLayout(kContentLayout);
  // The 1 by 1 size is a placeholder until render sets the real one.
  bg = display::UIFactory::getScale9Sprite(kBgFrame, {28, 28, 1, 1}, {1, 1}, shared_from_this());
  if (content) {
    bg->addChild(content);
    for (int i = 0; i < kSuitRows; ++i) {
      // Read here, before updateInfo recolours a row, so the layout's own colour is what gets
      // kept. A row that is absent stays empty and is skipped on restore.
      if (auto row = contentField("arr" + std::to_string(i + 1))) arrColours_[i] = row->getColor();
    }
  } else {
    core::logMgr().error("TipsEquip: no layout " + kContentLayout);
  }
  setContentSize({width, height});
  // The button is a child of this window and holds the callback, so capturing an owning pointer
  // would make a cycle that keeps the window alive.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  base_close = display::UIFactory::getButton(
      kCloseFrame, shared_from_this(), 0, 0, kCloseZ, engine::ui::TextureResType::kPlist,
      [weak](engine::Node*) {
        if (auto self = std::dynamic_pointer_cast<TipsEquip>(weak.lock())) self->onCloseReleased();
      },
      true);
}

void TipsEquip::onCloseReleased() {
  core::Services* root = core::Services::currentOrNull();
  if (ActionMgr* a = root ? root->find<ActionMgr>() : nullptr) a->save("UI", kCloseTrail);
  if (PopMgr* pop = root ? root->find<PopMgr>() : nullptr) {
    pop->removeWindow(std::static_pointer_cast<ui::UIWindow>(shared_from_this()));
  }
}

engine::NodePtr TipsEquip::contentField(const std::string& path) const {
  return content ? ui::fieldPath(*content, path) : nullptr;
}

void TipsEquip::setData(const core::Value& d, const core::Value& extra) {
  // Both values are stored first because render and updateInfo read them from the fields.
  data = d;
  exData = extra;
  guarded("render", [this] { render(); });
}

void TipsEquip::render() {
  if (!bg) return;
  if (title) {
    title->removeFromParent();
    title = nullptr;
  }
  const core::Value& quality = exData.get("quality");
  // A quality that is absent or not a number selects the plain panel.
  if (quality.isNumber()) {
    title = ui::getLayout(kTitleLayout);
    if (title) {
      bg->addChild(title);
      title->setPosition(0, kTitleY);
      if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(
              ui::fieldPath(*title, "qualityIcon"))) {
        // Quality 3 loads "equiptip_type3.png".
        icon->loadTexture("equiptip_type" + std::to_string(quality.asInt()) + ".png",
                          engine::ui::TextureResType::kPlist);
      }
    } else {
      core::logMgr().error("TipsEquip: no layout " + kTitleLayout);
    }
    // The title was added to the same parent later, so the content is raised to stay in front of
    // it.
    if (content) content->setLocalZOrder(kContentZ);
    // The window is 540 high and the background 480, which leaves 60 above it for the title; the
    // title's origin at 450 lies 30 below the background's top edge.
    height = kTitledHeight;
    bgHeight = kTitledBgHeight;
  } else {
    height = kPlainHeight;
    bgHeight = kPlainHeight;
  }
  updateInfo();
  bg->setContentSize({kWidth, bgHeight});
  setContentSize({kWidth, height});
  // Measured from the window's height, not the background's: (461, 510) with a title and (461,
  // 430) without.
  base_close->setPosition(kWidth - kCloseInset, height - kCloseInset);
}

void TipsEquip::updateInfo() {
  if (!content) return;
  const std::optional<trans::SUserItem> piece = ports::readEquipRecord(data);
  // An unreadable record also ends as a null row, so the check below covers both cases and the
  // later dereference of piece needs none.
  server::ItemPtr row = piece ? server::findItem(piece->item_id) : nullptr;
  if (!row) {
    core::logMgr().error("TipsEquip: no item row for the equipment " + data.toText());
    // Only the fill is skipped; render still sizes the panel and places the close button.
    return;
  }
  const trans::SUserItem& rec = *piece;
  const int tier = static_cast<int>(row->level.value_or(0));
  const int equipType = static_cast<int>(row->equip_type.value_or(0));

  // Icon, name and the three fixed rows.
  const int q = ui::getItemQuality(*row, &rec);
  if (auto bgImage =
          std::dynamic_pointer_cast<engine::ui::ImageView>(contentField("itemLay.itemBg"))) {
    bgImage->loadTexture(ui::getItemBgUrl(q));
  }
  ui::setItemUlr(contentField("itemLay.icon"), rec.item_id);
  setText(contentField("itemLay.name"), row->name.value_or(""), ui::getItemColor(q));
  setText(contentField("info_1.value"), ports::getEquipTypeName(equipType));
  setText(contentField("info_2.value"), "T" + std::to_string(tier));
  setText(contentField("info_3.value"), wholeText(row->limitlevel.value_or(0)));
  setText(contentField("score_num"),
          "评分:" + std::to_string(ports::getEquipmentScore(&rec, tier)));

  // Main attributes, then the random ones, while the layout has rows.
  int next = kFirstAttrRow;
  // Rows are filled from info_4 upwards, and lines beyond the last row in the layout are dropped.
  // Five lines use info_4 to info_8, and the loop after this one hides info_9 to info_15.
  for (const ports::AttrLine& line : ports::equipAttrLines(*row, &rec)) {
    engine::NodePtr info = contentField("info_" + std::to_string(next));
    if (!info) break;
    // An earlier piece with fewer attributes may have hidden this row.
    info->setVisible(true);
    // A random attribute has a fixed label and puts its name into the value, while a main
    // attribute uses its name as the label.
    if (line.random) {
      setText(info, "随机属性：");
      setText(contentField("info_" + std::to_string(next) + ".value"),
              line.name + std::to_string(line.value), kSlaveAttr);
    } else {
      setText(info, line.name + "：");
      setText(contentField("info_" + std::to_string(next) + ".value"), std::to_string(line.value),
              kMainAttr);
    }
    ++next;
  }
  for (; next <= kLastAttrRow; ++next) {
    if (auto info = contentField("info_" + std::to_string(next))) info->setVisible(false);
  }

  // The white suit, then green, blue and purple.
  const int white = ports::getEquipmentCountForQuality(equipType, tier, ports::kCoinEquipWhite);
  const bool whiteDone = white >= kSuitPieces;
  // The blank before "/6" leaves room for the count, which is the separate num field with its own
  // colour.
  setText(contentField("midInfo"), "T" + std::to_string(tier) + "套装(   /6)：");
  setText(contentField("midInfo.num"), std::to_string(white), whiteDone ? kReached : kMissingNum);
  setText(contentField("midInfo.add"),
          ports::equipSuitBonusText(tier, ports::kCoinEquipWhite, equipType),
          whiteDone ? kReached : kWhiteBonusOpen);
  for (int i = 0; i < kSuitRows; ++i) {
    const std::string name = "arr" + std::to_string(i + 1);
    engine::NodePtr arr = contentField(name);
    if (!arr) continue;
    const int quality = kSuitQualities[i];
    const int n = ports::getEquipmentCountForQuality(equipType, tier, quality);
    const bool done = n >= kSuitPieces;
    setText(arr, "全身" + ports::getEquipmentQualityName(quality) + "装(   /6)：");
    if (done) {
      arr->setColor(kReached);
    } else if (arrColours_[i]) {
      // Undoes the green that an earlier piece with a finished suit may have left on this row.
      arr->setColor(*arrColours_[i]);
    }
    setText(contentField(name + ".num" + std::to_string(i + 1)), std::to_string(n),
            done ? kReached : kMissingNum);
    engine::NodePtr add = contentField(name + ".add");
    setText(add, ports::equipSuitBonusText(tier, quality, equipType),
            done ? kReached : kSuitBonusOpen);
    if (engine::NodePtr open = contentField(name + ".open")) {
      open->setVisible(false);
      if (add) open->setPositionX(add->getPositionX() + 200);
    }
  }
}

ui::WindowClassPtr registerTipsEquip() {
  ui::WindowClassPtr cls = ui::createUIClassEx<TipsEquip>(TipsEquip::kClassName, ui::kPopSmallToBig,
                                                          TipsEquip::kContentLayout);
  // Ties the class to the equipment tip type, so the tips manager can find it by type as well as
  // the window factories by name.
  tipsMgr().registerTipsRender(TipsMgr::TYPE_EQUIP, cls);
  return cls;
}

}  // namespace manager::tips
