/*
 * Builds the recording overlay from its layout and animates its dots and loudness bars.
 * `createView()` binds the controls and hides them, `showRecord()` or `showCancel()` picks one
 * panel, and `recording()` then moves the dots and bars on a step at a time. The dot animation
 * keeps part of its state in this object and part in the shared chat view state.
 */
#include "game/chat/view/ChatRecord.h"

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/chat/view/ChatViewRules.h"
#include "game/chat/view/ChatViewState.h"
#include "platform/record/Recorder.h"
#include "ui/UIClass.h"

namespace game {

engine::NodePtr chatControl(const engine::NodePtr& root, const char* path, const char* layout) {
  engine::NodePtr n = root ? ui::fieldPath(*root, path) : nullptr;
  if (n) return n;
  core::logMgr().error("chat view: no control", path, "in", layout);
  n = engine::Node::create();
  if (root) root->addChild(n);
  return n;
}

std::shared_ptr<ChatRecord> ChatRecord::createView() {
  auto r = std::make_shared<ChatRecord>();
  r->node = ui::getLayout(kLayout);
  if (!r->node) {
    core::logMgr().error("chat view: layout missing:", kLayout);
    r->node = engine::Node::create();
  }
  r->recordstart = chatControl(r->node, "recordstart", kLayout);
  r->recordcancle = chatControl(r->node, "recordcancle", kLayout);
  static constexpr const char* kDots[] = {"recordstart.dian1", "recordstart.dian2", "recordstart.dian3"};
  static constexpr const char* kBars[] = {"recordstart.hen1", "recordstart.hen2", "recordstart.hen3"};
  for (std::size_t i = 0; i < 3; ++i) {
    r->dian[i] = chatControl(r->node, kDots[i], kLayout);
    r->hen[i] = chatControl(r->node, kBars[i], kLayout);
  }
  // Must follow the lookups above, as it dereferences each control.
  r->reset();
  return r;
}

void ChatRecord::reset() {
  recordstart->setVisible(false);
  recordcancle->setVisible(false);
  for (auto& d : dian) d->setVisible(false);
  for (auto& h : hen) h->setVisible(false);
  recordvalue = 1;
  recordsound = 1;
}

void ChatRecord::showRecord() {
  // Clears the other panel and the marks of the previous recording before one panel is shown.
  reset();
  recordstart->setVisible(true);
}

void ChatRecord::showCancel() {
  reset();
  recordcancle->setVisible(true);
}

void ChatRecord::setSound(int level) {
  if (!recordShown()) return;
  recordsound = level;
  // Level 2 shows bars 0 and 1. A level outside 1 to 3 hides all three, though `recordsound` still
  // keeps the number.
  for (int i = 0; i < 3; ++i) hen[static_cast<std::size_t>(i)]->setVisible(level >= 1 && level <= 3 && i < level);
}

void ChatRecord::recording() {
  auto& shared = chatViewState();
  // While the recording panel is hidden both dot counters are held at their starting values, so no
  // half-run animation is carried over.
  if (!recordShown()) {
    recordvalue = 1;
    shared.recordCounter = chat_view::kDotFrames;
    return;
  }
  const int dots = chat_view::dotStep(recordvalue, shared.recordCounter);
  for (int i = 0; i < 3; ++i) dian[static_cast<std::size_t>(i)]->setVisible(i < dots);
  // Without a recorder service the level stays 0, and the dots move on regardless.
  double level = 0;
  if (auto* rec = core::Services::current().find<record::Recorder>()) level = rec->getVolume();
  setSound(chat_view::volumeBars(level));
}

int ChatRecord::dotsShown() const {
  int n = 0;
  for (const auto& d : dian) n += d->isVisible() ? 1 : 0;
  return n;
}

int ChatRecord::barsShown() const {
  int n = 0;
  for (const auto& h : hen) n += h->isVisible() ? 1 : 0;
  return n;
}

}  // namespace game
