/*
 * Builds the campaign map's widgets from their layouts and redraws them from the copy model. Data
 * comes in through the setters: NCopyView adds the boss record and passes it to its NCopyPoint,
 * while CopyStar asks the model for stars and reward state itself. Taps leave as commands that
 * open the boss or reward window, and tab changes leave as events. A missing layout piece or
 * effect file leaves a null node, which the helpers skip, so the state fields are set whether or
 * not anything can be drawn. Effect callbacks hold weak pointers because an animation may end
 * after its widget is gone.
 */
#include "game/copy/view/CopyMapWidgets.h"

#include <cmath>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "display/Display.h"
#include "core/TimerMgr.h"
#include "game/player/GameData.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyRules.h"
#include "game/copy/view/CopyMapRules.h"
#include "game/soldier/SoldierData.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"

namespace game {

namespace ET = core::EventType;
namespace r = copyrules;

namespace {

constexpr const char* kEffects = "image/armature/ui/NCopyUI/";
constexpr const char* kOpenSound = "sound/ui/UI_open.mp3";

// A null node or one of another type is skipped without a message, so callers need not check which
// parts their layout has. The other node helpers below work the same way.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void loadFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n))
    img->loadTexture(frame, engine::ui::TextureResType::kPlist);
}
void loadFile(const engine::NodePtr& n, const std::string& file) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) img->loadTexture(file);
}
// The sign is tested before the cast because converting a negative double to an unsigned type is
// undefined; missing, zero and negative values all become 0.
std::uint32_t whole(const std::optional<double>& v) { return v && *v > 0 ? static_cast<std::uint32_t>(*v) : 0; }
void playSound(const char* path) {
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(path);
}
// The widget takes over the size of its layout. Without the layout it returns null, and the widget
// stays in place but empty.
engine::NodePtr layoutInto(display::Node& self, const char* path) {
  auto tree = ui::getLayout(path);
  if (!tree) return nullptr;
  self.addChild(tree);
  self.setContentSize(tree->getContentSize());
  return tree;
}

}  // namespace

// Returns null when the file is not installed, and `done` then never runs. A caller whose flow
// depends on the end of the effect has to go on by itself, as openEffectPlay does.
engine::NodePtr mapEffect(const char* name, const engine::NodePtr& parent, double x, double y, int z, bool loop,
                          std::function<void()> done) {
  const std::string file = std::string(kEffects) + name + "/" + name + ".ExportJson";
  auto* files = core::Services::current().find<core::FileUtils>();
  if (!files || !files->fullPathForFilename(file)) return nullptr;
  display::ArmatureSprite::CompleteHandler end;
  // An empty `done` must not be wrapped, or the wrapper would call an empty function and throw
  // when the animation ends.
  if (done) end = [done](display::ArmatureSprite&) { done(); };
  return display::ArmatureSprite::addArmatureEx(kEffects, name, kMapOwner, parent, x, y, std::move(end), z,
                                                loop ? 1 : 0, manager::LoadMgr::SCENE);
}

// --- CopyAreaName -----------------------------------------------------------------------

void CopyAreaName::ctor() {
  tree = layoutInto(*this, kLayout);
  if (tree) image = ui::fieldOf(*tree, "image");
}

void CopyAreaName::setData(std::uint32_t area) { loadFile(image, copymap::areaNameImage(area)); }

// --- CopyStar -----------------------------------------------------------------------------

void CopyStar::ctor() {
  tree = layoutInto(*this, kLayout);
  if (!tree) return;
  image = ui::fieldOf(*tree, "image");
  pro_bg = ui::fieldOf(*tree, "pro_bg");
  // The text and the bar are looked up inside pro_bg, so without it both stay null and setAreaStar
  // skips them.
  if (pro_bg) {
    text = ui::fieldOf(*pro_bg, "text");
    pro = ui::fieldOf(*pro_bg, "pro");
  }
  tips = ui::fieldOf(*tree, "tips");
  if (image) {
    ui::createScaleButton(image);
    ui::addTouchEnded(image, [this](const display::TouchArgs&) { onTap(); });
  }
}

void CopyStar::setAreaStar(std::uint32_t area, std::uint32_t tab) {
  // Area and tab are stored before setPresent runs, because it picks the normal or elite pictures
  // by `type`, and a later tap sends both on.
  area_id = area;
  type = tab;
  auto& model = copyData();
  curr = model.getAreaGetStar(area, tab);
  max = model.getAreaAllStars(area);
  setText(text, copymap::starText(curr, max));
  if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(pro))
    bar->setPercent(static_cast<int>(copymap::starPercent(curr, max)));
  setPresent(model.getPresentType(area, tab, curr, max));
}

// Can be called repeatedly with the same state: the glow is made once, kept while it is due, and
// removed as soon as a state without glow arrives.
void CopyStar::setPresent(int s) {
  state = s;
  const auto look = copymap::starBoxLook(s, type);
  if (look.glow && !effect && image) effect = mapEffect("fblq-tx-01", image, 50, 54, 5, true);
  if (!look.glow && effect) {
    effect->removeFromParent();
    effect = nullptr;
  }
  // Set from the look and not from `effect`, which stays null when the file is missing.
  glowing = look.glow;
  // onTap sends this value, so the reward window opens for the reward that the box shows at the
  // moment.
  attr = look.attr;
  loadFrame(image, look.box);
  loadFrame(tips, look.tip);
  setShown(pro_bg, look.bar);
}

void CopyStar::changeEffect() {
  // While `change` is set, a further call does nothing, so the effect cannot stack. The end
  // callback clears the field and allows the next run.
  if (change || !image) return;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  change = mapEffect("bxbh-tx-01", image, 45, 44, 6, false, [weak] {
    if (auto self = std::dynamic_pointer_cast<CopyStar>(weak.lock()); self && self->change) {
      self->change->removeFromParent();
      self->change = nullptr;
    }
  });
}

void CopyStar::onTap() {
  manager::actionMgr().save("UI", "CopyStar click btn_star showType:" + std::to_string(type) +
                                      "  area_id:" + std::to_string(area_id));
  core::Value p = core::Value::object();
  // These three keys are the ones the "CopyPresentUI show" command reads; a key renamed here would
  // make it use its fallback.
  p["showType"] = core::Value(std::int64_t{type});
  p["area_id"] = core::Value(std::int64_t{area_id});
  p["area_attr"] = core::Value(std::int64_t{attr});
  core::command().run("CopyPresentUI show", {p});
}

// --- NCopyPoint ---------------------------------------------------------------------------

void NCopyPoint::ctor() {
  tree = layoutInto(*this, kLayout);
  if (!tree) return;
  img_copy = ui::fieldOf(*tree, "img_copy");
  img_copy_name_bg = ui::fieldOf(*tree, "img_copy_name_bg");
  if (img_copy_name_bg) {
    con_stars = ui::fieldOf(*img_copy_name_bg, "con_stars");
    txt_copy_name = ui::fieldOf(*img_copy_name_bg, "txt_copy_name");
  }
  if (con_stars)
    for (int i = 0; i < 3; ++i) stars[static_cast<std::size_t>(i)] = ui::fieldOf(*con_stars, "img_star" + std::to_string(i + 1));
  con_percent = ui::fieldOf(*tree, "con_percent");
  if (con_percent) {
    copy_progress = ui::fieldOf(*con_percent, "copy_progress");
    txt_percent = ui::fieldOf(*con_percent, "txt_percent");
  }
}

// Keeps its own copy of the data, so applyData can redraw later from the current model without
// being given anything.
void NCopyPoint::setData(const Data& d) {
  data = d;
  applyData();
}

// The order matters: the drop icon is settled first, because isShowIcon then decides the size and
// place of the stars and the name plate. Without a copy record the marker keeps its last look.
void NCopyPoint::applyData() {
  if (!data || !data->copy) return;
  const Data& d = *data;
  const bool elite = d.type == r::kElite;
  const auto copyId = static_cast<std::uint32_t>(d.copy->id);
  loadFrame(img_copy, elite ? "copy_icon_new_elite.png" : "copy_icon_new.png");

  // The old icon is taken off first, otherwise each redraw would leave another one on the plate.
  if (icon) {
    icon->removeFromParent();
    icon = nullptr;
  }
  isShowIcon = false;
  redPoint = false;
  // On the elite tab the drop item only decides whether an icon shows; the picture itself is the
  // boss's face. The normal tab shows the item's own picture.
  if (elite && whole(d.copy->elitedrop_item) != 0) {
    auto face = display::Sprite::create(MonsterData::getAvatarUrl(d.boss ? d.boss->avatar.value_or(0) : 0));
    face->setScale(0.9);
    face->setPosition(41, 75);
    icon = face;
    isShowIcon = true;
  } else if (!elite && whole(d.copy->drop_item) != 0) {
    const auto itemId = whole(d.copy->drop_item);
    auto item = server::findItem(itemId);
    auto pic = display::Sprite::create("image/icon/item/" + std::to_string(item ? whole(item->icon) : 0) + ".png");
    pic->setScale(0.6);
    pic->setPosition(42, 58);
    if (SoldierData::checkSoldiersBooks(itemId)) {
      auto dot = display::Sprite::create("image/ui/NCopyUI/title/copy_tips.png");
      const engine::Size s = pic->getContentSize();
      // The dot is a child of the picture, so its position counts in the picture's unscaled size
      // and it shrinks with the 0.6 scale. For a 100 by 100 picture it sits at (92, 20).
      dot->setPosition(s.width - 8, s.height - 80);
      pic->addChild(dot);
      redPoint = true;
    }
    icon = pic;
    isShowIcon = true;
  }
  if (icon && img_copy_name_bg) img_copy_name_bg->addChild(icon, 3);

  litStars = copyData().getCopyStars(copyId, d.type).first;
  const auto look = copymap::markerStars(litStars, isShowIcon);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    loadFrame(stars[i], look[i].image);
    if (stars[i]) stars[i]->setPosition(look[i].pos.x, look[i].pos.y);
  }
  setText(txt_copy_name, d.copy->name.value_or(""));
  // A marker without a boss record uses the plate of quality 1.
  const int quality = d.boss ? static_cast<int>(whole(d.boss->quality)) : 1;
  plate = copymap::namePlate(isShowIcon, quality);
  loadFile(img_copy_name_bg, std::string(kMapFolder) + plate);

  // Progress is read for the copy alone, while the stars above depend on the tab too;
  // markerProgress hides the bar on the elite tab.
  const auto [done, total] = copyData().getCopyGuage(copyId);
  const auto progress = copymap::markerProgress(done, total, !d.copy->chunk.empty(), d.type);
  if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(copy_progress)) bar->setPercent(progress.percent);
  setText(txt_percent, progress.text);
  setShown(con_percent, progress.shown);
}

void NCopyPoint::resetNameBgPt() {
  if (img_copy_name_bg) img_copy_name_bg->setPositionY(copymap::kPlateRestY);
}

// --- NCopyView ----------------------------------------------------------------------------

void NCopyView::ctor() {
  // The other methods use `cp` without a null check, so it has to be made here before any of them
  // runs.
  cp = NCopyPoint::create();
  cp->setPosition(-50, -35);
  addChild(cp, 1);
  if (cp->tree) {
    ui::createScaleButton(cp->tree);
    ui::addTouchEnded(cp->tree, [this](const display::TouchArgs&) { onTap(); });
  }
}

void NCopyView::setData(const Data& d) {
  data = d;
  NCopyPoint::Data pd;
  pd.type = d.type;
  pd.copy = d.copy;
  // The boss id is worked out from the copy id and the tab, so the same copy can show a different
  // boss on the elite tab.
  if (d.copy) pd.boss = server::findMonster(r::bossIdOf(static_cast<std::uint32_t>(d.copy->id), d.type));
  cp->setData(pd);
}

// The wish is kept in touchOn_ even when the layout is missing, so isTouchEnabled still answers
// what was last set.
void NCopyView::setTouch(bool on) {
  touchOn_ = on;
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(cp->tree)) w->setTouchEnabled(on);
}

void NCopyView::onTap() {
  if (!data || !data->copy) {
    core::logMgr().log("copy", "NCopyView: a building without data");
    return;
  }
  const std::uint32_t id = copyId();
  // A copy that the model does not report as open ignores the tap: no trail entry is saved and no
  // window opens.
  if (!copyData().checkOpenCopy(id, false)) return;
  manager::actionMgr().save("copy", "click " + std::to_string(id));
  core::Value p = core::Value::object();
  p["type"] = core::Value(std::int64_t{data->type});
  p["copy_id"] = core::Value(std::int64_t{id});
  p["boss_id"] = core::Value(std::int64_t{r::bossIdOf(id, data->type)});
  core::command().run("BossInfoUI show", {p});
}

// With `open` true the building waits to be opened: stars and plate are hidden, touch is off and
// the opening effect stands on its first frame. With false it returns to the normal look.
void NCopyView::setOpenView(bool open, int kind) {
  if (!open) {
    setShown(cp->con_stars, true);
    setShown(openEffect, false);
    setShown(cp->img_copy_name_bg, true);
    setTouch(true);
    return;
  }
  setShown(cp->con_stars, false);
  // An existing effect is reused whatever `kind` says, so the kind of the first call holds until
  // openEffect is cleared.
  if (!openEffect) openEffect = mapEffect(kind == 2 ? "fblg-tx-04" : "fblg-tx-02", shared_from_this(), 5, 40, 10, false);
  setShown(openEffect, true);
  if (auto arm = std::dynamic_pointer_cast<display::ArmatureSprite>(openEffect)) arm->gotoAndStop(0);
  setShown(cp->img_copy_name_bg, false);
  setTouch(false);
}

// Puts the building in its waiting pose, plays the opening once, then `finish` swaps in the
// looping ready marker, brings back plate and touch and announces the new building. The stars stay
// hidden until setOpenView(false).
void NCopyView::openEffectPlay(int kind) {
  setOpenView(true, kind);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto finish = [weak, kind] {
    auto self = std::dynamic_pointer_cast<NCopyView>(weak.lock());
    if (!self) return;
    if (self->openEffect) {
      // The field is cleared at once, but the node is removed through a timer, since this code
      // runs inside the sprite's own completion callback. The captured pointer keeps the sprite
      // alive until then.
      auto gone = self->openEffect;
      self->openEffect = nullptr;
      core::timerMgr().callLater([gone] { gone->removeFromParent(); }, 0);
    }
    self->showOpenReadyView(kind, true);
    setShown(self->cp->img_copy_name_bg, true);
    self->setTouch(true);
    core::eventMgr().dispatch(ET::CopyNewBuilding);
    playSound(kOpenSound);
  };
  auto arm = std::dynamic_pointer_cast<display::ArmatureSprite>(openEffect);
  if (!arm) {
    finish();  // no animation installed: the stage opens at once
    return;
  }
  // The handler is set before play, so the end of the animation cannot be missed.
  arm->onPlayComplete([finish](display::ArmatureSprite&) { finish(); });
  arm->play();
}

void NCopyView::showOpenReadyView(int kind, bool on) {
  // Records the wish first, so readyOn is right even when the effect file is missing.
  readyOn = on;
  if (!on) {
    if (openReadyEffect) openReadyEffect->removeFromParent();
    openReadyEffect = nullptr;
    return;
  }
  if (!openReadyEffect) openReadyEffect = mapEffect(kind == 2 ? "fblg-tx-03" : "fblg-tx-01", shared_from_this(), 0, 28, 0, true);
}

// --- NCopySelect --------------------------------------------------------------------------

void NCopySelect::ctor() {
  tree = layoutInto(*this, kLayout);
  if (!tree) return;
  btn_normal = ui::fieldOf(*tree, "btn_normal");
  btn_normal_select = ui::fieldOf(*tree, "btn_normal_select");
  btn_elite = ui::fieldOf(*tree, "btn_elite");
  btn_elite_select = ui::fieldOf(*tree, "btn_elite_select");
  btn_material = ui::fieldOf(*tree, "btn_material");
  btn_material_select = ui::fieldOf(*tree, "btn_material_select");
  // Each pair is the selected picture and then the plain one; the values 1, 2 and 3 are the same
  // numbers that setSelect takes.
  tab = ui::createTab({{btn_normal_select, btn_normal}, {btn_elite_select, btn_elite}, {btn_material_select, btn_material}},
                      {core::Value(std::int64_t{1}), core::Value(std::int64_t{2}), core::Value(std::int64_t{3})});
  tab->setSelectedIndex(1);
  tab->addEventListener(this, [this](const ui::TabSelection& e) {
    // handler_ is looked up at each event, so the owner may set or replace it after creation.
    if (handler_) handler_(e);
  });
  const auto* simple = gameData().simple();
  // Missing player data counts as too low a level. The check runs once, when the bar is built, and
  // hides only the pictures; value 3 stays registered with the tab.
  if (!simple || simple->team_level < static_cast<std::uint32_t>(copymap::kMaterialLevel)) {
    setShown(btn_material, false);
    setShown(btn_material_select, false);
  }
}

// The tab moves before the two events go out, so listeners find it on the new value. A value
// outside 1 to 3 leaves the tab alone but is still stored and dispatched.
void NCopySelect::setSelect(int value) {
  index = value;
  manager::actionMgr().save("UI", copymap::selectTrail(value));
  if (tab && value >= 1 && value <= 3) tab->setSelectedIndex(value);
  core::eventMgr().dispatch(ET::CopySelect, core::Value(std::int64_t{value}));
  core::eventMgr().dispatch(ET::CopySelects, core::Value(std::int64_t{value}));
}

// Holds a single handler: a second call replaces the first.
void NCopySelect::addEventListener(std::function<void(const ui::TabSelection&)> handler) {
  handler_ = std::move(handler);
}

}  // namespace game
