/*
 * Small steps shared by the hero windows: edits to controls, a reveal animation, a command wrapper
 * and the openers of two detail windows. The setters cast the node to the control type they need
 * and do nothing when the cast fails, so callers can pass a lookup result unchecked. The openers
 * run the show command first and then hand the hero to the window that PopMgr finds under that
 * name.
 */
#include "game/soldier/view/SoldierViewHelpers.h"

#include "core/Command.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "manager/PopMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "ui/RichText.h"

namespace game::soldier_view {


void setColour(const engine::NodePtr& n, engine::Color3B colour) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setTextColor({colour.r, colour.g, colour.b, 255});
}

void setImage(const engine::NodePtr& n, const std::string& name, bool frame) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n))
    i->loadTexture(name, frame ? engine::ui::TextureResType::kPlist : engine::ui::TextureResType::kLocal);
}

void setPercent(const engine::NodePtr& n, double percent) {
  if (auto b = std::dynamic_pointer_cast<engine::ui::LoadingBar>(n)) b->setPercent(percent);
}

// Walks the tree with its own stack instead of recursion. Only nodes present now are changed; a
// child added later keeps its own look until this runs again.
void gray(const engine::NodePtr& n, bool on) {
  auto* programs = n ? core::Services::current().find<display::ProgramMgr>() : nullptr;
  if (!programs) return;
  std::vector<engine::Node*> todo{n.get()};
  while (!todo.empty()) {
    engine::Node* at = todo.back();
    todo.pop_back();
    if (on) {
      programs->setGray(at);
    } else {
      programs->setNormal(at);
    }
    for (const auto& child : at->getChildren()) todo.push_back(child.get());
  }
}

std::string escapeMarkup(std::string_view text) { return ui::RichTextUtil::escape(text); }

void popIn(const engine::NodePtr& n, std::function<void()> after) {
  if (!n) {
    // Without a node there is nothing to animate, but the callback still runs, so a chain of steps
    // built on it does not stall.
    if (after) after();
    return;
  }
  n->setVisible(true);
  // Ends a pop still in progress, so two scale actions do not compete. A callback waiting at the
  // end of that earlier sequence is dropped with it.
  n->stopAllActions();
  n->setScale(0);
  auto grow = engine::ScaleTo::create(0.1, 1.5);
  auto settle = engine::ScaleTo::create(0.1, 1);
  if (after) {
    n->runAction(engine::Sequence::create(grow, settle, engine::CallFunc::create(std::move(after))));
  } else {
    n->runAction(engine::Sequence::create(grow, settle));
  }
}

void runHeroCommand(const std::string& name, std::uint32_t guid, std::vector<core::Value> more) {
  core::Value pair = core::Value::object();
  pair["first"] = core::Value(std::int64_t{trans::consts::kSoldierTypeCommon});
  pair["second"] = core::Value(std::int64_t{guid});
  std::vector<core::Value> args{std::move(pair)};
  for (auto& v : more) args.push_back(std::move(v));
  core::command().run(name, args);
}

namespace {
manager::PopMgr* popMgr() { return core::Services::current().find<manager::PopMgr>(); }
void show(const char* name) {
  core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
}
}  // namespace

void openNotGetDetail(const server::SoldierPtr& row, std::uint32_t equipType) {
  show("SoldierInfoNotGet");
  // The lookup has to follow the show command, since it asks for the window by name. A window that
  // does not implement the target interface is left without data.
  if (auto* pop = popMgr()) {
    if (auto* w = dynamic_cast<NotGetDetailTarget*>(pop->getWindow("SoldierInfoNotGet").get()))
      w->setData(row, equipType);
  }
}

void openHeroDetail(const trans::SUserSoldier& hero, std::uint32_t equipType) {
  show("SoldierInfo");
  if (auto* pop = popMgr()) {
    if (auto* w = dynamic_cast<HeroDetailTarget*>(pop->getWindow("SoldierInfo").get())) w->setData(hero, equipType);
  }
}

}  // namespace game::soldier_view
