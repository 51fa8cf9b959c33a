/*
 * Shows logged values as text on the debug layer, driven by three commands. Each log call adds a
 * line to a bounded list and rebuilds the label's whole text from it. The label is made with the
 * viewer but joins the layer only at the first log or switch.
 */
#include "manager/LogViewer.h"

#include "core/Command.h"
#include "core/Services.h"
#include "display/FontStyle.h"
#include "manager/SceneMgr.h"

namespace manager {

namespace {
constexpr const char* kCommands[] = {"logviewer", "logviewer_clear", "logviewer_switch"};
}

LogViewer& logViewer() {
  return core::use<LogViewer>();
}

LogViewer::LogViewer() {
  label_ = engine::Label::createWithTTF("", std::string(display::FontNames::HEITI), kFontSize);
  label_->setAnchorPoint({0, 0});
  label_->setPosition(kPosition);
  label_->enableOutline(engine::Color4B{0, 0, 0, 255}, 1);

  auto& cmd = core::command();
  cmd.bind("logviewer", [this](const core::Command::Args& a) {
    log(a);
    return core::Value();
  });
  cmd.bind("logviewer_clear", [this](const core::Command::Args&) {
    clear();
    return core::Value();
  });
  cmd.bind("logviewer_switch", [this](const core::Command::Args&) {
    switchVisible();
    return core::Value();
  });
}

// The commands capture this, so they must be unbound before the object goes.
LogViewer::~LogViewer() {
  if (auto* cmd = core::Services::current().find<core::Command>()) {
    for (const char* name : kCommands) cmd->unbind(name);
  }
  label_->removeFromParent();
}

bool LogViewer::isAttached() const {
  return label_->getParent() != nullptr;
}

void LogViewer::attach() {
  // A label that has a parent must not be added again; testing on each call also puts it back
  // after it was removed.
  if (isAttached()) return;
  sceneMgr().getLayer(SceneMgr::LAYER_DEBUG)->addChild(label_, kZOrder);
}

void LogViewer::log(const std::vector<core::Value>& values) {
  attach();
  std::string line;
  for (const auto& v : values) {
    line += v.toText();
    line += ' ';
  }
  lines_.push_back(std::move(line));
  while (lines_.size() > kMaxLines) lines_.pop_front();
  std::string shown;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The newline goes between lines, so the text does not end in an empty one.
    if (i != 0) shown += '\n';
    shown += lines_[i];
  }
  label_->setString(shown);
}

// Empties the text only; the label stays attached and keeps its visibility.
void LogViewer::clear() {
  lines_.clear();
  label_->setString("");
}

void LogViewer::switchVisible() {
  attach();
  visible_ = !visible_;
  label_->setVisible(visible_);
}

}  // namespace manager
