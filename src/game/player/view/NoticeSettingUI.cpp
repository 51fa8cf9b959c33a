/*
 * Binds four on/off switches to the TeamData settings of the same keys: a tap writes straight
 * through with no confirm step, and each show reads the stored values back.
 */
#include "game/player/view/NoticeSettingUI.h"

#include "display/UIFactory.h"
#include "game/player/TeamData.h"
#include "game/player/view/TeamCommon.h"

namespace game {

void NoticeSettingUI::ctor() {
  // Controls are numbered from 1 and the names from 0, so index 2, "store", drives toggle_3 and
  // state_3; reordering toggle_names would swap what the switches do.
  for (std::size_t i = 0; i < toggle_names.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string key = toggle_names[i];
    display::UIFactory::initToggleButton(field("toggle_" + n), field("state_" + n), true,
                                         [key](const engine::NodePtr&, bool on) {
                                           // key is held by copy, because the tap comes after the
                                           // loop's own string is gone.
                                           TeamCommon::trail(kName, key);
                                           teamData().setSettingValue(key, on);
                                         });
  }
}

void NoticeSettingUI::onShow() {
  for (std::size_t i = 0; i < toggle_names.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    display::UIFactory::setToggleButton(field("toggle_" + n), field("state_" + n),
                                        teamData().getSettingValue(toggle_names[i]), false);
  }
}

ui::WindowClassPtr registerNoticeSettingUI() {
  return ui::createUIClass<NoticeSettingUI>(NoticeSettingUI::kName,
                                            TeamCommon::prePath + "NoticeSettingUI.ExportJson",
                                            ui::kPopSmallToBig);
}

}  // namespace game
