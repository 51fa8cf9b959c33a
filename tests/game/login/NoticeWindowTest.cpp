// The notice window's layout headless: the notice wraps at 597 in the scroll view's 617-wide
// inner area, stands at its top 18 from the left, fills at least 326, and the slider shows
// only when the notice is taller than that.
#include <gtest/gtest.h>

#include <string>

#include "../player/RulesFixture.h"
#include "game/login/NoticeData.h"
#include "game/login/view/NoticeUI.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"

namespace {

using game::NoticeUI;

struct NoticeWindowTest : player_test::RulesFixture {
  NoticeWindowTest() { game::registerNoticeUI(); }
};

TEST_F(NoticeWindowTest, TheNoticeWrapsAtItsWidthAndTheSliderShowsOnlyForATallerOne) {
  auto w = std::dynamic_pointer_cast<NoticeUI>(show(NoticeUI::kName));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  auto view = w->fieldAs<engine::ui::ScrollView>("scrollView");
  auto slider = w->fieldAs<engine::ui::Slider>("slider");
  ASSERT_TRUE(view && slider);
  // No notice in this root: the view is empty at its least height.
  EXPECT_EQ(w->contentHeight, NoticeUI::kMinHeight);
  EXPECT_FALSE(slider->isVisible());

  struct Case {
    const char* what;
    std::string notice;
    bool taller;
  };
  std::string longLine;
  for (int i = 0; i < 60; ++i) longLine += "公告";
  std::string manyLines;
  for (int i = 0; i < 30; ++i) manyLines += "第" + std::to_string(i + 1) + "行\n";
  const Case cases[] = {
      {"two short lines", "欢迎\n再见", false},
      {"one line of 120 characters", longLine, false},
      {"thirty lines", manyLines + longLine, true},
  };
  double oneLine = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    w->showNotice(game::NoticeData::toMarkup(k.notice));
    ASSERT_TRUE(w->text);
    ASSERT_EQ(w->text->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 1u) << "the last notice is gone";
    const engine::Size rendered = w->text->getContentSize();
    EXPECT_LE(rendered.width, NoticeUI::kWrap) << "a row wider than the wrap";
    EXPECT_EQ(w->contentHeight, std::max(rendered.height, NoticeUI::kMinHeight));
    EXPECT_EQ(w->contentHeight > NoticeUI::kMinHeight, k.taller);
    EXPECT_EQ(view->getInnerContainerSize().width, NoticeUI::kInnerWidth);
    EXPECT_EQ(view->getInnerContainerSize().height, w->contentHeight);
    EXPECT_EQ(w->text->getPosition(), (engine::Vec2{18, w->contentHeight})) << "the top of the inner area";
    EXPECT_EQ(slider->isVisible(), k.taller);
    EXPECT_EQ(slider->getPercent(), 0);
    if (oneLine == 0) oneLine = rendered.height / 2;
    if (k.notice == longLine) {
      EXPECT_GT(rendered.height, 1.5 * oneLine) << "the long line did not wrap";
    }
  }
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
