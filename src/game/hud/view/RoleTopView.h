#pragma once
// RoleTopView: the four counters at the top right (stamina, money, holy water, diamonds)
// with their plus buttons, and the gold-points badge. The HUD shares one; the altar and
// the copy exploration make their own with create().
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "game/hud/view/HudLayout.h"
#include "ui/ports/RoleTopBar.h"

namespace game::hud {

class RoleTopView final : public ui::RoleTopBar {
 public:
  struct Counter {
    std::string name;
    engine::NodePtr con, txt_num, btn_add, img_w, img_icon;
    engine::NodePtr txt_num_0, txt_num_1, img_bg;  // stamina only
    std::optional<std::int64_t> value;             // money and holy water: the last shown
  };
  static constexpr std::array<const char*, 4> kCounters{"con_strength", "con_gold", "con_solution",
                                                        "con_diamond"};

  static std::shared_ptr<RoleTopView> create();
  ~RoleTopView() override;

  void configureEventList();
  void updateData();
  void setValue(std::string_view counter, std::int64_t stamina);
  void reduceValue(std::string_view counter, std::int64_t amount);
  engine::NodePtr getItem(std::string_view counter) const;
  engine::NodePtr getIconView(std::string_view counter) const;
  void showIconScale(std::string_view counter);

  void onlyShow(std::string_view counter);
  void showAllExcept(std::string_view counter);
  void showAll();
  void hideAll();
  void onlyShowStrength() { onlyShow("con_strength"); }
  void showAllExceptStrength() { showAllExcept("con_strength"); }
  void resetShow() override;
  void showLastStatus() override;

  // RoleTopBar: what the window manager lifts.
  engine::NodePtr node() override { return layout_.root(); }
  engine::Vec2 targetPos() const override;
  int subActionTag() const override;

  // The taps, as the counters' touch handlers run them.
  void onStrengthAdd();
  void onGoldTap();
  void onSolutionTap();
  void onDiamondTap();
  void onGoldPointsTap();
  void onStrengthPressed();
  void onStrengthPressEnd();

  Counter& counter(std::string_view name);
  const engine::NodePtr& goldPoints() const { return con_goldpoints; }
  const engine::NodePtr& goldPointsButton() const { return goldBtn_; }
  const engine::NodePtr& goldPointsNum() const { return goldNum_; }
  bool countersTouchable() const { return touchable_; }
  std::int64_t tipSeconds() const { return tipSeconds_; }
  bool tipTicking() const { return tipTimer_ != 0; }
  const std::optional<std::array<bool, 4>>& oldShowStatus() const { return oldShowStatus_; }
  const std::vector<std::string>& missedControls() const { return layout_.missed(); }

 private:
  RoleTopView();
  void build();
  void init();
  void setNum(Counter& c, std::int64_t value, std::optional<std::int64_t> maximum = std::nullopt);
  void setItemColor(Counter& c, std::int64_t value, std::int64_t maximum);
  void showValue(Counter& c, std::int64_t v);
  void rollTo(Counter& c, std::int64_t from, std::int64_t to);
  void saveLastStatus();
  void checkWindows();
  void setCounterTap(Counter& c, void (RoleTopView::*tap)());

  HudLayout layout_;
  std::array<Counter, 4> counters_;
  engine::NodePtr con_goldpoints, goldNum_, goldBg_, goldBtn_;
  engine::Vec2 goldBtnPos_;
  std::optional<std::array<bool, 4>> oldShowStatus_;
  bool touchable_ = true;
  bool coinListening_ = false;
  std::uint64_t tipTimer_ = 0;
  std::vector<std::uint64_t> rollTimers_;  // the pending steps of the rolling counts
  // The amounts the last update showed. An update asked again for the same amounts, with
  // nothing shown since and no roll under way, has nothing to change: a notice of many
  // coins asks once for each of them.
  struct Shown {
    std::int64_t strength, maximum, money, water, gold, altarGold;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> lastUpdate_;
  std::uint64_t writes_ = 0, writesAtUpdate_ = 0;
  std::size_t rollStepsPending_ = 0;
  std::int64_t tipSeconds_ = 0;
  core::EventMgr::Handler onWindow_, onGoldShow_, onGoldHide_, onCoin_;
};

}  // namespace game::hud
