#pragma once
// OpenFuncData: whether a feature or a main-city building is open for the player, with
// the reason when it is not; the unlock rows an event satisfies; and the queue of unlock
// announcements the city's presenter fills and shows one by one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/EventMgr.h"
#include "server/tables/BuildingTables.h"
#include "server/tables/ItemTables.h"

namespace game {

class OpenFuncData {
 public:
  static constexpr int TYPE_BUILDING = 1;
  static constexpr int TYPE_FUNC = 2;
  static constexpr std::uint32_t ID_CHAT = 11;
  static constexpr int TERM_LEVEL = server::TERM_LEVEL;
  static constexpr int TERM_TASK_ACCEPTED = server::TERM_TASK_ACCEPTED;
  static constexpr int TERM_TASK_FINISHED = server::TERM_TASK_FINISHED;
  static constexpr int TERM_ACTIVITY = server::TERM_ACTIVITY;
  static constexpr int TERM_COPY_CLEAR = server::TERM_COPY_CLEAR;
  static constexpr const char* kBuildingClosed = "建筑未开放";

  struct Answer {
    bool open = true;
    std::optional<std::string> reason;  // also given for an open feature, as a label
  };
  // One unlock announcement.
  struct UIData {
    int type = TYPE_FUNC;
    std::uint32_t id = 0;
    std::function<void()> callback;
    std::function<void()> onBeginHandler;
  };
  using OpenData = std::variant<std::monostate, server::BuildingPtr, server::OpenPtr>;

  OpenFuncData();
  ~OpenFuncData();

  // Any kind but TYPE_BUILDING means a feature; the show flag puts a closed feature's
  // reason up as a red floating text (never for a building).
  static Answer checkIsOpen(int kind, std::uint32_t id, bool show = false);
  static Answer checkIsOpenFunc(std::uint32_t id, bool show = false) { return checkIsOpen(TYPE_FUNC, id, show); }
  static OpenData getOpenData(int kind, std::uint32_t id);
  // Every "Open" row of that condition, in the table's order.
  static std::vector<server::OpenPtr> getOpenDataByTerm(int openType, std::int64_t openTerm);

  void addUIData(UIData data) { dataList.push_back(std::move(data)); }
  bool hasUIData() const { return !dataList.empty(); }
  // Last in, first out; none when empty.
  std::optional<UIData> removeUIData();
  void clear() { dataList.clear(); }

  std::vector<UIData> dataList;

 private:
  core::EventMgr::Handler onLogout_;
};

OpenFuncData& openFuncData();

}  // namespace game
