/*
 * Shows the notice when the window is built: ctor() fetches the markup and showNotice() renders it
 * into a fresh node, sizes the scroll area to it and ties the slider to the view. showNotice() can
 * be called again to replace the text.
 */
#include "game/login/view/NoticeUI.h"

#include "core/Command.h"
#include "game/login/NoticeData.h"
#include "game/player/view/TeamCommon.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "ui/RichText.h"
#include "ui/ScrollLists.h"

namespace game {

void NoticeUI::ctor() {
  TeamCommon::createButton(field("btn_confirm"), [] {
    TeamCommon::trail(kName, "btn_confirm");
    core::command().run("ui hide", {kName});
  });
  showNotice(NoticeData::getNoticeStr());
}

void NoticeUI::showNotice(const std::optional<std::string>& markup) {
  auto view = fieldAs<engine::ui::ScrollView>("scrollView");
  auto slider = fieldAs<engine::ui::Slider>("slider");
  if (!view) return;
  // The old node leaves the view before the new one is made, so two notices do not overlap.
  if (text) text->removeFromParent();
  double rendered = 0;
  text = engine::Node::create();
  if (markup) {
    ui::RichTextLayout rows;
    rows.width = kWrap;
    rows.rowGap = 15;
    ui::RichTextUtil::DisposeRichText(*markup, text, rows);
    rendered = text->getContentSize().height;
  }
  // A notice 200 high gives 326 and hides the slider; one 500 high gives 500 and shows it. No
  // notice counts as height 0.
  contentHeight = std::max(rendered, kMinHeight);
  view->setInnerContainerSize({kInnerWidth, contentHeight});
  // Rows hang downward from the node's origin: the origin is the inner area's top.
  text->setPosition(18, contentHeight);
  view->getInnerContainer()->addChild(text);
  if (slider) {
    ui::bindScrollViewAndSlider(view, slider, false);
    slider->setVisible(contentHeight > kMinHeight);
    slider->setPercent(0);
  }
}

void registerNoticeUI() {
  ui::createUIClass<NoticeUI>(NoticeUI::kName, "image/ui/NoticeUI/NoticeUI_1.ExportJson", ui::kPopNone);
}

}  // namespace game
