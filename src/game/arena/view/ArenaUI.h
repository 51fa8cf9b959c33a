#pragma once
// The arena window "ArenaUI": the own row (counts, ranks, defence power, reward time),
// four opponent cards with their challenge buttons, the cooldown with its clear button,
// and the buttons for buying challenges, refreshing, the defence line-up, the shop, the
// ranking, the records and the rules. Every number comes from ArenaData.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/arena/ArenaData.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

class ArenaUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ArenaUI";
  static constexpr const char* kLayout = "image/ui/ArenaUI/WarArena.ExportJson";
  static constexpr const char* kCardLayout = "image/ui/ArenaUI/ArenaUntil.ExportJson";
  static constexpr double kCardGap = 190;
  static constexpr std::size_t kCards = 4;

  struct Card {
    engine::NodePtr view, zhuanshi, coin, level, rank, name, power, btn;
    std::uint32_t qid = 0, qrank = 0;
    std::vector<trans::SUserFormation> list;
    trans::SSingleArenaOpponent data;
  };

  // Run by the main scene on each show (with its name) and by returnToArena (without).
  static void reShow(const std::string& sceneName = {});
  static void returnToArena();
  // "formation show arena" with the opponent entries (none: the defence line-up).
  static void setWarLister(std::function<void()> confirm, std::function<void()> cancel,
                           const std::vector<trans::SUserFormation>* entries,
                           const trans::SSingleArenaOpponent* record);
  // The confirm action of a challenge.
  static std::function<void()> setFun(std::uint32_t kind, std::uint32_t targetId);

  void ctor() override;
  void onShow() override;
  void onClose() override;

  void result();
  void onRole();
  void onOpponents();
  void onCdTime(const core::Value& v);
  void onAddnum(const core::Value& v);
  void onWarReport();
  void onDefine();
  void switchCd();
  void challenge(std::size_t index);
  void challengeProper(std::size_t index);
  void buyTimes();
  void clearCd();
  void rewardTip(bool show);
  void diamondTip(bool show, const engine::NodePtr& at);
  // A control by the tutorial's name: "definebtn", or "cardN." + a path in that card.
  engine::NodePtr reach(std::string_view name);

  engine::NodePtr definebtn, addbtn, leftlabel, alllabel, nowranklabel, historytoplabel, warpowerlabel,
      needdialabel, calculabel, rolecoin, showcd, czzhuanshi, czbtn, storebtn, rankbtn, warreportbtn, rulebtn,
      refreshbtn, refreshbg, rewardbox, huodong, addlabel, shenyu;
  engine::NodePtr card1, card2, card3, card4;
  std::vector<Card> rolelist;
  std::int64_t rolecd = 0, left = 0, all = 0, rolerank = 0, lishirank = 0;
  bool hasRow = false;
  engine::NodePtr tip;  // the one tip shown

 private:
  engine::NodePtr& cardField(std::size_t i);
  void showTip(const std::string& markup, const engine::NodePtr& at);
  void hideTip();
  core::EventMgr::EventList events_;
  core::EventMgr::Handler onLoadSoldier_;
};

void registerArenaWindows();

}  // namespace game
