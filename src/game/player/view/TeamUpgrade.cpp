/*
 * Turns a level-up message into a popup and runs the popup's timed entry. TeamUpgradeData keeps
 * the latest level-up and, on scene changes and showLevelUp, tries to queue the window; a fight or
 * the scene "opening" puts that off until another scene shows. The window slides in two pictures,
 * then builds a TeamUpgradItem from the levels and stamina still held in teamUpgradeData(). The
 * end of the panel's stamina roll brings up the confirm button. onClose announces the new level,
 * which dispose sets to zero, so onClose has to run first.
 */
#include "game/player/view/TeamUpgrade.h"

#include <algorithm>
#include <cmath>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include <fmt/format.h>

#include "display/ArmatureSprite.h"
#include "display/FontStyle.h"
#include "display/ProgramMgr.h"
#include "display/UIFactory.h"
#include "game/player/GameData.h"
#include "game/player/PlayerNames.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/ActionMgr.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "ui/ActionHelpers.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

constexpr const char* kItemLayout = "image/ui/NTeamUpgradeUI/TeamUpgradeItem.ExportJson";
constexpr const char* kArmatures = "image/armature/ui/TeamUpgradeUI/";

// An effect of the popup on the node, centred, held in the pool of the scene "main".
void playOn(const engine::NodePtr& node, const char* name) {
  // Callers pass looked-up nodes directly; a missing one just goes without its effect.
  if (!node) return;
  const engine::Size s = node->getContentSize();
  display::ArmatureSprite::addArmatureScene(kArmatures, name, "main", node, s.width / 2, s.height / 2);
}
constexpr const char* kOpenIcons = "image/ui/NTeamUpgradeUI/open_icon/";

bool sceneIs(std::string_view name) {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  // Without a scene manager no scene matches.
  return scenes && scenes->isSceneName(name);
}

// The level the popup waits to pass, read by the table cells' number rule: a cell that is
// not a whole number counts as absent (0), logged.
double openCondition() {
  auto row = server::findGlobal("open_team_up_condition");
  if (!row || !row->data) return 0;
  const auto n = server::cellNumber(*row->data);
  if (!n || *n != std::floor(*n)) {
    core::logMgr().error("Global open_team_up_condition is no whole number:", *row->data);
    return 0;
  }
  return *n;
}

void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}

}  // namespace

// --- the popup module -------------------------------------------------------------------

TeamUpgradeData::TeamUpgradeData() {
  // These handlers capture this, so each is kept as a member for the destructor to remove.
  onLevelUp_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) { trigger(d); });
  onShowLevelUp_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { check(); });
  onScene_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { check(); });
  onWait_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) {
    const std::string scene = d.stringOr("");
    // The wait goes on through these two scenes, where the popup may not appear.
    if (scene == "fight" || scene == "opening") return;
    // The listener and the flag go before check() runs: check() may have to wait again, and with
    // waiting_ still true waitForScene would do nothing.
    core::eventMgr().removeListener(core::EventType::SceneShow, onWait_);
    waiting_ = false;
    if (pending) check();
  });
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  auto& events = core::eventMgr();
  events.addListener(core::EventType::TeamLevelUp, onLevelUp_);
  events.addListener(core::EventType::showLevelUp, onShowLevelUp_);
  events.addListener(core::EventType::SceneShow, onScene_);
  events.addListener(core::EventType::UserLogout, onLogout_);
}

TeamUpgradeData::~TeamUpgradeData() {
  // All five handlers point at this object and would dangle after it. onWait_ is removed too, as a
  // wait may still be running.
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::TeamLevelUp, onLevelUp_);
    events->removeListener(core::EventType::showLevelUp, onShowLevelUp_);
    events->removeListener(core::EventType::SceneShow, onScene_);
    events->removeListener(core::EventType::SceneShow, onWait_);
    events->removeListener(core::EventType::UserLogout, onLogout_);
  }
}

void TeamUpgradeData::clear() {
  // A logout forgets the level-up and also lastLevelShown; otherwise a next account at a lower
  // level would get no popup. waiting_ stays true while its listener is registered, so the two
  // keep agreeing, and that wait ends by finding nothing pending.
  pending.reset();
  newLevel = oldLevel = oldStrength = 0;
  lastLevelShown = 0;
}

void TeamUpgradeData::trigger(const core::Value& d) {
  auto u16 = [&](std::string_view k) {
    // A missing or non-integer field reads as 0, and the value is clamped before it is narrowed:
    // 70000 becomes 65535 and -3 becomes 0 instead of wrapping round.
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(d.get(k).intOr(0), 0, 0xFFFF));
  };
  trans::PRTeamLevelUp r;
  r.old_strength = u16("old_strength");
  r.old_level = u16("old_level");
  r.new_level = u16("new_level");
  // A second level-up before the popup replaces the first: after 10 to 11 and then 11 to 12, the
  // panel shows 11 to 12.
  pending = r;
  newLevel = r.new_level;
  oldLevel = r.old_level;
  oldStrength = r.old_strength;
  // In the scene "copy" the popup is tried at once; elsewhere it waits for the next SceneShow or
  // showLevelUp.
  if (sceneIs("copy")) check();
}

void TeamUpgradeData::waitForScene() {
  // One listener is enough however many checks are put off; the flag keeps it from being added
  // again.
  if (waiting_) return;
  waiting_ = true;
  core::eventMgr().addListener(core::EventType::SceneShow, onWait_);
}

void TeamUpgradeData::check() {
  // pending is not dropped here but when the window shows, so a check that fails now can be
  // repeated by a later event.
  if (!pending) return;
  // The level must be above the condition: with 5 in the table, level 5 shows nothing and level 6
  // is the first to pop. A condition of 0 lets every level through.
  if (newLevel <= openCondition()) return;
  if (ports::fightPort().fighting() || sceneIs("opening")) {
    waitForScene();
    return;
  }
  auto* pop = core::Services::current().find<manager::PopMgr>();
  if (!pop) return;
  pop->checkPriorityPop(std::string(kName), manager::Com, [this] {
    // The queue may run this later, and one scene change can lead to two checks, through onScene_
    // and onWait_. The first run records the level, so a second one for the same level stops here;
    // it also stops when dispose has set newLevel to 0.
    if (newLevel <= lastLevelShown) return;
    lastLevelShown = newLevel;
    if (auto* p = core::Services::current().find<manager::PopMgr>()) {
      p->popUpWindow(kName, true, manager::MODEL);
    }
  });
}

TeamUpgradeData& teamUpgradeData() { return core::use<TeamUpgradeData>(); }

// --- the unlock line --------------------------------------------------------------------

std::vector<OpenLinePiece> parseOpenLine(const std::string& text) {
  // Splits the line at its bracket tags into text and image pieces, in order. When isFone accepts
  // the tag, "A[image=x.png]B" gives the text "A" in style ZH_12, the picture x.png under
  // kOpenIcons, and the text "B" in the same style. Empty text makes no piece.
  std::vector<OpenLinePiece> out;
  std::string style = "ZH_12";
  int images = 0;
  std::size_t pos = 0;
  bool dropping = false;  // the text after a button tag is dropped
  while (pos < text.size()) {
    const std::size_t open = text.find('[', pos);
    const std::string before = text.substr(pos, open == std::string::npos ? std::string::npos : open - pos);
    if (!before.empty() && !dropping) out.push_back({false, before, style});
    if (open == std::string::npos) break;
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) {
      // An unclosed bracket is plain text.
      if (!dropping) out.push_back({false, text.substr(open), style});
      break;
    }
    const std::string tag = text.substr(open + 1, close - open - 1);
    pos = close + 1;
    // A tag that isFone rejects vanishes from the output but changes neither the style nor the
    // dropping state.
    if (!manager::MsgBoxRichText::isFone(tag)) {
      // Not one of ours: skipped, so layout goes on after it.
      continue;
    }
    // Any accepted tag ends the dropping; a button tag turns it on again below.
    dropping = false;
    const auto eq = tag.find('=');
    const std::string value = eq == std::string::npos ? std::string() : tag.substr(eq + 1);
    if (tag.find("font") != std::string::npos) {
      // The style holds for all later text until the next font tag; a tag without "=" makes it
      // empty, and layoutOpenLine then asks for a style of that name.
      style = value;
    } else if (tag.find("image") != std::string::npos) {
      out.push_back({true, std::string(kOpenIcons) + value, ""});
      // The third picture ends the line, and whatever follows it is left out.
      if (++images == 3) break;
    } else if (tag.find("br") == std::string::npos) {
      // Reached by an accepted tag with none of "font", "image" or "br" in it. A "br" tag adds no
      // piece and no line break, as the line is laid out in one row.
      dropping = true;  // a button tag
    }
  }
  return out;
}

// --- the panel --------------------------------------------------------------------------

engine::NodePtr TeamUpgradItem::f(std::string_view path) const { return node ? ui::fieldPath(*node, path) : nullptr; }

std::shared_ptr<TeamUpgradItem> TeamUpgradItem::create(std::uint32_t oldLevel, std::uint32_t newLevel,
                                                       std::uint32_t oldStrength) {
  // Returns an item in every case; when the layout cannot be loaded its node is null, which
  // callers must test.
  auto item = std::make_shared<TeamUpgradItem>();
  item->node = ui::getLayout(kItemLayout);
  if (!item->node) {
    core::logMgr().error("TeamUpgradItem: no layout", kItemLayout);
    return item;
  }
  item->node->setName("item");
  // These start transparent and fade in during the entry, while the nodes hidden further down are
  // switched on by setVisible. Each needs its matching step later to appear.
  for (const char* n : {"upgrade_txt_1", "upgrade_txt_2", "arrow", "arrow_0", "arrow_1", "img_open"}) {
    if (auto c = item->f(n)) c->setOpacity(0);
  }
  for (const char* n : {"arrow", "arrow_0", "arrow_1"}) {
    // The arrows start 6 points to the left, and the entry's MoveBy of 6 brings them back to their
    // place in the layout.
    if (auto c = item->f(n)) c->setPositionX(c->getPositionX() - 6);
  }
  // The old values, the new values and the confirm button stay hidden until their turn;
  // confirmShown() reads this visibility.
  for (const char* n : {"cur_con", "txt_cur_strength_2", "txt_strength_limit_2", "txt_hero_limit_2", "btn_confirm"}) {
    if (auto c = item->f(n)) c->setVisible(false);
  }
  if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
    if (auto lev = item->f("lev_num")) programs->setLight(lev.get(), 199);
  }
  if (auto open = std::dynamic_pointer_cast<engine::ui::Widget>(item->f("con_open"))) open->setTouchEnabled(false);
  playOn(item->f("shine"), "zdsj-zdjsgx1-tx-01");
  playOn(item->f("btn_confirm"), "zdsj-zdqdangx-tx-01");
  if (auto btn = item->f("btn_confirm")) {
    ui::createScaleButton(btn);
    ui::addTouchEnded(btn, [](const display::TouchArgs&) {
      // The click is logged and closeTeamUpgradeUI sent before the window is removed. Nothing is
      // captured, so the handler does not hold the panel.
      manager::actionMgr().save("UI", fmt::format("[{}] click [{}]", TeamUpgradeData::kName, "btn_confirm"));
      core::eventMgr().dispatch(core::EventType::closeTeamUpgradeUI);
      if (auto* pop = core::Services::current().find<manager::PopMgr>()) {
        pop->removeWindowByName(TeamUpgradeData::kName);
      }
    });
  }

  setText(item->f("lev_num"), std::to_string(newLevel));
  auto oldRow = server::findLevel(oldLevel);
  auto newRow = server::findLevel(newLevel);
  // Takes the wanted column as a member pointer; a missing row or an empty cell reads as 0 and a
  // fraction is cut.
  const auto cell = [](const server::LevelPtr& row, server::Number server::LevelRecord::*m) -> long long {
    return row ? static_cast<long long>(((*row).*m).value_or(0)) : 0;
  };
  const long long oldCap = cell(oldRow, &server::LevelRecord::strength);
  const long long oldHero = cell(oldRow, &server::LevelRecord::soldier_lv);
  const auto* s = gameData().simple();
  // The stamina rolls up to the account's present value, which is read here and not carried by the
  // level-up message.
  const long long nowStrength = s ? s->strength : 0;
  setText(item->f("cur_con.txt_cur_strength_1"), std::to_string(oldStrength));
  setText(item->f("cur_con.txt_strength_limit_1"), std::to_string(oldCap));
  setText(item->f("cur_con.txt_hero_limit_1"), std::to_string(oldHero));

  const std::string desc = newRow ? newRow->open_desc.value_or("") : "";
  if (auto open = item->f("con_open")) {
    // Without an unlock text the whole area is hidden. With one, its line is laid out now but its
    // background stays hidden until revealEnd shows it.
    open->setVisible(!desc.empty());
    if (auto frame = item->f("con_open.open_bg")) frame->setVisible(false);
    if (!desc.empty()) item->layoutOpenLine(desc);
  }

  // The entry: values after 0.56 s, then each new value rolls from the old one.
  std::weak_ptr<TeamUpgradItem> weak = item;
  const long long newCap = cell(newRow, &server::LevelRecord::strength);
  const long long newHero = cell(newRow, &server::LevelRecord::soldier_lv);
  using namespace engine;
  if (auto c = item->f("upgrade_txt_1")) c->runAction(FadeIn::create(0.2));
  if (auto c = item->f("upgrade_txt_2")) {
    auto lev = item->f("lev_num");
    // The level number swells to 1.5 times and back once the caption has faded in, 0.2 s after the
    // start.
    c->runAction(Sequence::create(FadeIn::create(0.2), CallFunc::create([lev] {
                                    if (lev) lev->runAction(Sequence::create(ScaleTo::create(0.15, 1.5), ScaleTo::create(0.1, 1.0)));
                                  })));
  }
  core::timerMgr().callLater(
      [weak, oldStrength, nowStrength, oldCap, newCap, oldHero, newHero] {
        // The window may close within the 0.56 s; the weak pointer then finds no panel and nothing
        // is done.
        auto self = weak.lock();
        if (!self || !self->node) return;
        if (auto c = self->f("cur_con")) c->setVisible(true);
        struct Roll {
          const char* arrow;
          const char* label;
          long long from, to;
        };
        // One row per line of the panel: its arrow, the label of the new value, and the numbers to
        // roll between. A stamina cap going from 60 to 62 fills the second row with 60 and 62.
        const Roll rolls[] = {{"arrow", "txt_cur_strength_2", oldStrength, nowStrength},
                              {"arrow_0", "txt_strength_limit_2", oldCap, newCap},
                              {"arrow_1", "txt_hero_limit_2", oldHero, newHero}};
        for (const Roll& r : rolls) {
          auto label = self->f(r.label);
          // Only the stamina row leads on to revealEnd, so the ending plays once and not three
          // times.
          const bool stamina = std::string_view(r.arrow) == "arrow";
          const long long from = r.from, to = r.to;
          // The :: before ui in this lambda is needed: using namespace engine also brings
          // engine::ui into view, and a bare ui would be ambiguous.
          auto roll = [weak, label, stamina, from, to] {
            if (!label) return;
            label->setVisible(true);
            ::ui::a_num_rolling(label.get(), to, from, [weak, stamina] {
              if (!stamina) return;
              if (auto me = weak.lock()) me->revealEnd();
            });
          };
          // The number starts when its arrow has arrived, 0.2 s plus 0.25 s later; without an
          // arrow it rolls at once.
          if (auto a = self->f(r.arrow)) {
            using namespace engine;
            a->runAction(Sequence::create(FadeIn::create(0.2), MoveBy::create(0.25, {6, 0}), CallFunc::create(roll)));
          } else {
            roll();
          }
        }
      },
      0.56);
  return item;
}

// Last step of the entry: the unlock picture fades in first, then the unlock line and the confirm
// button appear together. Without that picture they appear at once, so the player can still close
// the window.
void TeamUpgradItem::revealEnd() {
  auto open = f("con_open.open_bg");
  auto confirm = f("btn_confirm");
  auto rest = [open, confirm] {
    if (open) open->setVisible(true);
    if (confirm) confirm->setVisible(true);
  };
  if (auto img = f("img_open")) {
    img->runAction(engine::Sequence::create(engine::FadeIn::create(0.2), engine::CallFunc::create(rest)));
  } else {
    rest();
  }
}

bool TeamUpgradItem::confirmShown() const {
  auto c = f("btn_confirm");
  // False until revealEnd has run, and also when the panel has no layout.
  return c && c->isVisible();
}

std::vector<engine::NodePtr> TeamUpgradItem::layoutOpenLine(const std::string& text) {
  // Places the pieces from left to right starting at 0, then moves them all by one offset, because
  // the total width is known only after the last piece. Without the frame nothing is made and the
  // list is empty.
  std::vector<engine::NodePtr> nodes;
  auto frame = f("con_open.open_bg");
  if (!frame) return nodes;
  const engine::Size size = frame->getContentSize();
  double x = 0;
  for (const OpenLinePiece& p : parseOpenLine(text)) {
    engine::NodePtr n;
    double advance = 0;
    if (p.image) {
      auto img = engine::ui::ImageView::create(p.content);
      advance = img->getContentSize().width;
      n = img;
    } else {
      auto label = display::UIFactory::getText(p.content);
      if (auto style = display::FontStyle::byName(p.style)) display::FontStyle::applyStyle(label, style);
      // Text is followed by a gap of 24 points, while a picture touches what comes next.
      advance = label->getContentSize().width + 24;
      n = label;
    }
    n->setAnchorPoint({0, 0.5});
    n->setPosition(x, size.height / 2);
    x += advance;
    frame->addChild(n);
    nodes.push_back(n);
  }
  // Adding 24 takes back the gap after the last text. In a frame 400 wide, one text of 100 gives x
  // 124 and start (400 - 124 + 24) / 2 = 150, so it spans 150 to 250, the middle. A line wider
  // than the frame gets a negative start and sticks out on both sides.
  const double start = (size.width - x + 24) / 2;
  for (const auto& n : nodes) n->setPositionX(n->getPositionX() + start);
  return nodes;
}

// --- the window -------------------------------------------------------------------------

void TeamUpgrade::ctor() {
  _isUpLayer = true;
  auto base = engine::ui::Layout::create();
  base->setContentSize(kSize);
  // The base takes touches over the whole window area, and the window itself gets the same size.
  base->setTouchEnabled(true);
  addChild(base);
  setContentSize(kSize);
  const std::string folder = TeamUpgradeData::kFolder;
  bg_ = engine::ui::ImageView::create(folder + "team_upgrade_bg.png");
  people_ = engine::ui::ImageView::create(folder + "team_upgrade_people.png");
  bg_->setOpacity(0);
  people_->setOpacity(0);
  // Both pictures wait beyond the edges, the background on the right and the figure on the left,
  // and stay transparent until onShow slides them in.
  bg_->setPosition(kSize.width + 400, kSize.height / 2);
  people_->setPosition(-400, kSize.height / 2);
  addChild(bg_);
  addChild(people_);
}

void TeamUpgrade::onShow() {
  setPositionY(getPositionY() + 22);
  playOn(people_, "zdsj-npchygx-tx01");
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playUI("ui_troopslevel");
  auto& data = teamUpgradeData();
  // The level-up counts as shown from here, so later scene changes do not offer it again. The
  // levels stay, as the panel reads them 0.8 s later.
  data.pending.reset();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  using namespace engine;
  auto slide = [](const NodePtr& n, Vec2 to) {
    // The move takes 0.5 s, slow at first and fast at the end, while the fade is over after 0.15
    // s. With a width of 1000 the figure goes from -400 to 200 and the background from 1400 to
    // 600.
    n->runAction(Spawn::create(ActionEase::create(EaseCurve::kExponentialIn, MoveTo::create(0.5, to)),
                               FadeIn::create(0.15)));
  };
  slide(people_, {kSize.width * 0.2, kSize.height / 2});
  slide(bg_, {kSize.width * 0.6, kSize.height / 2});
  // After the background has arrived and a pause, the panel.
  runAction(Sequence::create(DelayTime::create(0.8), CallFunc::create(
      [weak] {
        auto self = std::dynamic_pointer_cast<TeamUpgrade>(weak.lock());
        // The window may be gone after the delay, and a panel already there is not built twice.
        if (!self || self->item) return;
        playOn(self->bg_, "zdsj-npcbjgx-tx01");
        auto& d = teamUpgradeData();
        if (d.newLevel == 0) return;  // opened without a level-up: nothing to show
        self->item = TeamUpgradItem::create(d.oldLevel, d.newLevel, d.oldStrength);
        // The layout failed to load; the pictures stay without a panel.
        if (!self->item->node) return;
        if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(self->item->node)) w->setTouchEnabled(false);
        self->addChild(self->item->node, 2);
        ::ui::initLayout(self);  // the tutorial reaches "item.btn_confirm"
      })));
}

void TeamUpgrade::onClose() {
  auto& data = teamUpgradeData();
  // Listeners get the new level with the event, so it must still be held at this point.
  core::eventMgr().dispatch(core::EventType::TeamUpgradeHide, static_cast<std::int64_t>(data.newLevel));
  data.pending.reset();
}

void TeamUpgrade::dispose() {
  auto& data = teamUpgradeData();
  // With newLevel at 0, a popup callback still queued finds nothing above lastLevelShown and opens
  // no window. Dropping the item also ends its timed steps, which hold it weakly.
  data.newLevel = data.oldLevel = data.oldStrength = 0;
  item.reset();
}

void registerTeamUpgrade() {
  // No layout file is given here, unlike the account windows: ctor builds the base and the
  // pictures in code, and only the panel comes from a layout.
  auto cls = ui::createUIClassEx<TeamUpgrade>(TeamUpgradeData::kName, ui::kPopNone);
  cls->traits = {{manager::InductUI, manager::Gut, manager::GetToTem, manager::Com}, true};
}

}  // namespace game
