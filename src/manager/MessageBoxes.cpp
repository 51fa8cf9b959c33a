/*
 * Keeps message boxes as an in-memory stack, answered newest first, beside a growing list of their
 * texts.
 */
#include "manager/MessageBoxes.h"

#include <utility>

#include "core/Services.h"

namespace manager {

MessageBoxes& messageBoxes() {
  return core::use<MessageBoxes>();
}

void StackedMessageBoxes::showMsgBox(std::string text, Fn onConfirm, Fn onCancel) {
  history_.push_back(text);
  stack_.push_back(Entry{std::move(text), std::move(onConfirm), std::move(onCancel)});
}

bool StackedMessageBoxes::answer(bool confirmed) {
  if (stack_.empty()) return false;
  // Taken off the stack before its function runs, so that the function may ask for another box.
  Entry e = std::move(stack_.back());
  stack_.pop_back();
  Fn& fn = confirmed ? e.confirmFunc : e.cancelFunc;
  if (fn) fn();
  return true;
}

}  // namespace manager
