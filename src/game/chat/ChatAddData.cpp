/*
 * Turns the attachment text of a chat message into a checked record, the record into a link, and a
 * tap on the link into a server request or a local tip. read guards the size, depth and kind of
 * the text, link then checks the members that its kind needs and takes the name from the design
 * tables, and tap calls link first and relies on those checks. Nothing is kept between calls, so
 * link and tap look up the rows anew each time.
 */
#include "game/chat/ChatAddData.h"

#include <cmath>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/soldier/SoldierData.h"
#include "manager/TipsMgr.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "utils/Json.h"

namespace game {

namespace {

// A member that must be a whole number from 0 to 2^32-1.
std::optional<std::uint32_t> whole(const core::Value& record, std::string_view key) {
  const core::Value& v = record.get(key);
  if (!v.isNumber()) return std::nullopt;
  const double n = v.asNumber();
  // Written as a negated range so that NaN, for which each comparison is false, is refused too. 7
  // passes, while 7.5, -1 and 4294967296 give none.
  if (!(n >= 0 && n <= 4294967295.0) || n != std::floor(n)) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

int depthOf(const core::Value& v, int cap) {
  // Stops the recursion, so hostile nesting cannot use up the stack. read passes kMaxDepth + 1 =
  // 5: a scalar inside four nested objects is reached with cap 1 and adds 0, giving 4, while a
  // fifth object adds at least 1 and is refused.
  if (cap <= 0) return 1;
  int deepest = 0;
  if (v.isArray()) {
    for (const core::Value& e : v.asArray()) deepest = std::max(deepest, depthOf(e, cap - 1));
    return deepest + 1;
  }
  if (v.isObject()) {
    for (const auto& [k, e] : v.asObject()) deepest = std::max(deepest, depthOf(e, cap - 1));
    return deepest + 1;
  }
  return 0;
}

bool knownKind(std::string_view kind) {
  for (const char* k : {ChatAddData::ZHUAN, ChatAddData::TAO, ChatAddData::TU, ChatAddData::YING,
                        ChatAddData::WU, ChatAddData::DIAO}) {
    if (kind == k) return true;
  }
  return false;
}

int step(const server::Number& n, int fallback = 1) {
  return n ? static_cast<int>(*n) : fallback;
}

manager::TipsMgr* tips() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<manager::TipsMgr>() : nullptr;
}

}  // namespace

std::string ChatAddData::write(const core::Value& record) {
  return core::table2json(record);
}

std::optional<core::Value> ChatAddData::read(std::string_view textExt) {
  if (textExt.empty()) return std::nullopt;
  // The cut comes before the size check, so only the part that will be parsed counts towards
  // kMaxText.
  if (auto cut = textExt.find(".."); cut != std::string_view::npos) textExt = textExt.substr(0, cut);
  if (textExt.size() > kMaxText) {
    core::logMgr().info("chat attachment refused: longer than", kMaxText, "bytes");
    return std::nullopt;
  }
  auto value = core::safeDecodeJson(textExt);
  if (!value || !value->isObject() || depthOf(*value, kMaxDepth + 1) > kMaxDepth) {
    core::logMgr().info("chat attachment refused: not a record of at most", kMaxDepth, "levels");
    return std::nullopt;
  }
  const core::Value& kind = value->get("leixin");
  if (!kind.isString() || !knownKind(kind.asString())) return std::nullopt;
  return value;
}

std::optional<std::string> ChatAddData::armourName(std::int64_t equipType) {
  switch (equipType) {
    case 1: return "布甲";
    case 2: return "皮甲";
    case 3: return "锁甲";
    case 4: return "板甲";
    default: return std::nullopt;
  }
}

std::optional<ChatLink> ChatAddData::link(const core::Value& record) {
  const std::string kind = record.get("leixin").stringOr("");
  // Totem, hero and suit links are answered by the sender's server data and so need target_id; a
  // piece, an item and a glyph are shown from the record and the design rows alone.
  if (!whole(record, "target_id") && kind != ZHUAN && kind != WU && kind != DIAO) return std::nullopt;
  ChatLink out{kind, {}, 1};
  if (kind == TU) {
    auto id = whole(record, "id");
    auto level = whole(record, "level");
    if (!id || !level || !whole(record, "totem_id")) return std::nullopt;
    auto row = server::findTotem(*id);
    if (!row || !row->name) return std::nullopt;
    out.name = *row->name;
    out.colour = static_cast<int>(*level);
  } else if (kind == YING) {
    auto id = whole(record, "id");
    auto quality = whole(record, "quality");
    if (!id || !quality || !whole(record, "soldier_guid")) return std::nullopt;
    auto row = server::findSoldier(*id);
    if (!row || !row->name) return std::nullopt;
    out.name = *row->name;
    out.colour = SoldierData::getQualityAndNum(*quality).first;
  } else if (kind == TAO) {
    auto type = whole(record, "equip_type");
    auto level = whole(record, "level");
    if (!type || !level) return std::nullopt;
    auto armour = armourName(*type);
    if (!armour) return std::nullopt;
    // equip_type 2 with level 5 gives the name "T5皮甲" and colour step 5.
    out.name = "T" + std::to_string(*level) + *armour;
    out.colour = static_cast<int>(*level);
  } else if (kind == ZHUAN || kind == WU) {
    auto id = whole(record, "item_id");
    if (!id) return std::nullopt;
    auto row = server::findItem(*id);
    if (!row || !row->name) return std::nullopt;
    out.name = *row->name;
    if (kind == ZHUAN) {
      auto quality = whole(record, "quality");
      if (!quality) return std::nullopt;
      out.colour = static_cast<int>(*quality);
    } else {
      // The item's quality comes from its design row, not from the record; a row without one falls
      // back to step 1.
      out.colour = step(row->quality);
    }
  } else if (kind == DIAO) {
    auto id = whole(record, "id");
    if (!id) return std::nullopt;
    auto row = server::findTempleGlyph(*id);
    if (!row || !row->name) return std::nullopt;
    out.name = *row->name;
    out.colour = step(row->quality);
  } else {
    return std::nullopt;
  }
  return out;
}

bool ChatAddData::tap(const core::Value& record) {
  auto l = link(record);
  if (!l) return false;
  // Dereferences without a test because link has already required each member asked for below. A
  // new key used here must first be checked in link for the same kind.
  auto num = [&](std::string_view key) { return core::Value(static_cast<std::int64_t>(*whole(record, key))); };
  auto& cmd = core::command();
  if (l->kind == TU) {
    cmd.run("chattotem", {num("target_id"), num("totem_id")});
  } else if (l->kind == YING) {
    cmd.run("chatsoldier", {num("target_id"), num("soldier_guid")});
  } else if (l->kind == TAO) {
    cmd.run("chatequip", {num("target_id"), num("equip_type"), num("level")});
  } else if (auto* t = tips()) {
    using manager::TipsMgr;
    if (l->kind == ZHUAN) {
      t->showTips({}, TipsMgr::TYPE_EQUIP, record);
    } else if (l->kind == WU) {
      t->showTips({}, TipsMgr::TYPE_ITEM, core::Value::opaque(server::findItem(*whole(record, "item_id"))),
                  record);
    } else {
      t->showTips({}, TipsMgr::TYPE_RUNE,
                  core::Value::opaque(server::findTempleGlyph(*whole(record, "id"))), record);
    }
  }
  // True means that the record gave a link, even when no TipsMgr exists and no tip could open.
  return true;
}

}  // namespace game
