/*
 * Shows the account's data and settings and leads to the other account windows. ctor wires the
 * controls of the layout, delayInit adds the decorations and the forum and rank buttons, and
 * onShow subscribes to account changes and fills in the values. refresh redraws everything from
 * GameData, TeamData and the ports, so it can run at any time and as often as events ask. The
 * second button of the bottom row exists only between onShow and onClose, which also puts the
 * logout button back in the middle.
 */
#include "game/player/view/SettingUI.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/UIFactory.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/player/ports/AccountPorts.h"
#include "game/player/view/TeamCommon.h"
#include "manager/PopMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"

namespace game {

namespace {

using display::UIFactory;

void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) t->setString(text);
}

std::uint32_t teamLevel() {
  // An unknown level counts as 0, which keeps the gift locked whenever present_take_level is above
  // 0.
  return gameData().teamLevel().value_or(0);
}

std::shared_ptr<SettingUI> self(const std::weak_ptr<engine::Node>& weak) {
  // Null once the window is gone, or if the node is not a SettingUI; the handlers then do nothing.
  return std::dynamic_pointer_cast<SettingUI>(weak.lock());
}

std::uint32_t globalLevel(std::string_view name) {
  auto row = server::findGlobal(name);
  auto n = row ? server::cellNumber(row->data.value_or("")) : std::nullopt;
  // A missing row, text that is no number, and zero or less all give 0, and a fraction is cut, so
  // 12.9 gives 12. The upper bound is applied before the cast because converting a double outside
  // the integer's range is undefined.
  return n && *n > 0 ? static_cast<std::uint32_t>(std::min(*n, 4294967295.0)) : 0;
}

}  // namespace

std::string SettingUI::giftTip(std::uint32_t level) {
  return fmt::format("{}级开启，请先努力升级吧", level);
}

void SettingUI::ctor() {
  // Read once for the window's life. With 0 the gift is open to all, since no unsigned level is
  // below it.
  present_take_level = globalLevel("present_take_level");
  const int special = manager::SPECIAL;
  TeamCommon::createButton(field("btn_avatar"), TeamCommon::getUIShowHandler(
                                                    "HeadSelectUI", special, kName, "btn_avatar"));
  TeamCommon::createButton(field("btn_name"),
                           TeamCommon::getUIShowHandler("RenameUI", special, kName, "btn_name"));
  TeamCommon::createButton(
      field("btn_notice"),
      TeamCommon::getUIShowHandler("NoticeSettingUI", special, kName, "btn_notice"));
  TeamCommon::createButton(field("btn_logout"), [] {
    TeamCommon::trail(kName, "btn_logout");
    core::command().run("loading logout");
  });
  // Where the press button stands once made: the middle of the bottom row.
  if (auto logout = field("btn_logout")) logoutMiddle_ = logout->getPosition();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  TeamCommon::createButton(field("btn_gift"), [weak] {
    if (auto w = self(weak)) w->onGift();
  });
  // "sound" drives toggle_1 and state_1, "music" toggle_2 and state_2; refresh relies on the same
  // numbering.
  for (std::size_t i = 0; i < toggle_names.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string key = toggle_names[i];
    UIFactory::initToggleButton(field("toggle_" + n), field("state_" + n), true,
                                [key](const engine::NodePtr&, bool on) {
                                  TeamCommon::trail(kName, "toggle_" + key);
                                  teamData().setSettingValue(key, on);
                                });
  }
  if (auto name = field("txt_name")) {
    const auto at = name->getPosition();
    // The role id sits 30 points under the name. It is made empty here and filled by onShow, so
    // each opening shows the id of the current account.
    roleIdLabel =
        UIFactory::getText(std::string(), name->getParent(), at.x, at.y - 30, {.size = 18});
    roleIdLabel->setName("txt_id");
  }
}

void SettingUI::delayInit() {
  // Everything below hangs on the layout and is measured from its size.
  if (!layout) return;
  const engine::Size size = layout->getContentSize();
  UIFactory::getSprite(TeamCommon::prePath + "setting_deco_1.png", layout, 40, size.height - 40);
  UIFactory::getSprite(TeamCommon::prePath + "setting_deco_2.png", layout, size.width - 40,
                       size.height - 40);
  const core::Value& login = core::config().login_data;
  // Only the string "1" counts; a number 1 or a missing entry leaves official false, and the forum
  // button is made.
  const bool official = login.get("guanwang").isString() && login.get("guanwang").asString() == "1";
  if (!official) {
    forumButton =
        UIFactory::getButton(TeamCommon::prePath + "forum.png", layout, size.width - 90, 20, 5,
                             engine::ui::TextureResType::kLocal, [](engine::Node*) {
                               auto& device = ports::accountDevicePort();
                               if (device.canOpenUrl()) device.openUrl(teamData().getForumUrl());
                             });
    forumButton->setName("btn_forum");
  }
  // Placed from the right edge: in a layout 800 wide this button is put at x 620 and the forum
  // button at 710. Without a forum button its place stays empty.
  rankButton = UIFactory::getButton(
      TeamCommon::prePath + "rank.png", layout, size.width - 180, 20, 5,
      engine::ui::TextureResType::kLocal, [](engine::Node*) {
        core::command().run("ui show", {"RankUI", static_cast<std::int64_t>(manager::SPECIAL)});
      });
  rankButton->setName("btn_rank");
}

void SettingUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // A new name redraws just the name text, while a change of the account record redraws the whole
  // window. The list is kept as a member because onClose must remove these same handlers.
  listeners_ = {
      {core::EventType::TeamNameChange,
       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
         if (auto w = self(weak)) w->refreshName();
       })},
      {core::EventType::UserSimpleUpdate,
       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
         if (auto w = self(weak)) w->refresh();
       })},
  };
  core::eventMgr().addList(listeners_);
  // Filled after subscribing, and on every show, since no events reach the window while it is
  // closed.
  refresh();
  addExtraButton();
  setText(roleIdLabel, "ID:" + std::to_string(gameData().id));
}

void SettingUI::onClose() {
  // The window may close while the services are being torn down, so the event manager is looked up
  // instead of assumed.
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) events->removeList(listeners_);
  listeners_.clear();
  // Undoes addExtraButton. The pointer must become null, or the next show would keep the early
  // return there and leave the logout button in the middle with no neighbour.
  if (extraButton) {
    extraButton->removeFromParent();
    extraButton = nullptr;
  }
  if (auto logout = field("btn_logout")) logout->setPosition(logoutMiddle_);
}

void SettingUI::addExtraButton() {
  auto logout = field("btn_logout");
  // An extra button already present ends the call, so a repeated call cannot stack a second one.
  if (!logout || !logout->getParent() || extraButton) return;
  auto& sdk = ports::accountSdkPort();
  const engine::NodePtr row = logout->getParent();
  // Both places are counted from the saved middle, not from where the logout button stands now, so
  // repeated shows do not push it further. With the middle at x 300 the logout button goes to 150
  // and the extra one to 450.
  const double x = logoutMiddle_.x + kRowShift;
  const double y = logoutMiddle_.y;
  // The user centre comes first, even on iOS; the purchase restore is offered only where there is
  // no user centre. On other platforms the logout button stays alone in the middle.
  if (sdk.hasUserCenter()) {
    extraButton = UIFactory::getButton(TeamCommon::prePath + "user.png", row, x, y, 0,
                                       engine::ui::TextureResType::kLocal, [](engine::Node*) {
                                         TeamCommon::trail(kName, "btn_user");
                                         ports::accountSdkPort().userCenter();
                                       });
    extraButton->setName("btn_user");
  } else if (ports::accountDevicePort().platformName() == "IOS") {
    extraButton = UIFactory::getButton(TeamCommon::prePath + "btn_red.png", row, x, y, 0,
                                       engine::ui::TextureResType::kLocal, [](engine::Node*) {
                                         auto& s = ports::accountSdkPort();
                                         if (s.hasRestorePay()) s.restorePay();
                                       });
    extraButton->setName("btn_restore");
    const engine::Size s = extraButton->getContentSize();
    UIFactory::getText(std::string(kRestore), extraButton, s.width / 2, s.height / 2, {.size = 22});
  }
  if (extraButton) {
    // With the anchor at its centre, the button's position means its middle and the row is even on
    // both sides.
    extraButton->setAnchorPoint({0.5, 0.5});
    logout->setPosition(logoutMiddle_.x - kRowShift, logoutMiddle_.y);
  }
}

void SettingUI::onGift() {
  // The level is read at the tap, so the gate does not depend on the label drawn by refresh. With
  // present_take_level 20, level 19 gets the tip and level 20 opens the window. A refused tap
  // leaves no breadcrumb.
  if (teamLevel() < present_take_level) {
    showErrorTip(giftTip(present_take_level));
    return;
  }
  TeamCommon::trail(kName, "btn_gift");
  core::command().run("ui show", {"CDKeyUI", static_cast<std::int64_t>(manager::SPECIAL)});
}

void SettingUI::refreshName() {
  const auto* simple = gameData().simple();
  setText(field("txt_name"), simple ? simple->name : std::string());
}

void SettingUI::refresh() {
  for (std::size_t i = 0; i < toggle_names.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    UIFactory::setToggleButton(field("toggle_" + n), field("state_" + n),
                               teamData().getSettingValue(toggle_names[i]), false);
  }
  refreshName();
  const auto* simple = gameData().simple();
  const std::uint32_t avatar = simple ? simple->avatar : 0;
  // avatarId is empty until the first drawing and an empty optional differs from every number, so
  // even avatar 0 is drawn once. After that the sprite is replaced only when the id changes.
  if (auto frame = field("img_avatar"); frame && avatarId != avatar) {
    avatarId = avatar;
    if (avatarImage) avatarImage->removeFromParent();
    const engine::Size s = frame->getContentSize();
    avatarImage = UIFactory::getSprite(TeamData::getAvatarUrlById(avatar), frame,
                                       s.width / 2 + TeamData::AVATAR_OFFSET.x,
                                       s.height / 2 + TeamData::AVATAR_OFFSET.y);
    avatarImage->setName("avatar");
  }
  const std::uint32_t level = teamLevel();
  // The level row is looked up only with account data; without it the experience loses its upper
  // part and the hero cap is blank.
  auto row = simple ? server::findLevel(level) : nullptr;
  setText(field("value_1"), std::to_string(level));
  std::string xp = std::to_string(simple ? simple->team_xp : 0);
  // For example 250 points at a level that needs 1000 read "250/1000", and plain "250" when the
  // row is missing.
  if (row) xp += "/" + std::to_string(static_cast<std::int64_t>(row->team_xp.value_or(0)));
  setText(field("value_2"), xp);
  setText(field("value_3"), std::to_string(ports::heroRosterPort().getCount()));
  setText(field("value_4"), std::to_string(ports::totemCountPort().getCount()));
  setText(
      field("value_5"),
      row ? std::to_string(static_cast<std::int64_t>(row->soldier_lv.value_or(0))) : std::string());
  auto gift = field("btn_gift");
  if (level < present_take_level) {
    // The label is made once and its text set on each refresh; y -12 puts it under the button's
    // lower edge.
    if (!giftLabel && gift) {
      const engine::Size s = gift->getContentSize();
      giftLabel = UIFactory::getText(std::string(), gift, s.width / 2, -12, {.size = 16});
      giftLabel->setName("level_label");
    }
    setText(giftLabel, std::to_string(present_take_level) + "级可用");
  } else if (giftLabel) {
    // The level has been reached: the label goes, and the null pointer lets a later refresh make
    // it again if the level is below the limit, as after a change of account.
    giftLabel->removeFromParent();
    giftLabel = nullptr;
  }
}

ui::WindowClassPtr registerSettingUI() {
  return ui::createUIClass<SettingUI>(
      SettingUI::kName, TeamCommon::prePath + "SettingUI.ExportJson", ui::kPopSmallToBig);
}

}  // namespace game
