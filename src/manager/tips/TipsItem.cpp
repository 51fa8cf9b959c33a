/*
 * Builds the content of an item tip from the design row held in data. render unpacks the row,
 * picks the width and hands over to one of two forms: renderNormal composes markup and header
 * labels in code, while renderEquip loads a fixed layout and fills its named fields. The equipment
 * form uses the record in exData for its attribute lines, but takes the suit counts from the ports
 * functions. Without a usable row or layout the failure is logged and nothing is drawn.
 */
#include "manager/tips/TipsItem.h"

#include <memory>

#include "core/LogMgr.h"
#include "display/UIFactory.h"
#include "manager/TipsMgr.h"
#include "manager/ports/EquipmentTips.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "ui/ports/ItemData.h"

namespace manager::tips {

namespace {

constexpr engine::Color3B kNameColour{255, 138, 0};
constexpr engine::Color3B kKindColour{255, 213, 44};
constexpr engine::Color3B kSuitOpen{127, 122, 117};
constexpr engine::Color3B kSuitReached{255, 218, 0};
// The suit texts in renderEquip spell out "/6" themselves, so a change here has to be made there
// too.
constexpr int kSuitPieces = 6;
// Index i fills the layout field arr(i+1), so arr1 is green and arr4 orange; reordering moves the
// texts to other fields.
constexpr int kSuitQualities[TipsItem::kSuitRows] = {ports::kCoinEquipGreen, ports::kCoinEquipBlue,
                                                     ports::kCoinEquipPurple,
                                                     ports::kCoinEquipOrange};

// Does nothing when the node is null or is not a Text, so a field the layout lacks is simply left
// out.
void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(node)) label->setString(text);
}

// Drops the fraction toward zero, so 12.9 becomes "12"; the value must fit a long long.
std::string wholeText(double v) {
  return std::to_string(static_cast<long long>(v));
}

std::string replaceAll(std::string text, std::string_view word, std::string_view with) {
  // The search resumes after the inserted text, so a replacement that contains the word is not
  // replaced again. The word must not be empty.
  for (std::size_t at = text.find(word); at != std::string::npos;
       at = text.find(word, at + with.size())) {
    text.replace(at, word.size(), with);
  }
  return text;
}

// A suit line: its text, and its bonus 5 right of the text's end, grey until reached.
void fillSuitLine(const engine::NodePtr& line, const std::string& text, const std::string& bonus,
                  bool reached) {
  if (!line) return;
  setText(line, text);
  line->setColor(reached ? kSuitReached : kSuitOpen);
  if (engine::NodePtr add = ui::fieldOf(*line, "add")) {
    setText(add, bonus);
    // The offset is taken from the line's own width, so the line's text has to be set before this.
    add->setPositionX(line->getContentSize().width + 5);
    add->setColor(reached ? engine::Color3B::white() : kSuitOpen);
  }
}

}  // namespace

server::ItemPtr TipsItem::itemOf(const core::Value& value) {
  if (const auto* row = value.opaqueAs<server::ItemPtr>()) return *row;
  if (const auto* row = value.opaqueAs<std::shared_ptr<const server::ItemRecord>>()) {
    // The const is cast away only to fit the return type; the record is still shared with its
    // holder, so callers must only read it.
    return std::const_pointer_cast<server::ItemRecord>(*row);
  }
  return nullptr;
}

void TipsItem::render() {
  // Cleared first, so an ordinary item or a failed render does not keep the layout of an earlier
  // equipment tip.
  equipLayout = nullptr;
  server::ItemPtr row = itemOf(data);
  if (!row) {
    core::logMgr().error("TipsItem: no item row in " + data.toText());
    return;
  }
  if (row->type.value_or(0) == trans::consts::kItemTypeEquip) {
    width = kEquipWidth;
    renderEquip(*row, ports::readEquipRecord(exData));
  } else {
    width = kNormalWidth;
    renderNormal(*row);
  }
}

void TipsItem::renderNormal(const server::ItemRecord& row) {
  // The word "replace" inside a description marks a line break with a font change: "AreplaceB"
  // becomes "[font=TIP_C]A[br][font=ITEM_1]B".
  std::string markup =
      "[font=TIP_C]" + replaceAll(row.desc.value_or(""), "replace", "[br][font=ITEM_1]");
  const double level = row.limitlevel.value_or(0);
  // The use level is shown only when checkLevel refuses it; a row without limitlevel is tested as
  // level 0.
  if (!ui::checkLevel(static_cast<std::int64_t>(level))) {
    markup += "[br][font=TIP_C_1]使用等级：" + wholeText(level);
  }
  addRich(markup);

  auto name = display::UIFactory::getText(row.name.value_or(""), nullptr, 0, 0,
                                          display::TextOptions{20, kNameColour});
  name->setAnchorPoint({0, 0});
  addNode(name, 0.0, 10.0);
  setOtherSize(width, name->getContentSize().height + 10);
  auto kind = display::UIFactory::getText(std::string("物品"), nullptr, 0, 0,
                                          display::TextOptions{20, kKindColour});
  // Anchored at its right edge, so with the normal width of 330 the label ends at x 280.
  kind->setAnchorPoint({1, 0});
  addNode(kind, width - 50, 10.0);
}

void TipsItem::renderEquip(const server::ItemRecord& row,
                           const std::optional<trans::SUserItem>& record) {
  engine::NodePtr lay = ui::getLayout(kEquipLayout);
  if (!lay) {
    core::logMgr().error("TipsItem: no layout " + kEquipLayout);
    return;
  }
  equipLayout = lay;
  addNode(lay);
  setOtherSize(lay->getContentSize().width, lay->getContentSize().height);

  const int tier = static_cast<int>(row.level.value_or(0));
  const int equipType = static_cast<int>(row.equip_type.value_or(0));
  setText(ui::fieldPath(*lay, "title"), row.name.value_or(""));
  setText(ui::fieldPath(*lay, "levelInfo.add"), wholeText(row.limitlevel.value_or(0)));
  setText(ui::fieldPath(*lay, "typeName"),
          "T" + std::to_string(tier) + ports::getEquipTypeName(equipType));

  int next = 1;
  // Lines fill info_1 upward and stop at the first field the layout lacks, dropping the rest.
  // After three lines next is 4, and the loop below hides info_4 to info_6.
  for (const ports::AttrLine& line : ports::equipAttrLines(row, record ? &*record : nullptr)) {
    engine::NodePtr info = ui::fieldPath(*lay, "info_" + std::to_string(next));
    if (!info) break;
    setText(info, line.name + ":" + std::to_string(line.value));
    info->setVisible(true);
    ++next;
  }
  for (; next <= kAttrRows; ++next) {
    if (auto info = ui::fieldPath(*lay, "info_" + std::to_string(next))) info->setVisible(false);
  }

  const int white = ports::getEquipmentCountForQuality(equipType, tier, ports::kCoinEquipWhite);
  // A count of 4 at tier 3 reads "T3套装(4/6):" in grey; the line and its bonus change colour from 6
  // on.
  fillSuitLine(ui::fieldPath(*lay, "midInfo"),
               "T" + std::to_string(tier) + "套装(" + std::to_string(white) + "/6):",
               ports::equipSuitBonusText(tier, ports::kCoinEquipWhite, equipType),
               white >= kSuitPieces);
  for (int i = 0; i < kSuitRows; ++i) {
    const int quality = kSuitQualities[i];
    const int n = ports::getEquipmentCountForQuality(equipType, tier, quality);
    fillSuitLine(ui::fieldPath(*lay, "arr" + std::to_string(i + 1)),
                 "T" + std::to_string(tier) + ports::getEquipmentQualityName(quality) + "装(" +
                     std::to_string(n) + "/6):",
                 ports::equipSuitBonusText(tier, quality, equipType), n >= kSuitPieces);
  }
}

ui::WindowClassPtr registerTipsItem() {
  ui::WindowClassPtr cls = ui::createUIClassEx<TipsItem>(TipsItem::kClassName, ui::kPopSmallToBig);
  tipsMgr().registerTipsRender(TipsMgr::TYPE_ITEM, cls);
  return cls;
}

}  // namespace manager::tips
