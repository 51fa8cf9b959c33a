#pragma once
// Unit views that remember what a borrower asks of them, lent by a model pool of the
// test's own: a root without the battle view still shows the board's units.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/fight/ports/FightViews.h"
#include "platform/engine/Node.h"

namespace formation_test {

struct ProbeView final : game::fight::RoleView {
  engine::NodePtr n = engine::Node::create();
  engine::NodePtr node() const override { return n; }
  engine::NodePtr sprite() const override { return n; }
  engine::NodePtr backgroundLayer() const override { return n; }
  std::string style() const override { return ""; }
  void init(const game::fight::Body*, bool) override {}
  void change(const game::fight::Body*, bool) override {}
  void chnAction(std::string_view flag, bool) override { actions.emplace_back(flag); }
  std::shared_ptr<game::fight::HpBar> initHp(std::uint32_t q) override {
    quality = q;
    bar = std::make_shared<game::fight::HpBar>();
    return bar;
  }
  void releaseHp() override { bar.reset(); }
  void removeTouchHandler() override {}
  void setTalk(std::string_view text) override { talk = std::string(text); }
  void setRoleName(const std::optional<std::string>& shown, engine::Color3B colour) override {
    name = shown;
    nameColour = colour;
  }
  std::vector<std::string> actions;
  std::shared_ptr<game::fight::HpBar> bar;
  std::uint32_t quality = 0;
  std::string talk;
  std::optional<std::string> name;
  engine::Color3B nameColour;
};

// Lends a new probe for every style but those starting with a name it is told has no body.
struct ProbeViews final : game::fight::FightViews {
  game::fight::RoleViewPtr useModel(std::string_view style, std::uint32_t, std::string_view, std::uint32_t) override {
    asked.emplace_back(style);
    for (const auto& s : missing)
      if (style.starts_with(s)) return nullptr;
    auto v = std::make_shared<ProbeView>();
    made.push_back(v);
    return v;
  }
  void recoverModel(const game::fight::RoleViewPtr& v) override { returned.push_back(v); }
  void formationRecoverModel(const game::fight::RoleViewPtr& v) override { returnedInPlace.push_back(v); }
  void unRedNumber(const engine::NodePtr&) override {}
  engine::NodePtr itemView(const trans::S3UInt32&) override { return nullptr; }
  std::vector<std::shared_ptr<ProbeView>> made;
  std::vector<game::fight::RoleViewPtr> returned, returnedInPlace;
  std::vector<std::string> asked, missing;
};

}  // namespace formation_test
