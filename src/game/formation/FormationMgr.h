#pragma once
// FormationMgr: the "formation show" command family through which every prepared fight
// and every edit of an own line-up opens the line-up window, the arena refresh, the
// reopening after a replay, the "formation up" command and the reply PRFormationList.
// It also stands behind the line-up ports of the player and hero features.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "game/formation/FormationData.h"

namespace game {

class ReplyTable;

class FormationMgr {
 public:
  static constexpr const char* kWindow = "FormationWin";
  static constexpr const char* kNoPanel = "没有对面玩家的布阵数据";
  static constexpr std::uint32_t kNoBackLevel = 5;
  static constexpr std::uint32_t kRealManId = 1000000;

  using Callback = std::function<void()>;

  explicit FormationMgr(ReplyTable& call);
  ~FormationMgr();
  FormationMgr(const FormationMgr&) = delete;
  FormationMgr& operator=(const FormationMgr&) = delete;

  // The modes (arguments as the commands take them).
  void show(Callback ok, Callback cancel);
  void showMonster(std::uint32_t monsterId, Callback ok, Callback cancel, std::uint32_t copyId, bool isBoss);
  void showArena(std::optional<FormationList> opponents, Callback ok, Callback cancel,
                 std::optional<FormationExData> record, std::optional<std::uint32_t> fightValue);
  void showTrial(std::uint32_t type, std::uint32_t monsterId, Callback ok, Callback cancel,
                 std::optional<FormationExData> extra);
  void showTomb(std::uint32_t targetId, Callback ok, Callback cancel, FormationExData target);
  void showTree(std::uint32_t type, Callback ok, Callback cancel, std::optional<FormationList> opponents,
                std::optional<FormationExData> extra);
  void updateArena(std::uint32_t targetId);

  void onFormationList(const trans::PRFormationList& reply);

 private:
  struct Fields {
    int style = FormationData::STYLE_ONE;
    std::uint32_t type = 1;
    Callback ok, cancel;
    std::optional<FormationList> opp;
    std::optional<std::uint32_t> oppFightValue;
    std::optional<FormationExData> exData;
    std::optional<FormationList> help;
    bool isBoss = false;
    std::uint32_t monsterId = 0;
  };
  void open(Fields f);
  void popUp();
  void onSceneShow(const std::string& name);
  void bindCommands();

  core::EventMgr::Handler onSceneShow_;
  std::string lastScene_;
};

FormationMgr& formationMgr();

}  // namespace game
