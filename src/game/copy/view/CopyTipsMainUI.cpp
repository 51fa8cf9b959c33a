/*
 * Fills the equipment tip and passes the turn on when it closes. onShow subscribes to
 * CopyTipsEquip, and each such event hands a pair to setData, so the pair has to be dispatched
 * after the window is shown. setData draws the dropped piece on the left, the worn one on the
 * right, and stores the gain that the button later displays. onClose ends the subscription and
 * dispatches CopyTipsShow one frame later.
 */
#include "game/copy/view/CopyTipsMainUI.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/Display.h"
#include "display/Node.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/ports/CopyPorts.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

// A missing, zero or negative value gives 0, and a fraction is cut off, so 5.9 becomes 5. The
// check comes first because converting a negative double to an unsigned type is undefined.
std::uint32_t whole(const std::optional<double>& v) { return v && *v > 0 ? static_cast<std::uint32_t>(*v) : 0; }

void setText(const engine::NodePtr& n, const std::string& text, std::uint32_t rgb) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  if (!t) return;
  t->setString(text);
  // Each cast keeps the lowest eight bits after the shift: 0x5300A9 splits into 0x53, 0x00 and
  // 0xA9.
  t->setColor({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)});
}

}  // namespace

int CopyTipsMainUI::qualityStep(std::uint32_t category) {
  // Subtracts as signed numbers, so a category below white goes negative and is raised to 1
  // instead of wrapping to a huge value. White itself gives 1 and the category after it 2; there
  // is no upper limit.
  const int step = static_cast<int>(category) - static_cast<int>(c::kCoinEquipWhite) + 1;
  return std::max(1, step);
}

std::uint32_t CopyTipsMainUI::colourOf(int step) {
  switch (step) {
    case 1: return 0xFFFFFF;
    case 2: return 0x2D350E;
    case 3: return 0x002850;
    case 4: return 0x5300A9;
    // Steps of 5 and above share one colour, and 0 or less is drawn like step 1.
    default: return step > 4 ? 0xFFDF2B : 0xFFFFFF;
  }
}

// The gain depends on the slot alone, not on the attributes of either piece. A slot not listed,
// including the 0 that whole() gives for a missing one, yields 164.
std::int64_t CopyTipsMainUI::gainOf(std::uint32_t slot) {
  switch (slot) {
    case 3: return 85;
    case 4: return 215;
    case 5: return 285;
    case 6: return 50;
    default: return 164;
  }
}

void CopyTipsMainUI::ctor() {
  if (auto button = field("button")) {
    ui::createScaleButton(button);
    ui::addTouchEnded(button, [this](const display::TouchArgs&) {
      manager::actionMgr().save("UI", "CopyTipsMainUI click button");
      auto* scenes = core::Services::current().find<manager::SceneMgr>();
      // gain is read at the moment of the click, so it is the value of the latest setData. The tip
      // is given the current scene as its place, not this window, which is hidden right after.
      if (auto* tips = core::Services::current().find<manager::TipsMgr>(); tips && scenes)
        tips->showFightAdd({display::x(), display::y()}, scenes->getCurrentScene(), gain);
      core::command().run("ui hide", {core::Value(kName)});
    });
  }
}

void CopyTipsMainUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // Kept in a member because onClose must pass the same handler to remove it. An event without a
  // CopyTipsPair inside is ignored.
  onEquip_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName&) {
    auto self = std::dynamic_pointer_cast<CopyTipsMainUI>(weak.lock());
    if (const auto* pair = v.opaqueAs<CopyTipsPair>(); self && pair) self->setData(*pair);
  });
  core::eventMgr().addListener(ET::CopyTipsEquip, onEquip_);
}

void CopyTipsMainUI::setData(const CopyTipsPair& pair) {
  auto row = server::findItem(pair.piece.item_id);
  // An item without a table row leaves the window and gain as they were.
  if (!row) return;
  auto& equip = copy_ports::copyEquipPort();
  const int q = qualityStep(equip.qualityCategory(pair.piece.main_attr_factor));
  if (auto left = std::dynamic_pointer_cast<engine::ui::ImageView>(field("left")))
    left->loadTexture("copytips_img" + std::to_string(q) + ".png", engine::ui::TextureResType::kPlist);
  if (auto left = field("left")) {
    auto icon = display::Sprite::create(CopyRewardData::getRewardIconUrl({c::kCoinItem, pair.piece.item_id, 1}));
    icon->setPosition(59, 85);
    left->addChild(icon);
  }
  setText(field("left.text"), row->name.value_or(""), colourOf(q));
  // The slot is the item's subclass, so a row without one ends in the default gain.
  gain = gainOf(whole(row->subclass));
  if (auto fv = std::dynamic_pointer_cast<engine::ui::Text>(field("fight_value"))) fv->setString(std::to_string(gain));

  // Nothing worn and a worn piece without a table row are treated alike: both show the "no
  // equipment" text in the colour of step 1.
  auto worn = pair.worn ? server::findItem(pair.worn->item_id) : nullptr;
  if (!worn) {
    setText(field("right.text"), kNoEquip, colourOf(1));
    return;
  }
  const int wq = qualityStep(equip.qualityCategory(pair.worn->main_attr_factor));
  setText(field("right.text"), worn->name.value_or(""), colourOf(wq));
  if (auto right = field("right")) right->setVisible(false);
  if (auto image = field("Image_4")) image->setVisible(false);
}

void CopyTipsMainUI::onClose() {
  if (auto* events = core::Services::current().find<core::EventMgr>(); events && onEquip_)
    events->removeListener(ET::CopyTipsEquip, onEquip_);
  // Clearing the handler makes a second close skip the removal.
  onEquip_ = nullptr;
  // The callback captures nothing, so it still runs when the window has been destroyed by the next
  // frame.
  core::timerMgr().runNextFrame([] { core::eventMgr().dispatch(ET::CopyTipsShow); });
  // The guide step is optional and runs only while something has bound it.
  if (core::command().isBound("guide newCopyEffect")) core::command().run("guide newCopyEffect");
}

void registerCopyTipsMainUI() {
  ui::createUIClass<CopyTipsMainUI>(CopyTipsMainUI::kName, CopyTipsMainUI::kLayout, ui::kPopSmallToBig)
      ->traits.holdsBack = {manager::InductUI, manager::Com};
}

}  // namespace game
