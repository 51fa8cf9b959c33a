#pragma once
// GutData: the story that is current: its source, its record (taken from the source on
// first use after clearing, or at once by setType), the pseudo record of a fight story,
// and the cursor (loaded from the source, then the step cursor while the story plays).
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/EventMgr.h"
#include "game/story/GutRules.h"
#include "trans/gen/Records.h"

namespace game {

class GutData {
 public:
  GutData();  // clears itself at UserLogout
  ~GutData();
  GutData(const GutData&) = delete;
  GutData& operator=(const GutData&) = delete;

  void setType(int type);
  void setFightData(std::uint32_t gutId, std::int64_t cursor);
  // The current story again, as it stood: a story that stepped aside keeps its place.
  void resume(int type, const trans::SGutInfo& record, std::int64_t cursor);
  void clear();

  std::uint32_t getId();
  std::int64_t getStep() const { return index; }
  int getType() const { return type; }
  bool CheckCanRun();
  bool CheckCanRun(std::string_view scene);

  // The current record, loaded from the source when none is held.
  const trans::SGutInfo* record();

  int type = story::kGutInfo;
  std::optional<trans::SGutInfo> data;
  std::optional<trans::SGutInfo> fightData;
  std::int64_t index = 0;

 private:
  void load();
  bool loaded_ = false;
  core::EventMgr::EventList events_;
};

GutData& gutData();

}  // namespace game
