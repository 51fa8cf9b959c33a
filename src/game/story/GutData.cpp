/*
 * Keeps one current story and fetches its record from the source that type names. setType loads at
 * once, record loads on demand, and resume puts back a saved story without asking the source.
 * GutMgr moves index forward while the story plays, so any reload also loses the playing position.
 */
#include "game/story/GutData.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/story/GutMgr.h"
#include "game/story/ports/StoryPorts.h"
#include "manager/SceneMgr.h"

namespace game {

GutData& gutData() { return core::use<GutData>(); }

GutData::GutData() {
  events_.emplace_back(core::EventType::UserLogout,
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); }));
  core::eventMgr().addList(events_);
}

GutData::~GutData() {
  // Looks the event service up with find and tests it, as it may already be gone at shutdown.
  if (auto* ev = core::Services::current().find<core::EventMgr>()) ev->removeList(events_);
}

void GutData::setType(int t) {
  type = t;
  load();
}

// Stores the record only. It becomes current when setType is called with kGutFightInfo, and load
// then takes the cursor from fightData->index.
void GutData::setFightData(std::uint32_t gutId, std::int64_t cursor) {
  fightData = gutMgr().getTransformGut(gutId);
  fightData->index = static_cast<std::int32_t>(cursor);
}

void GutData::resume(int t, const trans::SGutInfo& record, std::int64_t cursor) {
  type = t;
  data = record;
  fightData.reset();
  index = cursor;
  // Marks the record as held, so record returns it instead of loading again and resetting the
  // cursor.
  loaded_ = true;
}

void GutData::clear() {
  type = story::kGutInfo;
  data.reset();
  fightData.reset();
  index = 0;
  loaded_ = false;
}

void GutData::load() {
  data.reset();
  index = 0;
  loaded_ = true;
  switch (type) {
    case story::kGutInfo: {
      auto* store = core::Services::current().find<GameData>();
      if (!store || !store->loaded()) break;
      const auto& gut = store->user.gut;
      // An empty record is no story: the player record or PRGutInfo has brought none.
      if (gut.gut_id == 0 && gut.event.empty()) break;
      data = gut;
      index = gut.index;
      break;
    }
    case story::kGutCopyInfo:
      data = story_ports::storyCopyPort().currentCopyGut();
      index = story_ports::storyCopyPort().copyIndex();
      break;
    case story::kGutInductInfo:
      data = story_ports::storyInductPort().getInductGut();
      if (data) index = data->index;
      break;
    case story::kGutFightInfo:
      data = fightData;
      if (data) index = data->index;
      break;
    default:
      break;
  }
}

// The pointer refers into data, so it must not be used after clear, setType or another load.
const trans::SGutInfo* GutData::record() {
  // Until the source has a record, every use looks again (the player record may come later).
  if (!loaded_ || !data) load();
  return data ? &*data : nullptr;
}

std::uint32_t GutData::getId() {
  const auto* r = record();
  return r ? r->gut_id : 0;
}

bool GutData::CheckCanRun() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  // With no scene known, the check runs on an empty scene name.
  const auto name = scenes ? scenes->getSceneName() : std::nullopt;
  return CheckCanRun(name ? std::string_view(*name) : std::string_view());
}

bool GutData::CheckCanRun(std::string_view scene) {
  const auto* r = record();
  return story::canRun(scene, r, index);
}

}  // namespace game
