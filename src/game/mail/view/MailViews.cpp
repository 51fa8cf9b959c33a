/*
 * Draws the mail list and the content window and turns taps on them into mail commands. NMailBoxUI
 * keeps a sorted copy of the mail, fills reusable MailItem rows from it, and tells the content
 * window which mail to show through the showMailContent event. Taps go through mail_rules and
 * send(); the screens are redrawn when the model's events come back, not when the tap is made. The
 * two windows share the gate, reading_mail_id and mailOperate, all held by mailBoxData().
 * Listeners are added on building or showing and must be removed on release or closing.
 */
#include "game/mail/view/MailViews.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/mail/MailBoxData.h"
#include "game/mail/MailPanelRules.h"
#include "game/player/AccountTips.h"
#include "game/player/CoinData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Widget.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ControlEdits.h"
#include "ui/RedPoint.h"
#include "ui/TableLists.h"
#include "ui/TextParse.h"

namespace game {

namespace c = trans::consts;
namespace r = mail_rules;

namespace {

using ui::setText;
// Works for a button or an image, whichever the layout has at that place. A null node or another
// kind of widget fails both casts and is left alone.
void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(n)) {
    b->loadTextureNormal(frame, engine::ui::TextureResType::kPlist);
  } else if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) {
    i->loadTexture(frame, engine::ui::TextureResType::kPlist);
  }
}
void trail(const std::string& text) { manager::actionMgr().save("UI", text); }
bool gateOpen() { return mailBoxData().touchEnabled; }
// Sends a tap's request; the request closes the gate until it ends.
void send(const r::Request& q) {
  auto& box = mailBoxData();
  // Set before the command runs, because NMailBoxUI::answer reads it to choose between redrawing
  // one row and the whole list.
  if (!q.operate.empty()) box.mailOperate = q.operate;
  core::command().run(q.command, {core::Value(static_cast<std::int64_t>(q.mailId))});
}
std::string subjectOf(const trans::SUserMail& m) {
  return ui::TextParse::custom_parse(r::mailText(m.subject, m.flag & c::kMailFlagSystem)).plain;
}
// One list serves both adding and removing, so the two cannot drift apart. addNewMail is not in
// it: a mail that arrives while the panel is open does not by itself redraw the list.
const std::vector<std::string>& mailEvents() {
  static const std::vector<std::string> names{
      std::string(core::EventType::deleteMail), std::string(core::EventType::updateMail),
      std::string(core::EventType::delAllMail), std::string(core::EventType::recvAllMail)};
  return names;
}
// The take-all and delete-all events carry no mail, so they give no id here.
std::optional<std::uint32_t> mailIdOf(const core::Value& v) {
  if (const auto* m = v.opaqueAs<trans::SUserMail>()) return m->mail_id;
  return std::nullopt;
}

}  // namespace

// --- MailAnnex ----------------------------------------------------------------------

MailAnnexPtr MailAnnex::createAnnexItem(const std::string& look, std::optional<double> size) {
  auto cell = std::make_shared<MailAnnex>();
  cell->size = size.value_or(look == kListLook ? r::kRowAnnexSize : r::kAnnexCell);
  auto bg = engine::ui::ImageView::create();
  bg->loadTexture(look == kListLook ? "mail_item_box_samll.png" : "mail_item_box_big.png",
                  engine::ui::TextureResType::kPlist);
  // With this off, the size set on the next line holds instead of the texture's own.
  bg->ignoreContentAdaptWithSize(false);
  bg->setContentSize({cell->size, cell->size});
  bg->setAnchorPoint({0, 0});
  bg->setTouchEnabled(true);
  // The touch is passed on, so a cell does not keep it from the list or row it lies in.
  bg->setSwallowTouches(false);
  cell->node = bg;
  auto icon = engine::ui::ImageView::create();
  icon->setPosition(cell->size / 2, cell->size / 2);
  bg->addChild(icon);
  cell->icon = icon;
  auto amount = engine::ui::Text::create("", "", 14);
  amount->setAnchorPoint({1, 0});
  amount->setPosition(cell->size - 4, 2);
  bg->addChild(amount, 1);
  cell->amount = amount;
  // The cell owns its node and the node owns this listener, so a strong pointer would make a cycle
  // and neither would be freed. It also means that someone must keep the cell, as the annexes
  // vectors do, or its touches do nothing.
  std::weak_ptr<MailAnnex> weak = cell;
  bg->addTouchEventListener([weak](engine::ui::Widget* w, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::kBegan) return;
    if (auto self = weak.lock()) self->touchBegan(w->getTouchBeganPosition());
  });
  return cell;
}

void MailAnnex::setAnnexItem(const trans::S3UInt32& triple) {
  coin = triple;
  auto url = coinData().getCoinUrl(triple.cate, triple.objid);
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(icon)) {
    if (url && !url->empty()) {
      i->loadTexture(*url, engine::ui::TextureResType::kLocal);
      const double w = i->getContentSize().width;
      // Fits the icon by its width, counting 2 units more than it has: a picture 138 wide in a
      // cell of 70 is scaled by 70 / 140 = 0.5. Without a known width the scale stays as it was.
      if (w > 0) i->setScale(size / (w + 2));
      i->setVisible(true);
    } else {
      // Hides the icon rather than leaving the picture of an earlier attachment in place.
      i->setVisible(false);
    }
  }
  setText(amount, r::amountText(triple.val));
}

void MailAnnex::touchBegan(engine::Vec2 screenPoint) {
  // No attachment is set until setAnnexItem has run, and touches below the list's edge are
  // dropped.
  if (!coin || !r::touchInList(screenPoint.y)) return;
  trail("MailAnnex click MailAnnex");
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips) return;
  // The middle of the cell's lower edge in world coordinates; the tip is placed 100 below it.
  const engine::Vec2 at = node->convertToWorldSpace({size / 2, 0});
  // An item passes its whole triple, for the tip to describe. Other categories get a plain text of
  // name, "*" and the full amount, not the shortened one drawn on the cell.
  if (coin->cate == c::kCoinItem) {
    tips->showTips({at.x, at.y - 100}, manager::TipsMgr::TYPE_COIN, trans::toValue(*coin));
  } else {
    // Unknown categories still name themselves ("货币-" and the number).
    auto name = coinData().getCoinName(coin->cate, coin->objid)
                    .value_or("货币-" + std::to_string(coin->cate));
    tips->showTips({at.x, at.y - 100}, manager::TipsMgr::TYPE_STRING,
                   core::Value(name + "*" + std::to_string(coin->val)));
  }
}

// --- MailItem -----------------------------------------------------------------------

MailItemPtr MailItem::create() {
  auto row = std::make_shared<MailItem>();
  row->node = ui::getLayout(r::kPrePath + "NMailItem.ExportJson");
  if (!row->node) {
    core::logMgr().error("MailItem: no layout");
    // An empty node stands in for the layout, so that callers can use row->node without a test.
    // The named parts stay null.
    row->node = engine::Node::create();
    return row;
  }
  auto part = [&](const char* name) { return ui::fieldPath(*row->node, name); };
  row->mail_sign = part("mail_sign");
  row->mail_title = part("mail_title");
  row->mail_brief = part("mail_brief");
  row->mail_annex_con = part("mail_annex_con");
  row->btn_mail = part("btn_mail");
  row->mail_btn_img = part("btn_mail.mail_btn_img");
  return row;
}

void MailItem::updateItemData(const trans::SUserMail& mail) {
  // Keeps a copy of the mail as drawn, from which onRowButton later takes the id.
  data = mail;
  const auto look = r::rowLook(mail);
  const engine::Size s = node->getContentSize();
  // The unread sign sits 20 in from the row's top right corner.
  ui::setButtonPoint(node, look.badge, engine::Vec2{s.width - 20, s.height - 20});
  setFrame(mail_sign, look.sign);
  setFrame(btn_mail, look.button);
  setFrame(mail_btn_img, look.buttonImage);
  setText(mail_title, subjectOf(mail));
  if (mail_brief) {
    mail_brief->setVisible(look.briefShown);
    if (look.briefShown) {
      setText(mail_brief, r::cutBrief(ui::TextParse::custom_parse(
                                          r::mailText(mail.body, mail.flag & c::kMailFlagSystem))
                                          .plain));
    }
  }
  // Rows are reused for other mails, so the former cells must leave the strip before new ones are
  // added. Clearing the vector alone would leave their nodes on screen, held by their parent.
  for (auto& a : annexes) a->node->removeFromParent();
  annexes.clear();
  if (mail_annex_con) {
    mail_annex_con->setVisible(look.take);
    for (std::size_t i = 0; i < look.annexCells; ++i) {
      auto cell = MailAnnex::createAnnexItem(MailAnnex::kListLook, r::kRowAnnexSize);
      cell->setAnnexItem(mail.coins[i]);
      // Cells stand at x = 0, 79 and 158.
      cell->node->setPosition(static_cast<double>(i) * r::kRowAnnexStep, 0);
      mail_annex_con->addChild(cell->node);
      annexes.push_back(cell);
    }
  }
}

// --- NMailBoxUI ---------------------------------------------------------------------

std::shared_ptr<NMailBoxUI> NMailBoxUI::create() {
  // Building is a step of its own because build() calls weak_from_this and shared_from_this, which
  // need a shared pointer to own the panel already; in a constructor none does.
  auto panel = engine::makeNode<NMailBoxUI>();
  panel->build();
  return panel;
}

NMailBoxUI::~NMailBoxUI() {
  // A panel dropped without its release still leaves nothing behind.
  if (listening_) {
    if (auto* root = core::Services::currentOrNull()) {
      if (auto* events = root->find<core::EventMgr>()) {
        for (const auto& n : mailEvents()) events->removeListener(n, onAnswer_);
      }
    }
  }
}

void NMailBoxUI::build() {
  // A newly built panel starts with the gate open, whatever state the last one left it in.
  mailBoxData().touchEnabled = true;
  layout = ui::getLayout(r::kPrePath + kLayout);
  if (!layout) {
    core::logMgr().error("NMailBoxUI: no layout");
    return;
  }
  addChild(layout);
  setContentSize(layout->getContentSize());
  bg = ui::fieldPath(*layout, "bg");
  btn_one_key = ui::fieldPath(*layout, "btn_one_key");
  img_one_key = ui::fieldPath(*layout, "btn_one_key.img_one_key");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The callbacks below hold the panel weakly: a strong pointer kept by its own children would
  // keep the panel alive for good. Each one does nothing once the panel is gone.
  auto self = [weak] { return std::dynamic_pointer_cast<NMailBoxUI>(weak.lock()); };
  if (auto b = std::dynamic_pointer_cast<engine::ui::Widget>(btn_one_key)) {
    b->setTouchEnabled(true);
    b->addClickEventListener([self](engine::ui::Widget*) {
      if (auto p = self()) p->onOneKey();
    });
  }
  onAnswer_ = core::EventMgr::handler([self](const core::Value& v, const core::EventName& n) {
    if (auto p = self()) p->answer(v, n);
  });
  for (const auto& n : mailEvents()) core::eventMgr().addListener(n, onAnswer_);
  listening_ = true;

  tableView = ui::createTableView(
      ui::TableData{},
      [self](int) -> engine::NodePtr {
        auto p = self();
        if (!p) return nullptr;
        auto row = MailItem::create();
        std::weak_ptr<MailItem> weakRow = row;
        if (auto b = std::dynamic_pointer_cast<engine::ui::Widget>(row->btn_mail)) {
          b->setTouchEnabled(true);
          b->addTouchEventListener([self, weakRow](engine::ui::Widget* w,
                                                   engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::kEnded) return;
            if (!r::touchInList(w->getTouchBeganPosition().y)) return;
            auto p2 = self();
            auto rr = weakRow.lock();
            if (p2 && rr) p2->onRowButton(*rr);
          });
        }
        // The view returned to the table is only a node. This vector keeps the MailItem behind it
        // alive, without which weakRow would be empty and the row's button dead.
        p->rows.push_back(row);
        return row->node;
      },
      [self](const ui::TableData&, engine::Node& view, int row, int, int) {
        auto p = self();
        if (!p) return;
        ui::setTableCellIndex(view, row);
        auto item = p->rowOf(view);
        // Table rows count from 1 and the list from 0, so row 1 shows list[0]. A row outside the
        // list is left as it is.
        if (!item || row < 1 || static_cast<std::size_t>(row) > p->list.size()) return;
        item->index = row;
        item->updateItemData(p->list[static_cast<std::size_t>(row) - 1]);
      },
      {0, 0}, {kWidth, kHeight}, {kWidth, kRowHeight}, shared_from_this(), nullptr, 1);
  if (auto* st = ui::tableListState(*this)) {
    st->touchCell = [self](engine::Node&, std::size_t item, int) {
      if (auto p = self()) p->onRowTap(item);
    };
  }
  updateMailItemList();
}

MailItemPtr NMailBoxUI::rowOf(const engine::Node& view) const {
  for (const auto& row : rows) {
    if (row->node.get() == &view) return row;
  }
  return nullptr;
}

MailItemPtr NMailBoxUI::rowAt(std::size_t index) const {
  for (const auto& row : rows) {
    // updateMailItemList sets every index to 0 before reloading, so a row not filled since then
    // cannot match a position from 1 up. The parent test passes over rows that are not on screen.
    if (row->index == static_cast<int>(index) && row->node->getParent()) return row;
  }
  return nullptr;
}

void NMailBoxUI::updateMailItemList() {
  list = MailBoxData::getMailList();
  const auto look = r::oneKeyLook(list);
  if (!look.shown) {
    if (btn_one_key) btn_one_key->setVisible(false);
    // The text is created once and kept until mail arrives, so repeated refreshes of an empty box
    // do not stack copies.
    if (!emptyText && bg) {
      auto text = engine::ui::Text::create(r::kEmpty, "", 22);
      const engine::Size s = bg->getContentSize();
      text->setPosition(s.width / 2, s.height / 2);
      bg->addChild(text, 2);
      emptyText = text;
    }
  } else {
    if (emptyText) {
      emptyText->removeFromParent();
      emptyText.reset();
    }
    if (btn_one_key) btn_one_key->setVisible(true);
    setFrame(btn_one_key, look.button);
    setFrame(img_one_key, look.image);
  }
  if (auto* st = ui::tableListState(*this)) {
    // The length and the row indexes are brought up to date before reloadData, which fills the
    // rows by them.
    st->dataLen = list.size();
    for (auto& row : rows) row->index = 0;
  }
  if (tableView) tableView->reloadData();
}

void NMailBoxUI::onOneKey() {
  trail("NMailBoxUI click btn_one_key");
  // Asks the model for a new list instead of using the panel's copy, so that the choice between
  // take and delete fits the mail as it is now.
  if (auto q = r::oneKeyRequest(MailBoxData::getMailList(), gateOpen())) send(*q);
}

void NMailBoxUI::onRowTap(std::size_t index) {
  trail("NMailBoxUI click tableCell");
  if (index < 1 || index > list.size()) return;
  // Remembered only for a tap that acts: the row a pending answer redraws stays its own.
  if (!gateOpen()) return;
  item_index = index;
  const trans::SUserMail& mail = list[index - 1];
  auto& box = mailBoxData();
  // Set even if the mail is already read and no request follows. The read below passes an empty
  // operate, so this value stays.
  box.mailOperate = "readMail";
  if (MailBoxMgr::isReadSignShow(&mail)) send({MailBoxData::kRead, mail.mail_id, ""});
  // The content opens at once from the mail already held, without waiting for the answer to the
  // read.
  core::eventMgr().dispatch(core::EventType::showMailContent,
                            core::Value(static_cast<std::int64_t>(mail.mail_id)));
}

void NMailBoxUI::onRowButton(const MailItem& row) {
  trail("NMailBoxItem click btn_mail");
  if (!row.data) return;
  const bool inBox = MailBoxMgr::isMailExist(row.data->mail_id);
  // The row shows the mail as drawn; its take state is read again from the box.
  const trans::SUserMail* current = MailBoxData::getMailById(row.data->mail_id);
  // A mail no longer in the box falls back to the copy the row was drawn from, and inBox then
  // keeps a delete from being sent.
  if (auto q = r::rowButtonRequest(current ? *current : *row.data, inBox, gateOpen())) send(*q);
}

void NMailBoxUI::answer(const core::Value&, const core::EventName& name) {
  const std::string n = name.text();
  // Only the redraw: the request's own end on the ledger opens the gate.
  if (n == core::EventType::deleteMail) {
    updateMailItemList();
  } else if (n == core::EventType::updateMail) {
    // Being read plays no part in the sort, so after a read the one tapped row can be redrawn in
    // place and the list is not reloaded. A take moves its mail to the second group, which needs
    // the full refresh.
    if (mailBoxData().mailOperate == "readMail") {
      list = MailBoxData::getMailList();
      if (item_index >= 1 && item_index <= list.size()) {
        if (auto row = rowAt(item_index)) row->updateItemData(list[item_index - 1]);
      }
    } else {
      updateMailItemList();
    }
  } else {
    updateMailItemList();
  }
}

// Also runs while the root is torn down with the chat open on its mail tab (the window
// manager goes after the models): each service is used only while it is still there.
void NMailBoxUI::releaseAll() {
  auto* root = core::Services::currentOrNull();
  if (auto* box = root ? root->find<MailBoxData>() : nullptr) box->touchEnabled = true;
  if (listening_) {
    if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
      for (const auto& n : mailEvents()) events->removeListener(n, onAnswer_);
    }
    // Keeps a second release, or the destructor, from removing the listeners again.
    listening_ = false;
  }
  if (auto* st = ui::tableListState(*this)) st->closeTableview();
  tableView.reset();
  rows.clear();
  // The content window belongs to the list, so it closes along with it. The command does nothing
  // if that window is not showing.
  if (auto* commands = root ? root->find<core::Command>() : nullptr) commands->run(MailContent::kClose);
}

// --- MailContent --------------------------------------------------------------------

void MailContent::ctor() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (auto b = fieldAs<engine::ui::Widget>("btn_content")) {
    b->setTouchEnabled(true);
    b->addClickEventListener([weak](engine::ui::Widget*) {
      if (auto w = std::dynamic_pointer_cast<MailContent>(weak.lock())) w->onButton();
    });
  }
  field("mail_title_bg.mail_title");
  field("mail_slider_content");
  field("mail_slider_annex");
  field("btn_content.btn_con_img");
  field("content_bg.bg.divide_line");
  field("content_bg.bg.txt_annex");
  stamp = field("mail_rec");
  // Only made here; onShow registers it and onClose removes it, so a hidden window hears no mail
  // events.
  onEvent_ = core::EventMgr::handler([weak](const core::Value& v, const core::EventName& n) {
    if (auto w = std::dynamic_pointer_cast<MailContent>(weak.lock())) w->onMailEvent(v, n);
  });
}

void MailContent::onShow() {
  // Beside the list, wherever the window manager put it.
  setPosition(kLeft, kBottom);
  for (const auto& n : mailEvents()) core::eventMgr().addListener(n, onEvent_);
  // The id is set before the window is shown, by the showMailContent listener.
  if (auto id = mailBoxData().reading_mail_id) updateContent(*id);
}

void MailContent::onClose() {
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    for (const auto& n : mailEvents()) events->removeListener(n, onEvent_);
  }
  // With no mail being read, the next showing starts without a leftover id.
  if (auto* box = root->find<MailBoxData>()) box->reading_mail_id.reset();
  shownId.reset();
}

void MailContent::onMailEvent(const core::Value& mail, const core::EventName& name) {
  const std::string n = name.text();
  const auto open = mailBoxData().reading_mail_id;
  if (n == core::EventType::delAllMail ||
      (n == core::EventType::deleteMail && open && mailIdOf(mail) == open)) {
    core::command().run(kClose);
  } else if (open && (n == core::EventType::recvAllMail ||
                      (n == core::EventType::updateMail && mailIdOf(mail) == open))) {
    updateContent(*open);
  }
}

void MailContent::updateContent(std::uint32_t mailId) {
  const trans::SUserMail* mail = MailBoxData::getMailById(mailId);
  if (!mail) {
    // The window keeps its former content when the mail is gone from the box.
    showErrorTip(r::kMissing);
    return;
  }
  shownId = mailId;
  const bool system = mail->flag & c::kMailFlagSystem;
  setText(field("mail_title_bg.mail_title"), subjectOf(*mail));
  const auto look = r::contentLook(r::contentMode(*mail));
  auto body = fieldAs<engine::ui::ScrollView>("mail_slider_content");
  if (body) {
    // The former text must go first, or the new one would be drawn over it.
    if (bodyNode) bodyNode->removeFromParent();
    auto parsed = ui::TextParse::custom_parse(r::mailText(mail->body, system));
    bodyNode = parsed.node;
    body->setContentSize({look.bodyWidth, look.bodyHeight});
    const double textHeight = bodyNode ? bodyNode->getContentSize().height : 0;
    // The scrolled area is never smaller than the view: text 120 high in a view of 355 gives 355,
    // text 500 high gives 500. y counts upward, so placing the node at y = inner puts it at the
    // top in both cases.
    const double inner = std::max(look.bodyHeight, textHeight);
    body->setInnerContainerSize({look.bodyWidth, inner});
    if (bodyNode) {
      bodyNode->setPosition(0, inner);
      body->addChild(bodyNode);
    }
    body->jumpToTop();
  }
  setFrame(field("btn_content.btn_con_img"), look.button);
  if (stamp) stamp->setVisible(look.stamp);
  if (auto d = field("content_bg.bg.divide_line")) d->setVisible(look.divider);
  // The attachment heading goes with the divider, so it shows for taken and untaken attachments
  // alike.
  if (auto t = field("content_bg.bg.txt_annex")) t->setVisible(look.divider);
  auto annexView = fieldAs<engine::ui::ScrollView>("mail_slider_annex");
  // Old cells are removed whatever the new mode, since one window shows many mails in turn.
  for (auto& a : annexes) a->node->removeFromParent();
  annexes.clear();
  if (annexView) {
    annexView->setVisible(look.annexView);
    if (look.annexView) {
      const double height = r::annexInnerHeight(mail->coins.size(), annexView->getContentSize().height);
      annexView->setInnerContainerSize({annexView->getContentSize().width, height});
      for (std::size_t i = 0; i < mail->coins.size(); ++i) {
        auto cell = MailAnnex::createAnnexItem(MailAnnex::kContentLook, r::kAnnexCell);
        cell->setAnnexItem(mail->coins[i]);
        // The same height sizes the container and places the cells; with two different values the
        // grid would not start at the top.
        const auto at = r::annexCellOrigin(i, height);
        cell->node->setPosition(at.x, at.y);
        annexView->addChild(cell->node);
        annexes.push_back(cell);
      }
      annexView->jumpToTop();
    }
  }
}

void MailContent::onButton() {
  trail("NMailBoxContent click btn_content");
  const auto id = mailBoxData().reading_mail_id;
  const trans::SUserMail* mail = id ? MailBoxData::getMailById(*id) : nullptr;
  // This test matches the one in contentButtonRequest, so past this point an empty request can
  // only mean a shut gate, and the tap does nothing.
  if (!mail || !MailBoxMgr::judgeMailShowType(mail)) {
    core::command().run(kClose);
    return;
  }
  if (auto q = r::contentButtonRequest(*mail, gateOpen())) send(*q);
}

namespace {
// Keeps one handler for the whole run, so that unregistering names the very listener that was
// added.
core::EventMgr::Handler& showListener() {
  static core::EventMgr::Handler h;
  return h;
}
}  // namespace

void registerMailWindows() {
  auto cls = ui::createUIClass<MailContent>(MailContent::kName, r::kPrePath + "NMailContent.ExportJson");
  (void)cls;
  core::command().bind(MailContent::kClose, [](const core::Command::Args&) {
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) {
      // A window that was never made or is hidden is left alone, so the command can be run at any
      // time.
      if (auto w = pop->getWindow(MailContent::kName); w && w->isShow())
        core::command().run("ui hide", {MailContent::kName});
    }
    return core::Value();
  });
  showListener() = core::EventMgr::handler([](const core::Value& v, const core::EventName&) {
    if (!v.isNumber()) return;
    const auto id = static_cast<std::uint32_t>(v.asInt());
    // Must come before "ui show", because onShow reads this id to fill the window.
    mailBoxData().reading_mail_id = id;
    auto* pop = core::Services::current().find<manager::PopMgr>();
    auto w = pop ? std::dynamic_pointer_cast<MailContent>(pop->getWindow(MailContent::kName)) : nullptr;
    // An open window is refilled in place, so tapping another row switches the mail without
    // closing it.
    if (w && w->isShow()) {
      w->updateContent(id);
    } else {
      core::command().run("ui show", {MailContent::kName, std::int64_t{manager::NORMAL}});
    }
  });
  core::eventMgr().addListener(core::EventType::showMailContent, showListener());
}

void unregisterMailWindows() {
  auto* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) cmd->unbind(MailContent::kClose);
  if (auto* events = root->find<core::EventMgr>())
    events->removeListener(core::EventType::showMailContent, showListener());
}

}  // namespace game
