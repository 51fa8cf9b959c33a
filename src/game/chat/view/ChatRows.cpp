/*
 * Builds the chat message rows, fills them with entries and stacks them in the scroll view.
 * `create()` binds the controls and records their layout sizes and positions; `refreshData()` then
 * fills either the text or the voice form, working from those recorded values, so a row can be
 * refilled repeatedly. Text widths are measured against reference strings, and the ratio drives
 * bubble size, row height and alignment. Both forms end by deciding the time header, which uses
 * state shared by the rows. Handlers hold the row weakly, and `close()` releases the buttons.
 */
#include "game/chat/view/ChatRows.h"

#include <algorithm>
#include <cmath>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/chat/ChatAddData.h"
#include "game/chat/view/ChatRecord.h"
#include "game/chat/view/ChatViewState.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "manager/ActionMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"
#include "utils/DateTools.h"
#include "utils/StringTools.h"

namespace game {

namespace {

void crumb(const char* text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("UI", text);
}

chat_view::Size2 sizeOf(const engine::NodePtr& n) {
  const auto s = n->getContentSize();
  return {s.width, s.height};
}

// The reference strings and the message text must be measured in this same font, or the ratios
// built from them mean nothing.
double width(const std::string& text) { return core::StringTools::getStringWidth(text, chat_view::kRowFont); }

engine::NodePtr render(const std::string& markup, const engine::NodePtr& parent, double gap, double indent) {
  auto n = engine::Node::create();
  parent->addChild(n);
  ui::RichTextLayout l;
  l.width = ChatRow::kTextWidth;
  l.rowGap = gap;
  l.fixedIndent = indent;
  ui::RichTextUtil::DisposeRichText(markup, n, l);
  return n;
}

// The rendered text's extent (rows hang downward from the node's origin).
double renderedHeight(const engine::NodePtr& n) {
  double low = 0;
  for (const auto& c : n->getChildren()) low = std::min(low, c->getPositionY());
  // Children at y -20 and -60 with a content height of 40 give 60: the lowest child counts when it
  // hangs below the stated size.
  return std::max(n->getContentSize().height, -low);
}
double renderedWidth(const engine::NodePtr& n) {
  double w = 0;
  // Takes the widest child, not the sum of all.
  for (const auto& c : n->getChildren()) w = std::max(w, ui::RichTextUtil::infoWidth(*c));
  return w;
}

}  // namespace

std::shared_ptr<ChatRow> ChatRow::create(int pool, const ChatEntry* entry) {
  static constexpr const char* kLayouts[] = {kOwnText, kOwnVoice, kOtherText, kOtherVoice};
  auto r = std::make_shared<ChatRow>();
  // Pools 0 and 1 are the player's own, and odd pools are voice, so pool 2 is another player's
  // text. This must agree with the order of `kLayouts`.
  r->own = pool < 2;
  r->voice = pool % 2 == 1;
  r->layout_ = kLayouts[pool & 3];
  r->node = ui::getLayout(r->layout_);
  if (!r->node) {
    core::logMgr().error("chat view: layout missing:", r->layout_);
    r->node = engine::Node::create();
  }
  r->view = ui::fieldPath(*r->node, "view");
  // A layout without a "view" child uses its root, so `view` and `node` can be the same object.
  if (!r->view) r->view = r->node;
  auto need = [&](const char* name) { return chatControl(r->view, name, r->layout_); };
  r->coin = need("coin");
  r->bg = need("bg");
  r->nvector = need("nvector");
  r->vector = need("vector");
  r->timebg = need("timebg");
  r->timelabel = need("timebg.timelabel");
  r->zd = need("zd");
  if (r->voice) {
    r->sound = need("sound");
    r->play = need("play");
    r->stop = need("stop");
    r->miaoshu = need("miaoshu");
    static constexpr const char* kMarks[] = {"yuyin1", "yuyin2", "yuyin3"};
    for (std::size_t i = 0; i < 3; ++i) r->yuyin[i] = need(kMarks[i]);
  } else {
    r->lbg = need("lbg");
  }
  // Prepared once.
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(r->zd)) img->loadTexture("image/ui/ChatUI/chatui_zhidaoyuan.png");
  r->zd->setVisible(false);
  // Taken before the first entry is filled in. Refills start from these values instead of the
  // current ones, otherwise each reuse would add its growth and shifts to the last one's.
  r->viewBase_ = sizeOf(r->view);
  r->vectorBase_ = sizeOf(r->vector);
  r->nvectorBase_ = sizeOf(r->nvector);
  if (r->lbg) r->lbgBase_ = sizeOf(r->lbg);
  r->viewPos_ = r->view->getPosition();
  r->vectorPos_ = r->vector->getPosition();
  r->nvectorPos_ = r->nvector->getPosition();
  if (r->voice) {
    r->miaoshuPos_ = r->miaoshu->getPosition();
    for (std::size_t i = 0; i < 3; ++i) r->yuyinPos_[i] = r->yuyin[i]->getPosition();
  }
  // Relative to the current position, so it belongs here and not in a refill, where it would add
  // up.
  r->coin->setPosition(r->coin->getPosition() + TeamData::AVATAR_OFFSET + engine::Vec2{0, 10});
  // The row owns the buttons and the buttons own the handlers; a shared pointer in a handler would
  // form a cycle and keep the row alive.
  std::weak_ptr<ChatRow> weak = r;
  r->bgButton_ = PressButton::initBtn(r->bg, false);
  r->bgButton_->addTouchEnded([weak] {
    crumb("ChatCommon click bg");
    auto self = weak.lock();
    if (!self || !self->data) return;
    // Set before the dispatch, so that listeners already find the name in the shared state.
    chatViewState().name = self->data->name;
    core::eventMgr().dispatch(core::EventType::addFriendDetail, core::Value(static_cast<std::int64_t>(self->data->role_id)));
  });
  if (r->lbg) r->lbgButton_ = PressButton::initBtn(r->lbg, false);
  if (r->voice) {
    r->soundButton_ = PressButton::initBtn(r->sound, false);
    r->soundButton_->addTouchEnded([weak] {
      if (auto self = weak.lock()) self->voiceRow.tap(VoiceRow::Button::sound);
    });
    ui::createScaleButton(r->play, {.scaleOnPress = false});
    ui::createScaleButton(r->stop, {.scaleOnPress = false});
    ui::addTouchEnded(r->play, [weak](const display::TouchArgs&) {
      if (auto self = weak.lock()) self->voiceRow.tap(VoiceRow::Button::play);
    });
    ui::addTouchEnded(r->stop, [weak](const display::TouchArgs&) {
      if (auto self = weak.lock()) self->voiceRow.tap(VoiceRow::Button::stop);
    });
    r->voiceRow.onShow = [weak](bool stopShown) {
      if (auto self = weak.lock()) {
        self->stop->setVisible(stopShown);
        self->play->setVisible(!stopShown);
      }
    };
  }
  // Comes last, since a refill needs the controls, the recorded base values and the buttons.
  if (entry) r->refreshData(*entry);
  return r;
}

ChatRow::~ChatRow() { close(); }

// Can be called again, as the destructor does after an explicit close: the button pointers are
// null by then and are skipped.
void ChatRow::close() {
  voiceRow.onShow = nullptr;
  for (auto* b : {&bgButton_, &lbgButton_, &soundButton_}) {
    if (*b) (*b)->close();
    b->reset();
  }
}

double ChatRow::height() const { return node->getContentSize().height; }

void ChatRow::clearNodes() {
  if (nameNode_) nameNode_->removeFromParent();
  if (textNode_) textNode_->removeFromParent();
  nameNode_ = textNode_ = nullptr;
}

void ChatRow::refreshData(const ChatEntry& entry) {
  if (voice) {
    setSoundView(entry);
  } else {
    setTextView(entry);
  }
}

void ChatRow::avatar(std::uint32_t avater) {
  if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(coin)) img->loadTexture(TeamData::getAvatarUrlById(avater));
}

void ChatRow::nameLine(const ChatEntry& entry) {
  nvector->removeAllChildren();
  // Undoes the shift an earlier entry gave this row, before the own-row branch may set a new one.
  nvector->setPosition(nvectorPos_);
  auto n = engine::Node::create();
  nvector->addChild(n);
  ui::RichTextLayout l;
  l.width = kTextWidth;
  l.rowGap = 1;
  l.fixedIndent = 50;
  ui::RichTextUtil::DisposeRichText(chat_view::nameLine(own, voice, entry.purview, entry.level, entry.name), n, l);
  nameNode_ = n;
  if (!own) return;
  // Right-aligned: a badge pushes the name left, a short name moves right.
  double shift = chat_view::isInstructor(entry.purview) ? -20 : 0;
  const double w = width("lv " + std::to_string(entry.level) + " " + entry.name);
  const double ref = width(chat_view::kNameRef);
  // A name half as wide as the reference moves right by 100 * (1 - 0.5) = 50, or by 30 in all with
  // the badge's -20.
  if (w < ref) shift += 100 * (1 - w / ref);
  nvector->setPositionX(nvectorPos_.x + shift);
}

void ChatRow::setTextView(const ChatEntry& entry) {
  data = entry;
  // Changes the row's copy only; the caller's entry keeps its 0.
  if (data->time == 0) data->time = gameData().getServerTime();
  clearNodes();
  vector->removeAllChildren();
  // Sizes and positions go back to the layout's before measuring, because the last entry may have
  // enlarged or moved them.
  vector->setContentSize({vectorBase_.width, vectorBase_.height});
  vector->setPosition(vectorPos_);
  view->setPosition(viewPos_);
  node->setContentSize({viewBase_.width, viewBase_.height});

  std::optional<ChatLink> found;
  std::optional<core::Value> record;
  if (!entry.text_ext.empty()) {
    record = ChatAddData::read(entry.text_ext);
    // An extension that can't be read leaves `found` empty, and the message is shown as plain
    // text.
    if (record) found = ChatAddData::link(*record);
  }
  hasLink = found.has_value();
  // Done for plain messages too: a reused row would otherwise still answer taps with the previous
  // entry's attachment.
  lbgButton_->clearHandlers();
  if (found) {
    // The handler runs long after this method returns, so it captures a record of its own.
    auto rec = *record;
    lbgButton_->addTouchBegan([rec] {
      crumb("ChatCommon click lbg");
      ChatAddData::tap(rec);
    });
  }
  textNode_ = render(chat_view::textMarkup(entry.text, found), vector, 1, 50);
  const double h = renderedHeight(textNode_);
  addheight = 0;
  // The box grows but doesn't shrink: a text 90 high in a box of 60 gives `addheight` 30, and a
  // text of 40 leaves the box as it is.
  if (h > vectorBase_.height) {
    addheight = h - vectorBase_.height;
    vector->setContentSize({vectorBase_.width, h});
  }
  // The lines hang downward from the node's origin, so the origin goes to the box's top edge,
  // after its height is final.
  textNode_->setPositionY(vector->getContentSize().height);
  avatar(entry.avater);
  nameLine(entry);

  // The text's width as a share of the reference: 0.25 is a quarter of it, and values above 1 are
  // wider than the reference.
  const double r = width(chat_view::measuredText(entry.text, found)) / width(chat_view::kBubbleRef);
  const auto bubble = chat_view::bubbleSize(own, r, lbgBase_);
  lbg->setContentSize({bubble.width, bubble.height});
  if (own) {
    // Capped at 1 so that a long text isn't pushed left of its base. A ratio of 0.25 moves the
    // text right by 400 * 0.75 = 300.
    const double used = std::min(1.0, r);
    vector->setPositionX(vectorPos_.x + kTextWidth * (1 - used));
  }
  // No size means the layout's own height is enough, and the values restored above stay in force.
  if (auto size = chat_view::textRowSize(r, viewBase_)) {
    view->setPositionY(viewPos_.y + chat_view::viewLift(r, viewBase_.height));
    node->setContentSize({size->width, size->height});
  }
  setTimeView();
}

void ChatRow::setSoundView(const ChatEntry& entry) {
  data = entry;
  if (data->time == 0) data->time = gameData().getServerTime();
  clearNodes();
  vector->removeAllChildren();
  stop->setVisible(false);
  play->setVisible(true);
  // Must come before `length` is read, and takes the row's copy, in which the time is already
  // filled in.
  voiceRow.setEntry(*data);
  const double seconds = voiceRow.length;
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(miaoshu)) {
    // Whole seconds, rounded down: 7.8 shows as 7''.
    t->setString(std::to_string(static_cast<long long>(std::floor(seconds))) + "''");
  }
  view->setContentSize({viewBase_.width, viewBase_.height});
  // Unlike a text row, a voice row has its view at y 0, so the lift below is set alone and not
  // added to `viewPos_.y`.
  view->setPosition({viewPos_.x, 0});
  node->setContentSize({viewBase_.width, viewBase_.height});
  nameLine(entry);
  textNode_ = render(chat_view::transcriptMarkup(entry.text), vector, 3, 50);
  textNode_->setPositionY(vectorBase_.height);
  const double r = renderedWidth(textNode_) / width(chat_view::kVoiceRef);
  if (auto size = chat_view::voiceRowSize(r, viewBase_)) {
    view->setPositionY(chat_view::viewLift(r, viewBase_.height));
    node->setContentSize({size->width, size->height});
  }
  if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(sound)) bar->setPercent(chat_view::voiceBarPercent(seconds));
  // The two layouts are mirrored, so the length label and the sound marks move in opposite
  // directions for own and other rows.
  const double shift = chat_view::voiceMarkShift(seconds) * (own ? 1 : -1);
  miaoshu->setPosition(miaoshuPos_ + engine::Vec2{shift, 0});
  for (std::size_t i = 0; i < 3; ++i) yuyin[i]->setPosition(yuyinPos_[i] + engine::Vec2{shift, 0});
  if (own) vector->setPositionX(vectorPos_.x + kTextWidth * (1 - std::min(1.0, r)));
  avatar(entry.avater);
  setTimeView();
}

void ChatRow::setTimeView() {
  timebg->setVisible(false);
  if (!data) return;
  const int hour = core::DateTools::getHour(data->time);
  const int minute = core::DateTools::getMinute(data->time);
  auto& state = chatViewState();
  // The header state is shared between the rows, so the order in which rows are filled matters.
  const bool show = chat_view::decideHeader(state.header, data->isshow, hour, minute);
  // Dereferences `isshow`, so `decideHeader` must have left a value in it. The decision is stored
  // with the chat data as well as in this row's copy.
  chatData().setShown(*data, *data->isshow);
  if (!show) return;
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(timelabel)) t->setString(chat_view::headerText(hour, minute));
  timebg->setVisible(true);
}

void stackRows(engine::ui::ScrollView& sc, const std::vector<engine::NodePtr>& rows) {
  auto inner = sc.getInnerContainer();
  // Iterates over a copy, because removing a child changes the container's own list.
  for (const auto& c : std::vector<engine::NodePtr>(inner->getChildren())) {
    if (std::find(rows.begin(), rows.end(), c) == rows.end()) inner->removeChild(c, false);
  }
  const engine::Size view = sc.getContentSize();
  double total = 0;
  for (const auto& n : rows) total += n->getContentSize().height;
  // At least the view's height, so that a short list starts at the top. A view of 400 with rows of
  // 100 and 80 puts them at y 300 and 220.
  const double h = std::max(total, view.height);
  sc.setInnerContainerSize({view.width, h});
  double y = h;
  for (const auto& n : rows) {
    // Subtracted before placing, since the position is the row's lower edge.
    y -= n->getContentSize().height;
    if (n->getParent() != inner) inner->addChild(n);
    n->setPosition({0, y});
  }
}

}  // namespace game
