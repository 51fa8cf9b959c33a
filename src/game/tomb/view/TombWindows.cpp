/*
 * Presents the tomb run as a row of five stage cards, with a second row built below it for the
 * following area, and a rules window. Data flows one way: refresh() copies the counts and the area
 * from the tomb model and passes them to each card's setDate(), which works out the state;
 * setPanel() then sets the widgets and hands over to setMonster() or setPlayer(). Taps run
 * commands and leave the cards alone; the tombUiUpdata event, bound in onShow(), calls refresh()
 * again. Unit models are borrowed from a shared pool, so clear() has to run before a card is
 * dropped.
 */
#include "game/tomb/view/TombWindows.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "core/TimerMgr.h"
#include "display/UIFactory.h"
#include "game/formation/FormationData.h"
#include "game/player/GameData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/store/StoreData.h"
#include "game/tomb/TombData.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "server/tables/BattleTables.h"
#include "server/tables/CopyTables.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;
namespace tr = tombrules;
using tr::CardState;

namespace {

// Marks the bobbing of the closed box, so that setPanel() can stop that one action by its tag and
// leave others on the node running.
constexpr int kBobTag = 71;
constexpr const char* kUnknown = "?????";

// Like the helpers after it, does nothing for a null node or one of another kind, because the cast
// then gives null. A layout that lacks a field loses only that piece.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
void showNode(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void loadImage(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(file);
  else if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(n)) b->loadTextures(file, "", "");
}
// A null tree gives a null field, so lookups can be chained, as in child(change, "text").
engine::NodePtr child(const engine::NodePtr& tree, std::string_view path) {
  return tree ? ui::fieldPath(*tree, path) : nullptr;
}
std::string img(const std::string& name) { return std::string(TombMainCard::kImages) + name; }
// The colour of a model and everything drawn in it (its armature and bones).
void tintModel(const engine::NodePtr& n, engine::Color3B colour) {
  // Walks the tree with its own stack to turn the cascade on at every level; the colour is then
  // set once, on the root, and reaches the parts through the cascade. The node must not be null,
  // since it is dereferenced at once.
  std::vector<engine::NodePtr> todo{n};
  while (!todo.empty()) {
    auto at = std::move(todo.back());
    todo.pop_back();
    at->setCascadeColorEnabled(true);
    for (const auto& c : at->getChildren()) todo.push_back(c);
  }
  n->setColor(colour);
}
// Asked before the table lookups made directly here, so that a card can be built and refreshed
// with no table service registered.
bool hasTables() { return core::Services::current().find<server::StaticDataMgr>() != nullptr; }

}  // namespace

// --- TombMainCard ---------------------------------------------------------------------

std::shared_ptr<TombMainCard> TombMainCard::create(int slot) {
  auto card = display::createNode<TombMainCard>();
  card->index = slot;
  card->titleText = tr::stageTitle(slot);
  display::TextOptions opts;
  opts.size = 18;
  // Slot 5 is the guard's and has a yellow title, the others white. The text is provisional:
  // setPanel() replaces it with the stage number counted over all areas or with the guard's title.
  opts.colour = slot == tr::kStagesPerArea ? engine::Color3B{255, 255, 0} : engine::Color3B::white();
  // The title hangs on the card itself when the layout did not load.
  card->title = display::UIFactory::getText(card->titleText, card->tree ? card->tree : card, 124, 320, opts);
  return card;
}

// Without the layout the fields stay null and no button is made; the setters accept that through
// the null-tolerant helpers.
void TombMainCard::ctor() {
  tree = ui::getLayout(kLayout);
  if (!tree) return;
  addChild(tree);
  setContentSize(tree->getContentSize());
  bg = child(tree, "bg");
  box_close = child(tree, "box_close");
  box_open = child(tree, "box_open");
  box_small = child(tree, "box_small");
  change = child(tree, "change");
  btn_flag = child(tree, "btn_flag");
  Panel_12 = child(tree, "Panel_12");
  Panel_10 = child(tree, "Panel_10");
  tile_flag = child(tree, "tile_flag");
  name = child(tree, "Panel_12.name");
  number = child(tree, "Panel_12.number");
  attack = child(tree, "Panel_12.attack");
  guild = child(tree, "Panel_12.guild");
  auto button = engine::ui::Button::create(img("btn_orange_new.png"));
  auto label = engine::ui::ImageView::create(img("tomb_btn2_text1.png"));
  label->setPosition({79, 23});
  button->addChild(label);
  button->setPosition({106, 32});
  tree->addChild(button, 10);
  btn_fight = button;
  // The handlers hold the card weakly. The card owns its buttons and the buttons own their
  // handlers, so a strong pointer here would close a cycle and the card would never be freed.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<TombMainCard>(weak.lock()); };
  ui::createScaleButton(btn_fight);
  ui::addTouchEnded(btn_fight, [self](const display::TouchArgs&) {
    if (auto c = self()) c->onFight();
  });
  if (box_close) {
    ui::createScaleButton(box_close);
    if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(box_close)) w->setTouchEnabled(true);
    ui::addTouchEnded(box_close, [self](const display::TouchArgs&) {
      if (auto c = self()) c->onBox();
    });
  }
  if (change) {
    ui::createScaleButton(change);
    ui::addTouchEnded(change, [self](const display::TouchArgs&) {
      if (auto c = self()) c->onChange();
    });
    // The price is shown as the table's own text and stays blank when there are no tables, no such
    // row or no value in it.
    std::string cost;
    if (hasTables())
      if (auto g = server::findGlobal("tomb_player_reset_cost")) cost = g->data.value_or("");
    setText(child(change, "text"), cost);
  }
}

// Entry point for each refresh. The position counts from 1 over the whole list: area 2, slot 3
// gives 2 x 5 + 3 = 13. If the list has no such entry, the card keeps its former target, state and
// look.
void TombMainCard::setDate(int a, std::int64_t w, std::int64_t r) {
  area = a;
  win = w;
  reward = r;
  tomb_index = std::int64_t{a} * tr::kStagesPerArea + index;
  const auto* entry = tr::entryAt(TombData::list(), tomb_index);
  if (!entry) return;
  // A copy, so the card does not depend on the list's storage after this call.
  tombTarget = *entry;
  // Position 25, the guard of the last area, shows tile_flag in place of the panel with the name
  // and numbers.
  const bool last = a == tr::kAreas - 1 && index == tr::kStagesPerArea;
  showNode(Panel_12, !last);
  showNode(tile_flag, last);
  state = tr::cardState(tomb_index, win, reward, entry->reward);
  setPanel(*state);
}

void TombMainCard::setPanel(CardState s) {
  auto fight = std::dynamic_pointer_cast<engine::ui::Button>(btn_fight);
  // Any target that is not a monster counts as a player, and only a current card with such a
  // target offers the change button.
  const bool player = tombTarget && tombTarget->attr != c::kAttrMonster;
  switch (s) {
    case CardState::kCurrent:
      showNode(btn_fight, true);
      if (fight) {
        fight->setBright(true);
        fight->setTouchEnabled(true);
      }
      showNode(btn_flag, false);
      showNode(change, player);
      showNode(box_small, true);
      showNode(box_close, false);
      showNode(box_open, false);
      break;
    case CardState::kBeaten: {
      showNode(btn_fight, false);
      showNode(change, false);
      showNode(btn_flag, true);
      showNode(box_small, false);
      // A reward of 0 on a beaten stage means that its box has not been taken yet; onBox() tests
      // the same value. A card without a target is drawn with the box open.
      const bool closed = tombTarget && tombTarget->reward == 0;
      showNode(box_close, closed);
      showNode(box_open, !closed);
      if (closed) {
        // setPanel() runs on every refresh, so an action already held is not started a second
        // time; two at once would add up their moves. One round goes 20 up and 20 down in two
        // seconds and ends where it began.
        if (box_close && !action) {
          action = engine::RepeatForever::create(engine::Sequence::create(engine::MoveBy::create(1, {0, 20}),
                                                                          engine::MoveBy::create(1, {0, -20})));
          action->setTag(kBobTag);
          box_close->runAction(action);
        }
        if (!finger && tree) {
          // The hint points at the closed box: the tutorial's hand, looping, when its
          // skeletal file is installed (without it the card goes on without a hint).
          const std::string file = std::string(kHintFolder) + kHint + "/" + kHint + ".ExportJson";
          auto* files = core::Services::current().find<core::FileUtils>();
          if (files && files->fullPathForFilename(file)) {
            finger = display::ArmatureSprite::addArmatureEx(kHintFolder, kHint, "TombMainUI", tree, 90, 240, {}, 20, 1);
            if (finger) finger->setName("finger");
          }
        }
      } else {
        // Both handles are dropped along with their effects, so that a later closed box on this
        // card can start the bobbing and the hint anew.
        if (box_close) box_close->stopAllActionsByTag(kBobTag);
        action = nullptr;
        if (finger) finger->removeFromParent();
        finger = nullptr;
      }
      break;
    }
    case CardState::kLocked:
      showNode(btn_fight, true);
      // The button stays in view but dim and without touch; onFight() checks the state once more
      // on its own.
      if (fight) {
        fight->setBright(false);
        fight->setTouchEnabled(false);
      }
      showNode(btn_flag, false);
      showNode(change, false);
      showNode(box_small, true);
      showNode(box_close, false);
      showNode(box_open, false);
      break;
  }
  const bool guard = index == tr::kStagesPerArea;
  const bool lastArea = area == tr::kAreas - 1;
  if (guard) {
    loadImage(bg, img(lastArea ? "tomb_card3.png" : "tomb_card2.png"));
    const std::string closedBox = img(lastArea ? "tomb_close_box3.png" : "tomb_close_box2.png");
    loadImage(box_close, closedBox);
    loadImage(box_small, closedBox);
    loadImage(box_open, img(lastArea ? "tomb_open_box3.png" : "tomb_open_box2.png"));
    // The guard's name comes from the area's tomb row. Without tables or the row, titleText keeps
    // its previous value.
    const std::uint32_t tombId = tombData().getTombId(area);
    if (auto row = hasTables() ? server::findTomb(tombId) : nullptr) titleText = tr::guardTitle(row->name.value_or(""));
  } else {
    loadImage(bg, img("tomb_card1.png"));
    // Numbers run on across the areas: slot 2 of area 1 is position 7 and reads "第7关".
    titleText = tr::stageTitle(tomb_index);
  }
  setText(title, titleText);
  if (!tombTarget) return;
  if (tombTarget->attr == c::kAttrMonster) setMonster(s);
  else setPlayer(s);
}

// Borrows a view once per style: a repeated call with the same name only recolours it. The current
// card asks for the "stand" animation, while a locked one is shown black and without it.
void TombMainCard::setModel(const std::string& animation, bool stand, bool black) {
  // The card's look follows its target: another target (a swap) takes another view, and
  // the same view turns from black to coloured when the card becomes current.
  if (view && animation != modelStyle) clear();
  // With an empty name the old view has already gone back to the pool, so the card ends up with no
  // model.
  if (animation.empty()) return;
  if (!view) {
    view = soldier_ports::modelPort().useModel(animation);
    // modelStyle is written only after a view was obtained, so a failed borrowing is tried again
    // on the next refresh.
    if (!view) return;
    modelStyle = animation;
    view->setScale(0.7);
    view->setPosition(104, 150);
    if (Panel_10) Panel_10->addChild(view);
  }
  modelBlack = black;
  tintModel(view, black ? engine::Color3B{0, 0, 0} : engine::Color3B::white());
  if (stand) soldier_ports::modelPort().playOne(view, "stand");
}

// Monsters show the unknown mark for attack and guild in every state. A locked card hides the name
// and the level as well.
void TombMainCard::setMonster(CardState s) {
  if (!hasTables()) return;
  auto row = server::findMonster(tombTarget->target_id);
  if (!row) return;
  numberText = std::to_string(static_cast<std::int64_t>(row->level.value_or(0)));
  attackText = kUnknown;
  guildText = kUnknown;
  // A beaten card has no model and returns the one it held.
  if (s != CardState::kBeaten) setModel(row->animation_name.value_or(""), s == CardState::kCurrent, s == CardState::kLocked);
  else clear();
  if (s == CardState::kLocked) {
    nameText = kUnknown;
    numberText.clear();
  } else {
    nameText = row->name.value_or("");
  }
  setText(name, nameText);
  setText(number, numberText);
  setText(attack, attackText);
  setText(guild, guildText);
}

void TombMainCard::setPlayer(CardState s) {
  const auto* panel = tombData().getPanel(tombTarget->target_id);
  if (!panel) {
    // The panel is not held yet: it is asked for, and the card returns before touching texts or
    // model. The next setDate() looks it up again.
    core::command().run("tomb panel", {core::Value(std::int64_t{tombTarget->target_id})});
    return;
  }
  numberText = std::to_string(panel->simple.team_level);
  std::int64_t sum = 0;
  bool modelDone = false;
  // Serves two purposes in one pass, so it does not stop at the first model: the view comes from
  // the first entry, totems aside, whose soldier has a table row, while the power is summed over
  // all entries that are not totems.
  for (const auto& entry : panel->formation_map) {
    if (entry.attr == c::kAttrTotem) continue;
    if (s != CardState::kBeaten && !modelDone) {
      auto hero = panel->soldier_map.find(entry.guid);
      if (hero != panel->soldier_map.end() && hasTables()) {
        if (auto row = server::findSoldier(hero->second.soldier_id)) {
          setModel(row->animation_name.value_or(""), s == CardState::kCurrent, s == CardState::kLocked);
          modelDone = true;
        }
      }
    }
    auto [able, quality] = TombData::getPanelFightSoldier(*panel, entry.guid);
    (void)quality;
    // Entries without fight values add nothing to the sum.
    if (able) sum += SoldierData::getAbleFightValue(*able);
  }
  // A beaten card, or a target with no hero to show, stands without a model.
  if (s == CardState::kBeaten || !modelDone) clear();
  if (s == CardState::kLocked) {
    nameText = kUnknown;
    attackText = kUnknown;
    guildText = kUnknown;
    numberText.clear();
  } else {
    // Another player's name is shown as a plain text, never read as markup.
    nameText = panel->simple.name;
    attackText = std::to_string(sum);
    guildText = "无公会";
  }
  setText(name, nameText);
  setText(number, numberText);
  setText(attack, attackText);
  setText(guild, guildText);
}

// Returns early when no view is held, so repeated calls do no harm to the pool's count. The view
// is detached from this card before it is handed back.
void TombMainCard::clear() {
  modelStyle.clear();
  modelBlack = false;
  if (!view) return;
  tintModel(view, engine::Color3B::white());  // the pool's next borrower gets it coloured
  view->removeFromParent();
  soldier_ports::modelPort().recoverModel(view);
  view = nullptr;
}

void TombMainCard::onFight() {
  if (!tombTarget || state != CardState::kCurrent) return;
  // Target and stage are copied, because the callbacks run later, when the card may be gone or
  // show another area. The stage counts from 0 here, so position 13 is sent as 12, while the "pos"
  // value below counts from 1 again.
  const trans::STombTarget target = *tombTarget;
  const std::int64_t stage = tomb_index - 1;
  core::command().run("loading wait show", {core::Value(TombData::kWaitKey)});
  // The wait sign stays up until the models are loaded; then the formation window opens. The fight
  // command runs only from confirm.
  tombData().loadFightModelAsync(target, [target, stage] {
    core::command().run("loading wait hide", {core::Value(TombData::kWaitKey)});
    std::function<void()> confirm = [target, stage] {
      FormationData::List list;
      // Without a FormationData service the fight command gets an empty line-up.
      if (core::Services::current().find<FormationData>()) list = formationData().getTypeData(c::kFormationTypeTomb);
      core::command().run("tomb fight", {core::Value(stage), core::Value(std::int64_t{target.target_id}),
                                         core::Value::opaque(std::move(list))});
      // TombMainUI::onShow() takes this listener off again when the window comes back.
      tombData().addListener();
      core::command().run("ui hide", {core::Value(TombMainUI::kName)});
      tombData().fightWait();
    };
    std::function<void()> cancel = [] {
      core::command().run("ui show", {core::Value(TombMainUI::kName), core::Value(std::int64_t{manager::SPECIAL})});
    };
    core::Value ex = core::Value::object({{"target_id", core::Value(std::int64_t{target.target_id})},
                                          {"attr", core::Value(std::int64_t{target.attr})},
                                          {"pos", core::Value(stage + 1)}});
    core::command().run("formation show tomb", {core::Value(std::int64_t{target.target_id}),
                                                core::Value::opaque(std::move(confirm)),
                                                core::Value::opaque(std::move(cancel)), ex});
  });
}

void TombMainCard::onBox() {
  // Same test as for the closed box in setPanel(), so a box already taken sends no request.
  if (!tombTarget || tombTarget->reward != 0) return;
  core::command().run("tomb reward", {core::Value(tomb_index - 1)});
}

void TombMainCard::onChange() { core::command().run("tomb player_reset", {core::Value(tomb_index - 1)}); }

// --- TombMainUI -----------------------------------------------------------------------

void TombMainUI::ctor() {
  auto& model = tombData();
  model.askedList = false;  // a new window may ask for an empty list once more
  model.init();
  model.refreshData();
  if (auto scroll = fieldAs<engine::ui::ScrollView>("ScrollView")) scroll->setInnerContainerSize({1065, 350});
  showNode(field("btn_next"), false);
  // Ties a button to a member function through a weak pointer, for the same ownership reason as in
  // the cards. A field that the layout lacks is passed over.
  auto bind = [this](const char* name, void (TombMainUI::*fn)()) {
    auto b = field(name);
    if (!b) return;
    ui::createScaleButton(b);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    ui::addTouchEnded(b, [weak, fn](const display::TouchArgs&) {
      if (auto w = std::dynamic_pointer_cast<TombMainUI>(weak.lock())) (w.get()->*fn)();
    });
  };
  bind("btn_start", &TombMainUI::onStart);
  bind("btn_next", &TombMainUI::onNext);
  if (auto b = field("btn_rule")) {
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [](const display::TouchArgs&) {
      core::command().run("ui show", {core::Value(TombRuleUI::kName), core::Value(std::int64_t{manager::SPECIAL})});
    });
  }
  if (auto b = field("btn_reward")) {
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [](const display::TouchArgs&) {
      // The store's selection is set before its window is shown. Without StoreData the window is
      // opened all the same.
      if (auto* store = core::Services::current().find<StoreData>()) {
        store->SelectType = StoreData::Type::DJ;
        store->yongqiflag = true;
      }
      core::command().run("ui hide", {core::Value(kName)});
      core::command().run("ui show", {core::Value("Store"), core::Value(std::int64_t{manager::SPECIAL})});
    });
  }
  field("ScrollView.panel");
  field("btn_start.btn_image");
  field("bg.tile");
}

void TombMainUI::buildCards() {
  // delayInit() and onShow() both call this; whichever comes first builds the row and the other
  // finds it there. The cards stand side by side: slot 1 at x 0, slot 3 at 2 x 215 = 430.
  if (!list.empty()) return;
  auto panel = field("ScrollView.panel");
  for (int slot = 1; slot <= tr::kStagesPerArea; ++slot) {
    auto card = TombMainCard::create(slot);
    card->setPosition(TombMainCard::kWidth * (slot - 1), 0);
    if (panel) panel->addChild(card);
    list.push_back(card);
  }
}

void TombMainUI::delayInit() {
  buildCards();
  refresh();
}

void TombMainUI::onShow() {
  // Ends the listening that onFight() began, now that the window itself follows the updates.
  tombData().removeListener();
  buildCards();
  refresh();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  events_ = {{ET::tombUiUpdata, core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                if (auto w = std::dynamic_pointer_cast<TombMainUI>(weak.lock())) w->refresh();
              })}};
  core::eventMgr().addList(events_);
}

void TombMainUI::onClose() {
  // The event service is looked up instead of assumed, so closing also works once it is gone.
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(events_);
  events_.clear();
  for (auto& card : list) card->clear();
  for (auto& card : nextList) card->clear();
  // Comes last, after both rows have handed their models back to the pool. The cards themselves
  // stay, and the next refresh borrows again.
  soldier_ports::modelPort().releaseUnFormationModel();
}

void TombMainUI::refresh() {
  auto& model = tombData();
  const auto& info = TombData::info();
  // win is the stage to fight next: after 7 wins it is 8.
  win = std::int64_t{info.win_count} + 1;
  reward = info.reward_count;
  // The model's area is 5 once all 25 boxes are opened; the window then goes on showing the last
  // area, 4.
  area = model.area >= tr::kAreas ? tr::kAreas - 1 : model.area;
  mopup = tr::mopupMode(info);
  startImage = mopup ? "tomb_text2.png" : "tomb_text1.png";
  loadImage(field("btn_start.btn_image"), img(startImage));
  if (tr::scrollRight(reward))
    if (auto scroll = fieldAs<engine::ui::ScrollView>("ScrollView")) scroll->scrollToRight(1, true);
  for (auto& card : list) card->setDate(area, win, reward);
  const bool next = model.checkNext(area);
  showNode(field("btn_next"), next);
  if (next) initNext();
  loadImage(field("bg.tile"), img(fmt::format("tomb_title{}.png", model.getTombId(area))));
}

void TombMainUI::initNext() {
  if (area + 1 >= tr::kAreas) return;
  // nextFlag has the row built once per slide; later refreshes only update it. The row waits 344
  // below the shown one, the same distance that onNext() lifts the panel.
  if (nextFlag == 0) {
    nextFlag = 1;
    auto panel = field("ScrollView.panel");
    for (int slot = 1; slot <= tr::kStagesPerArea; ++slot) {
      auto card = TombMainCard::create(slot);
      card->setPosition(TombMainCard::kWidth * (slot - 1), -TombMainCard::kAreaDrop);
      if (panel) panel->addChild(card);
      nextList.push_back(card);
    }
  }
  for (auto& card : nextList) card->setDate(area + 1, win, reward);
}

void TombMainUI::onStart() {
  const auto& info = TombData::info();
  // Uses the mode from the last refresh(), so the question matches the picture on the button.
  // Neither the sweep nor the reset runs before the player agrees.
  if (mopup) {
    manager::messageBoxes().showMsgBox(tr::mopupQuestion(info.max_win_count), [] {
      core::command().run("tomb mop_up");
      core::command().run("SaoDangUI show", {core::Value("tomb")});
    }, [] {});
    return;
  }
  const int left = tombData().getTryCount();
  if (left <= 0) {
    manager::messageBoxes().showMsgBox(tr::kNoResetLeft);
    return;
  }
  manager::messageBoxes().showMsgBox(tr::resetQuestion(left), [] { core::command().run("tomb reset"); }, [] {});
}

void TombMainUI::onNext() {
  auto& model = tombData();
  if (model.area + 1 >= tr::kAreas) return;
  // Hidden for the slide, since another tap would add a second move and a second area step.
  showNode(field("btn_next"), false);
  auto panel = field("ScrollView.panel");
  if (!panel) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  panel->runAction(engine::MoveBy::create(1, {0, TombMainCard::kAreaDrop}));
  core::timerMgr().callLater(
      [weak] {
        auto w = std::dynamic_pointer_cast<TombMainUI>(weak.lock());
        if (!w) return;
        auto p = w->field("ScrollView.panel");
        if (p) {
          // The slide and this timer both last one second and may end in either order, so the move
          // is cut off and the panel put back to 0 exactly.
          p->stopAllActions();
          p->setPositionY(0);
        }
        for (auto& card : w->list) {
          // The old cards give their models back before they leave the tree; the row is dropped
          // just below.
          card->clear();
          card->removeFromParent();
        }
        w->list = std::move(w->nextList);
        w->nextList.clear();
        // The next area's cards now stand where the shown ones stood.
        for (auto& card : w->list) card->setPositionY(0);
        // Lets initNext() build another row for the area after this one.
        w->nextFlag = 0;
        // Has to precede refresh(), which reads the area from the model: going from 1 to 2, the
        // cards take positions 11 to 15.
        tombData().area += 1;
        // Covers a slide for which no next row had been prepared; the new cards are built in
        // place.
        if (w->list.empty()) w->buildCards();
        w->refresh();
        if (auto scroll = w->fieldAs<engine::ui::ScrollView>("ScrollView")) scroll->scrollToLeft(1, true);
      },
      1.0);
}

// --- TombRuleUI -----------------------------------------------------------------------

void TombRuleUI::onShow() {
  if (auto t = fieldAs<engine::ui::ImageView>("name")) t->loadTexture(kTitle);
  auto scroll = fieldAs<engine::ui::ScrollView>("scrollview");
  if (!scroll) return;
  const engine::Size view = scroll->getContentSize();
  // The inner area is 30 taller than the view and the text begins 10 below its top: a view 400
  // high gives 430, with the holder at 420.
  const double height = view.height + 30;
  scroll->setInnerContainerSize({view.width, height});
  auto inner = scroll->getInnerContainer();
  // The window can be shown again, and without this the text would be laid over its earlier copy.
  inner->removeAllChildren();
  auto holder = engine::Node::create();
  holder->setPosition(10, height - 10);
  inner->addChild(holder);
  ui::RichTextLayout rows;
  rows.width = view.width - 20;
  rows.rowGap = 35 - 22;
  ui::RichTextUtil::DisposeRichText(tr::rulesText(), holder, rows);
}

void registerTombWindows() {
  ui::createUIClass<TombMainUI>(TombMainUI::kName, TombMainUI::kLayout, ui::kPopSmallToBig);
  ui::createUIClass<TombRuleUI>(TombRuleUI::kName, TombRuleUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
