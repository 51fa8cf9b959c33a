// The mail screens' rules without widgets: looks, the brief cut, amounts, the content
// layouts, the gate and the link rule of player mail.
#include <gtest/gtest.h>

#include "game/mail/MailBoxData.h"
#include "game/mail/MailPanelRules.h"
#include "trans/gen/Constants.h"

namespace {

namespace r = game::mail_rules;
namespace c = trans::consts;

// Builds a mail whose attachments are that many money entries of 100 each. The rules below depend
// on the flag and on how many entries there are, so the tests vary just those two.
trans::SUserMail mail(std::uint32_t id, std::uint32_t flag, std::size_t coins) {
  trans::SUserMail m;
  m.mail_id = id;
  m.flag = flag;
  for (std::size_t i = 0; i < coins; ++i) m.coins.push_back({c::kCoinMoney, 0, 100});
  return m;
}

TEST(MailPanelRules, OneKeyLookAndRequestFollowTheBox) {
  // An empty box hides the button and yields no request, even with the gate open.
  EXPECT_FALSE(r::oneKeyLook({}).shown);
  EXPECT_FALSE(r::oneKeyRequest({}, true));
  const std::vector<trans::SUserMail> readOnly{mail(1, c::kMailFlagReaded, 0)};
  auto look = r::oneKeyLook(readOnly);
  EXPECT_TRUE(look.shown);
  EXPECT_FALSE(look.takeAll);
  EXPECT_EQ(look.button, "mail_btn_del_big.png");
  EXPECT_EQ(look.image, "mail_one_key_del.png");
  EXPECT_EQ(r::oneKeyRequest(readOnly, true)->command, "mail del");

  // One mail with untaken attachments turns the button to taking for the whole box. Mail 1 is
  // unread and bare, mail 2 is read but still holds two coins, so reading a mail does not count as
  // taking from it.
  const std::vector<trans::SUserMail> withAnnex{mail(1, 0, 0), mail(2, c::kMailFlagReaded, 2)};
  look = r::oneKeyLook(withAnnex);
  EXPECT_TRUE(look.takeAll);
  EXPECT_EQ(look.image, "mail_one_key_recv.png");
  auto q = r::oneKeyRequest(withAnnex, true);
  EXPECT_EQ(q->command, "mail take");
  // Id 0 stands for the box as a whole, not for one mail; row and content requests carry the
  // mail's own id.
  EXPECT_EQ(q->mailId, 0u);
  // The same box that just gave a request gives none once the gate flag is false.
  EXPECT_FALSE(r::oneKeyRequest(withAnnex, false));
}

TEST(MailPanelRules, RowsLookByAttachmentsAndReadState) {
  struct Case {
    std::uint32_t flag;
    std::size_t coins;
    bool badge, take;
    std::size_t cells;
    std::string sign;
  };
  // The fields are flag, coin entries, badge, take, cells and sign. A row draws at most three
  // attachment cells, so five entries still give 3. The badge follows the read state and the take
  // button follows the attachments, each on its own.
  for (const Case& k : {Case{0, 0, true, false, 0, "mail_reel.png"},
                        Case{c::kMailFlagReaded, 0, false, false, 0, "mail_reel.png"},
                        Case{0, 5, true, true, 3, "mail_chest.png"},
                        Case{c::kMailFlagReaded, 1, false, true, 1, "mail_chest.png"},
                        // taken but never opened: no badge, back to the plain look
                        Case{c::kMailFlagTake, 2, false, false, 0, "mail_reel.png"}}) {
    auto look = r::rowLook(mail(1, k.flag, k.coins));
    EXPECT_EQ(look.badge, k.badge) << k.flag << "/" << k.coins;
    EXPECT_EQ(look.take, k.take) << k.flag << "/" << k.coins;
    // The brief and the take button exclude each other in a row.
    EXPECT_EQ(look.briefShown, !k.take);
    EXPECT_EQ(look.annexCells, k.cells);
    EXPECT_EQ(look.sign, k.sign);
  }
}

TEST(MailPanelRules, BriefsAndAmountsAreCutAsShown) {
  // The limit is 19 characters, not bytes: these 19 pass unchanged, and a twentieth is replaced by
  // four dots.
  EXPECT_EQ(r::cutBrief("一二三四五六七八九十一二三四五六七八九"), "一二三四五六七八九十一二三四五六七八九");
  EXPECT_EQ(r::cutBrief("一二三四五六七八九十一二三四五六七八九十"),
            "一二三四五六七八九十一二三四五六七八九....");
  EXPECT_EQ(r::cutBrief(""), "");
  // Exactly 10000 is still written out. The larger amounts are divided by 10000, so 15000 becomes
  // 1.5w and 20000 becomes 2w without a decimal.
  EXPECT_EQ(r::amountText(10000), "10000");
  EXPECT_EQ(r::amountText(20000), "2w");
  EXPECT_EQ(r::amountText(15000), "1.5w");
  EXPECT_EQ(r::amountText(7), "7");
}

TEST(MailPanelRules, LinksAreButtonsInSystemMailOnly) {
  const std::string text = "点{url:这里,https://example.org/a}看[b]";
  EXPECT_EQ(r::mailText(text, true), text);
  // For player mail the braces go and the label and address are joined by a colon. The [b] stays
  // in the text as typed.
  EXPECT_EQ(r::mailText(text, false), "点这里:https://example.org/a看[b]");
  // An unclosed tag is left alone, other tags such as date pass through, and a url tag without a
  // comma shrinks to its label.
  EXPECT_EQ(r::mailText("{url:broken", false), "{url:broken");
  EXPECT_EQ(r::mailText("{date:1}{url:x}", false), "{date:1}x");
}

TEST(MailPanelRules, TheContentWindowLaysOutByTheMailsState) {
  using M = r::ContentMode;
  EXPECT_EQ(r::contentMode(mail(1, 0, 0)), M::NoAnnex);
  // The coins are still listed in a taken mail, so the flag decides here and not an empty list.
  EXPECT_EQ(r::contentMode(mail(1, c::kMailFlagTake, 1)), M::Taken);
  EXPECT_EQ(r::contentMode(mail(1, c::kMailFlagReaded, 1)), M::NotTaken);
  auto plain = r::contentLook(M::NoAnnex);
  EXPECT_EQ(plain.bodyHeight, 355);
  EXPECT_FALSE(plain.divider || plain.stamp || plain.annexView);
  auto taken = r::contentLook(M::Taken);
  EXPECT_EQ(taken.bodyHeight, 181);
  EXPECT_TRUE(taken.stamp && taken.divider && !taken.annexView);
  EXPECT_EQ(taken.button, "mail_close.png");
  auto open = r::contentLook(M::NotTaken);
  EXPECT_TRUE(open.annexView && !open.stamp);
  EXPECT_EQ(open.button, "mail_recv_big.png");

  // Four columns 130 apart, rows stacked without a gap from the top.
  EXPECT_EQ(r::annexInnerHeight(5, 100), 140);
  // Index 4 is column 0 of the second row. Cells are 70 high and y counts up from the bottom, so
  // 140 - 2 * 70 = 0, while index 3 in the top row gets 3 * 130 = 390 and 140 - 70 = 70.
  auto fifth = r::annexCellOrigin(4, 140);
  EXPECT_EQ(fifth.x, 0);
  EXPECT_EQ(fifth.y, 0);
  EXPECT_EQ(r::annexCellOrigin(3, 140).x, 390);
  EXPECT_EQ(r::annexCellOrigin(3, 140).y, 70);
}

TEST(MailPanelRules, TapsSendOnlyThroughTheOpenGate) {
  auto plain = mail(4, c::kMailFlagReaded, 0);
  // The first flag says the mail is still in the box, the second that the gate is open. A request
  // needs both.
  auto q = r::rowButtonRequest(plain, true, true);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->command, "mail del");
  EXPECT_EQ(q->operate, "delMail");
  EXPECT_FALSE(r::rowButtonRequest(plain, false, true));  // gone from the box
  EXPECT_FALSE(r::rowButtonRequest(plain, true, false));
  auto chest = mail(5, 0, 1);
  EXPECT_EQ(r::rowButtonRequest(chest, true, true)->operate, "takeMail");
  EXPECT_EQ(r::contentButtonRequest(chest, true)->mailId, 5u);
  EXPECT_FALSE(r::contentButtonRequest(chest, false));
  EXPECT_FALSE(r::contentButtonRequest(plain, true));  // closes instead
  EXPECT_FALSE(r::touchInList(82.9));
  // The bound itself counts as inside the list.
  EXPECT_TRUE(r::touchInList(83));
  EXPECT_FALSE(r::effectAllowed(true, false, true));
  EXPECT_FALSE(r::effectAllowed(false, false, false));
  EXPECT_TRUE(r::effectAllowed(false, false, true));
}

}  // namespace
