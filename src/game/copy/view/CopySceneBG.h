#pragma once
// CopySceneBG: the copy scene's background. Two sprites of the copy's map: the one in
// place, and a second one that zooms, fades and bobs during the two-second search. It
// resolves the current chunk of the walk by its kind (box, reward, story, shop, fight,
// encounter) and carries the encounter overlay while one stands.
//
// Commands while it exists: "CopySceneBG search" (play the search, then resolve) and
// "CopySceneBG doSpecialSearch" (resolve at once).
#include <memory>
#include <string>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "trans/gen/Records.h"

namespace game {

class CopyBossMet;

class CopySceneBG : public display::Node {
 public:
  static constexpr double kSearchTime = 2.0;
  static constexpr double kSearchScale = 1.5;
  static constexpr double kBobHeight = 50;
  static constexpr double kBobHalf = 0.3;

  static std::shared_ptr<CopySceneBG> create(const std::string& mapPath) {
    return display::createNode<CopySceneBG>(mapPath);
  }
  void ctor(const std::string& mapPath);

  void search();
  void judgeSearch();
  void showBoxResult(const trans::S3UInt32& chunk);
  void showPrizeResult();
  void showCopyGut(const trans::S3UInt32& chunk);
  void showMonsterMet(const trans::S3UInt32& chunk);
  void dispose();

  std::string bgPath;
  engine::NodePtr mainBg;
  engine::NodePtr chnBg;
  bool isSearchComplete = true;
  core::EventMgr::Handler fightMonster;
  std::shared_ptr<CopyBossMet> met;

 private:
  void finishSearch();
  void onFightButton();
  void unsubscribeFight();
  bool bound_ = false;
};

}  // namespace game
