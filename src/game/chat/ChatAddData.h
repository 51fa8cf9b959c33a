#pragma once
// ChatAddData: the attachment a chat message carries in `text_ext`: one record written as
// JSON, its kind in the member `leixin`. The picker writes it; the rows and the strip read
// it into a link (name and colour step) and act on a tap of the link.
//
// text_ext comes from other players: it is read only up to kMaxText bytes and kMaxDepth
// levels, every member a link uses must be a whole number, and link names come from the
// design rows, never from the record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace game {

struct ChatLink {
  std::string kind;  // ChatAddData::ZHUAN ...
  std::string name;  // the link text, from the design rows
  int colour = 1;    // the colour step that picks the link's font
};

struct ChatAddData {
  static constexpr const char* ZHUAN = "ZHUAN";  // one equipment piece
  static constexpr const char* TAO = "TAO";      // an equipment suit
  static constexpr const char* TU = "TU";        // a totem
  static constexpr const char* YING = "YING";    // a hero
  static constexpr const char* WU = "WU";        // a bag item
  static constexpr const char* DIAO = "DIAO";    // a glyph

  static constexpr std::size_t kMaxText = 4096;
  static constexpr int kMaxDepth = 4;

  // The record as text_ext (table2json).
  static std::string write(const core::Value& record);
  // The record of a text_ext, or none: empty, too long, not JSON, too deep, not an
  // object or of no known kind. Only the part before the first ".." is read.
  static std::optional<core::Value> read(std::string_view textExt);
  // The link of a record; none when a member it needs is missing or not a whole number,
  // or the design tables lack the named row (a suit of armour type outside 1 to 4 too).
  static std::optional<ChatLink> link(const core::Value& record);
  // A tap on the link: asks the sender's server for a totem, hero or suit, or opens the
  // tip of a piece, item or glyph. False when the record gives no link.
  static bool tap(const core::Value& record);
  // "布甲", "皮甲", "锁甲", "板甲" for armour types 1 to 4; none for others.
  static std::optional<std::string> armourName(std::int64_t equipType);
};

}  // namespace game
