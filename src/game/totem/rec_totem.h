#pragma once
// The totem requests ("totem ..." commands, each sent one frame after the command) and
// the totem replies, which store what the server sends in the totem model and announce
// it.
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class TotemRequests {
 public:
  TotemRequests();
  ~TotemRequests();
  TotemRequests(const TotemRequests&) = delete;
  TotemRequests& operator=(const TotemRequests&) = delete;
};

class RecTotem {
 public:
  explicit RecTotem(ReplyTable& call);

  static void onTotemInfo(const trans::PRTotemInfo& r);
  static void onTotemActivate(const trans::PRTotemActivate& r);
  static void onTotemBless(const trans::PRTotemBless& r);
  static void onTotemAddEnergy(const trans::PRTotemAddEnergy& r);
  static void onTotemAccelerate(const trans::PRTotemAccelerate& r);
  static void onTotemGlyphMerge(const trans::PRTotemGlyphMerge& r);
  static void onTotemGlyphEmbed(const trans::PRTotemGlyphEmbed& r);
};

}  // namespace game
