/*
 * Builds the rules popup and refills it with new texts. ctor creates the background, row container
 * and hint that setData relies on, so it has to run first. Each setData call drops the earlier
 * rows and title before making new ones, which lets one window be filled repeatedly.
 */
#include "manager/tips/CommonRuleUI.h"

#include "display/UIFactory.h"
#include "ui/RichText.h"

namespace manager::tips {

void CommonRuleUI::ctor() {
  setContentSize({kWidth, kHeight});
  bg = display::UIFactory::getScale9Sprite(kBgFrame, {55, 55, 1, 1}, {kWidth, kHeight},
                                           shared_from_this());
  richCon = engine::Node::create();
  addChild(richCon);
  display::TextOptions opts;
  opts.size = 18;
  opts.colour = {232, 161, 97};
  hint = display::UIFactory::getText(kHint, shared_from_this(), 260, 30, opts);
}

void CommonRuleUI::setData(const core::Value& texts, const std::string& titleText,
                           bool titleIsImage, bool hintShown, double offsetY) {
  richCon->removeAllChildren();
  richCon->setContentSize({0, 0});
  if (title) {
    title->removeFromParent();
    title = nullptr;
  }
  if (!hintShown) hint->setVisible(false);

  if (titleIsImage) {
    title = display::UIFactory::getSprite(titleText, shared_from_this(), kTitleX, kTitleY);
  } else {
    display::TextOptions opts;
    opts.size = 30;
    opts.colour = {255, 165, 0};
    title = display::UIFactory::getText(titleText, shared_from_this(), kTitleX, kTitleY, opts);
  }

  std::string text;
  if (texts.isArray()) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The separator goes between texts only: a, b and c become a[br]b[br]c, and an empty list or
      // nil gives empty text.
      if (i) text += "[br]";
      text += texts.at(i).toText();
    }
  } else if (!texts.isNil()) {
    text = texts.toText();
  }
  ui::RichTextLayout rows;
  rows.firstRowHeight = 0;
  rows.width = kRowsWidth;
  rows.rowGap = kRowGap;
  ui::RichTextUtil::DisposeRichText(text, richCon, rows);
  // The offset shifts the rows alone: -20 puts them at y 200 while title and hint stay put.
  richCon->setPosition(kRowsX, kRowsY + offsetY);
}

ui::WindowClassPtr registerCommonRuleUI() {
  return ui::createUIClassEx<CommonRuleUI>(TipsMgr::kRulesWindow, ui::kPopSmallToBig);
}

}  // namespace manager::tips
