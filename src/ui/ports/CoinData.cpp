/*
 * Turns a reward's category and object id into a display name or an icon path, and dresses a
 * reward cell for glyphs and soldiers. Names and icons are chosen by category number: some
 * categories are looked up by object id, the others depend on the number alone. The two cell
 * setters read the static tables, so they do nothing without a root that holds the data store, and
 * they find the cell's parts by the field names the caller passes.
 */
#include "ui/ports/CoinData.h"

#include <string_view>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/ImageView.h"
#include "server/StaticDataMgr.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TotemTables.h"
#include "ui/UIClass.h"
#include "ui/ports/DesignLookup.h"
#include "ui/ports/ItemData.h"

namespace ui {

namespace {

// The kCoin categories by number.
enum : std::uint32_t {
  kMoney = 1,
  kTicket = 2,
  kGold = 3,
  kItem = 4,
  kSoldier = 5,
  kTeamXp = 7,
  kVipXp = 8,
  kTeamLevel = 9,
  kVipLevel = 10,
  kStrength = 11,
  kWater = 12,
  kTotem = 13,
  kStar = 14,
  kActiveScore = 15,
  kMedal = 16,
  kGlyph = 17,
  kTomb = 18,
  // The equipment categories are tested as the range 21 to 25, so a number in between, such as 23,
  // is treated like an item as well.
  kEquipWhite = 21,
  kEquipOrange = 25,
  kGuildContribute = 27,
  kDayTaskVal = 28,
};

// Empty both for categories named by their object id and for numbers not listed; getCoinName deals
// with the first kind before it asks here.
std::string_view fixedName(std::uint32_t cate) {
  switch (cate) {
    case kMoney:
      return "金币";
    case kTicket:
      return "礼金";
    case kGold:
      return "钻石";
    case kTeamXp:
      return "战队经验";
    case kVipXp:
      return "VIP经验";
    case kTeamLevel:
      return "战队等级";
    case kVipLevel:
      return "VIP等级";
    case kStrength:
      return "体力";
    case kWater:
      return "圣水";
    case kStar:
      return "星星";
    case kActiveScore:
      return "手工活力";
    case kMedal:
      return "勋章";
    case kTomb:
      return "勇气徽章";
    case kGuildContribute:
      return "公会贡献度";
    case kDayTaskVal:
      return "日常任务积分";
    default:
      return {};
  }
}

// Checked before each table lookup in the cell setters, so that a missing root or store ends them
// quietly.
bool haveStore() {
  core::Services* root = core::Services::currentOrNull();
  return root && root->find<server::StaticDataMgr>();
}

// The reward's object id; none when the field is no whole number of the id range.
std::optional<std::uint32_t> objectId(const core::Value& reward) {
  const core::Value& v = reward.get("objid");
  if (!v.isNumber()) return std::nullopt;
  const std::int64_t id = v.asInt();
  // Compared as a 64-bit number before narrowing; otherwise 4294967296 would wrap to id 0 and -1
  // to 4294967295.
  if (id < 0 || id > static_cast<std::int64_t>(UINT32_MAX)) return std::nullopt;
  return static_cast<std::uint32_t>(id);
}

// Tries the indexed layout fields first, so a dotted path works there. A null cell or an empty
// field name gives null, which callers take as "no such part".
engine::NodePtr child(const engine::NodePtr& cell, const std::string& field) {
  if (!cell || field.empty()) return nullptr;
  if (auto f = fieldPath(*cell, field)) return f;
  return cell->getChildByName(field);  // a cell built in code has plain children
}

}  // namespace

std::string CoinData::soldierAvatarUrl(double avatar) {
  return "image/icon/soldier/" + core::numberText(avatar) + ".png";
}

std::optional<std::string> CoinData::getCoinUrl(std::uint32_t cate, std::uint32_t objid) const {
  // Category 23 takes the icon of the item objid, while category 3 ignores objid and gives
  // "image/icon/coin/3.png". Unlisted numbers get a path of the same form, with no check that the
  // file exists.
  if (cate == kItem || (cate >= kEquipWhite && cate <= kEquipOrange)) return getItemIconUrl(objid);
  return "image/icon/coin/" + std::to_string(cate) + ".png";
}

void CoinData::setGlyphItem(const core::Value& reward, const std::string& owner,
                            const engine::NodePtr& cell, const std::string& iconField,
                            const std::string& frameField, engine::Vec2 position,
                            bool animate) const {
  auto id = objectId(reward);
  // An unusable id, a missing store or an unknown glyph returns before the cell is touched and
  // without a log line; only a missing frame is reported.
  if (!id || !haveStore()) return;
  auto row = server::findTempleGlyph(*id);
  if (!row) return;
  engine::NodePtr frame = child(cell, frameField);
  if (!frame) {
    core::logMgr().error("setGlyphItem: the cell has no frame child", frameField);
    return;
  }
  engine::NodePtr plainIcon = child(cell, iconField);
  // Takes off the figure of an earlier call, so a reused cell does not pile them up.
  frame->removeChildByName(GlyphFigure::kName);
  auto figure = engine::makeNode<GlyphFigure>();
  figure->setName(GlyphFigure::kName);
  const std::string icon = row->icon.value_or("");
  // Icon names come from the table: a name that would leave its folder draws nothing.
  const bool plainName = !icon.empty() && icon.find('/') == std::string::npos &&
                         icon.find('\\') == std::string::npos && icon.find("..") == std::string::npos;
  // The icon "fire" gives "image/armature/glyph/fire/fire.ExportJson". With a rejected name the
  // figure node is still added, but no armature is loaded for it.
  if (plainName) figure->armatureFile = "image/armature/glyph/" + icon + "/" + icon + ".ExportJson";
  figure->owner = owner;
  figure->animate = animate;
  figure->setScale(kGlyphScale);
  figure->setPosition(position);
  frame->addChild(figure);
  // The figure is the rune's own animation under res/image/armature/glyph/; without the
  // flag it holds still. A root without armatures (a headless table check) keeps the node.
  // The cell's icon gives way only to an animation that loaded, so a rune whose armature
  // is missing still shows its icon.
  core::Services* root = core::Services::currentOrNull();
  if (!plainName || !root || !root->find<engine::armature::ArmatureDataManager>()) return;
  auto armature = display::ArmatureSprite::addArmature(figure->armatureFile, icon, owner, figure);
  if (!armature) return;
  if (plainIcon) plainIcon->setVisible(false);
  if (!animate) armature->stop();
}

void CoinData::setSoldierItem(const core::Value& reward, const engine::NodePtr& cell,
                              const std::string& iconField, const std::string& frameField,
                              engine::Vec2 position) const {
  auto id = objectId(reward);
  if (!id || !haveStore()) return;
  auto row = server::findSoldier(*id);
  if (!row) return;
  // Frame and icon are handled independently, so a cell that lacks one still gets the other. The
  // frame changes only if it is an ImageView.
  if (auto frame = std::dynamic_pointer_cast<engine::ui::ImageView>(child(cell, frameField))) {
    frame->loadTexture(kSoldierFrame, engine::ui::TextureResType::kPlist);
  }
  if (auto icon = child(cell, iconField)) {
    if (auto view = std::dynamic_pointer_cast<engine::ui::ImageView>(icon)) {
      view->loadTexture(soldierAvatarUrl(row->avatar.value_or(0)));
    }
    // Position and visibility are set on any kind of icon node, even one that cannot load the
    // avatar texture.
    icon->setPosition(position + kAvatarOffset);
    // setGlyphItem may have hidden this icon on the same cell, so it is shown again.
    icon->setVisible(true);
  }
}

std::optional<std::string> DefaultCoinData::getCoinName(std::uint32_t cate,
                                                        std::uint32_t objid) const {
  const DesignLookup& design = designLookup();
  // The results of these lookups by id are returned as they come, so the numbered fallback below
  // does not apply to them.
  if (cate == kItem || (cate >= kEquipWhite && cate <= kEquipOrange)) return design.itemName(objid);
  if (cate == kGlyph) return design.templeGlyphName(objid);
  if (cate == kSoldier) return design.soldierName(objid);
  if (cate == kTotem) return design.totemName(objid);
  std::string_view name = fixedName(cate);
  if (!name.empty()) return std::string(name);
  // A number with neither a lookup nor a fixed name, such as 6, becomes "货币-6".
  return "货币-" + std::to_string(cate);
}

// A CoinData already in the root is used as it is. Otherwise the default is installed on first
// use, and the root owns it from then on.
CoinData& coinData() {
  core::Services& root = core::Services::current();
  if (CoinData* c = root.find<CoinData>()) return *c;
  return root.install<CoinData>(std::make_unique<DefaultCoinData>());
}

}  // namespace ui
