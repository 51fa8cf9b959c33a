/*
 * Moves placard lines through two slots, so one can leave while the next enters. update() runs per
 * frame, takes texts from PaomaData and advances its queue when a line reaches the resting height.
 * It does not show or hide the band itself but announces the wanted visibility through PaomaEvent.
 */
#include "game/paoma/PaomaUI.h"

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/chat/ExpressionData.h"
#include "game/paoma/PaomaData.h"
#include "manager/LoadMgr.h"
#include "platform/engine/Label.h"
#include "ui/RichText.h"
#include "ui/UIClass.h"

namespace game {

namespace {

constexpr double kDefaultLabelSize = 12;

}  // namespace

PaomaUI::PaomaUI() {
  node_ = ui::createUILayout("PaomaUI", kLayout)->newInstance();
  if (!node_) {
    core::logMgr().error("PaomaUI: layout missing:", kLayout);
    node_ = engine::Node::create();
  }
  vector_ = node_->getChildByName("vector");
  if (!vector_) {
    core::logMgr().error("PaomaUI: no \"vector\" in", kLayout);
    vector_ = engine::Node::create();
    node_->addChild(vector_);
  }
  core::Services& root = core::Services::current();
  if (auto* expressions = dynamic_cast<ExpressionData*>(root.find<ui::ExpressionData>())) {
    if (!expressions->isload) {
      if (auto* loads = root.find<manager::LoadMgr>()) {
        loads->loadPlist(ExpressionData::kSheet, ExpressionData::kSheetTexture, manager::LoadMgr::MANUAL,
                         "expressui");
      }
      expressions->isload = true;
    }
  }
  if (auto* data = root.find<PaomaData>()) data->setShowData();
  reset();
}

PaomaUI::~PaomaUI() {
  core::Services* root = core::Services::currentOrNull();
  // The per-frame callback holds a plain this, so it must be gone before the object is.
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timers->killPerFrame(this);
}

void PaomaUI::reset() {
  for (auto& line : textshow) {
    if (line) line->removeFromParent();
    line = nullptr;
  }
  // Starting at the full rest time lets the first line move at once.
  time = kRest;
  movelength = kRise;
  move = {0, 0};
}

void PaomaUI::onShow() {
  reset();
  // The callback is registered once and outlives onClose(), which only clears the lines.
  if (running_) return;
  running_ = true;
  core::timerMgr().callPerFrame(this, [this](double dt) { update(dt); });
}

void PaomaUI::onClose() {
  reset();
}

// Text inside brackets is not measured: "[font=GG_NAME]Hi" counts as "Hi". A width of 200 gives
// (430 - 200) / 2 = 115; text wider than the band gives a negative x.
double PaomaUI::lineX(const std::string& markup) {
  std::string plain;
  int depth = 0;
  for (char ch : markup) {
    if (ch == '[') {
      ++depth;
    } else if (ch == ']' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      plain += ch;
    }
  }
  return (kBand - engine::Label::measureWidth(plain, kDefaultLabelSize)) / 2;
}

void PaomaUI::refresh(const std::vector<trans::PRSystemPlacard>& show) {
  std::size_t slot = textshow[0] ? 1 : 0;
  // With both slots taken the text is not drawn now.
  if (textshow[slot]) return;
  std::string text;
  for (const auto& p : show) text += p.text;
  auto line = engine::Node::create();
  ui::RichTextLayout layout;
  layout.width = kLineWidth;
  layout.rowGap = 3;
  layout.fixedIndent = 1;
  ui::RichTextUtil::DisposeRichText(text, line, layout);
  line->setPosition(lineX(text), 0);
  vector_->addChild(line);
  textshow[slot] = line;
}

void PaomaUI::update(double dt) {
  if (!node_->getParent()) return;
  auto* data = core::Services::current().find<PaomaData>();
  if (!data) return;
  node_->setPositionX(kX);
  const bool wanted = !data->getData().empty() || textshow[0] || textshow[1];
  time += dt;
  if (time >= kRest && node_->isVisible()) {
    if (movelength > 0) {
      movelength -= kStep;
      for (std::size_t i = 0; i < 2; ++i) {
        if (!textshow[i]) continue;
        textshow[i]->setPositionY(textshow[i]->getPositionY() + kStep);
        move[i] = textshow[i]->getPositionY();
      }
    } else {
      time = 0;
      movelength = kRise;
    }
    // Comparing doubles for equality works here because steps of 0.5 are exact in binary: 50 of
    // them from 0 give exactly 25.
    if (move[0] == kRise || move[1] == kRise) {
      data->reduceData();
      data->setShowData();
      if (!data->getData().empty()) refresh(data->getData());
    } else if ((move[0] > kRise || move[1] > kRise) && !data->getData().empty() &&
               (!textshow[0] || !textshow[1])) {
      refresh(data->getData());
      time = kRest;
      movelength = kRise;
    }
    for (std::size_t i = 0; i < 2; ++i) {
      // The first height above 49 is 49.5, where the slot is freed for another line.
      if (move[i] > kGone) {
        if (textshow[i]) textshow[i]->removeFromParent();
        textshow[i] = nullptr;
        move[i] = 0;
      }
    }
  }
  // The event repeats each frame until a host has changed the node's visibility.
  if (wanted != node_->isVisible()) {
    if (!data->getData().empty()) refresh(data->getData());
    core::eventMgr().dispatch(core::EventType::PaomaEvent, wanted);
  }
}

}  // namespace game
