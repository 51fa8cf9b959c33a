#pragma once
// The two popups of a hero's growth on the detail window. SoldierStarUpSuccess: the hero
// before and after a star-up, the new star lit by an effect, the fight value before and
// after. SoldierStepSuccess: the quality frames before and after a quality step and, when
// the step opens a skill, that skill with its description typed out; else the fight values.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/soldier/SoldierData.h"
#include "ui/UIClass.h"

namespace game {

class SoldierResultBase : public ui::UIWindow, public HeroResultTarget {
 public:
  void onClose() override;
  virtual void updateData() = 0;

  std::optional<trans::SUserSoldier> record;
  std::array<engine::NodePtr, 2> heads{};  // before, after
  bool slidIn = false;

 protected:
  // The window's folder, picture names and breadcrumb name.
  struct Look {
    std::string folder, frame, badge, litStar, unlitStar, name;
  };
  void build(const Look& look, bool okShown);
  void slideIn(std::function<void()> after);
  // One head: the avatar, the name in the colour of `nameQuality`, the frame and badge of
  // `frameRow`, and `stars` lit stars (star `skipStar` left as the layout has it).
  void fillHead(int h, const server::SoldierRecord& row, std::uint32_t nameQuality,
                const server::SoldierQualityRecord* frameRow, std::uint32_t stars, int skipStar = 0);
  void fillFight();
  void showFightPanel();
  Look look_;
  engine::NodePtr arrow_;
  std::array<engine::Vec2, 3> home_{};  // head 1, arrow, head 2
  core::EventMgr::EventList events_;
  // The slide-in's chain of steps: held by the window, so a window closed while its heads
  // slide in takes the chain (and the heads it holds) with it.
  std::shared_ptr<std::function<void(std::size_t)>> slide_;
};

class SoldierStarUpSuccess : public SoldierResultBase {
 public:
  static inline const std::string kName = "SoldierStarUpSuccess";
  const char* typeName() const override { return "SoldierStarUpSuccess"; }
  void ctor() override;
  void onShow() override;
  void setData(const trans::SUserSoldier& hero) override;
  void updateData() override;

  int newestStar = 0;  // the star of the after head the effect lights; 0 for none
  engine::NodePtr starEffect, titleEffect;
};

class SoldierStepSuccess : public SoldierResultBase {
 public:
  static inline const std::string kName = "SoldierStepSuccess";
  const char* typeName() const override { return "SoldierStepSuccess"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void setData(const trans::SUserSoldier& hero) override;
  void updateData() override;
  void typeTick();

  bool opensSkill = false;
  std::string skillDesc;
  std::vector<std::string> steps;
  std::size_t nextStep = 0;
  std::int64_t lastStepMs = 0;
  double spaceWidth = 0;

 private:
  void showSkillPanel();
  core::TimerId typeTimer_ = 0;
};

void registerSoldierResultWindows();

}  // namespace game
