#pragma once
// MessageBoxes: the modal message box (`showMsgBox`): a markup text and the functions
// of its two buttons. Boxes asked for while one shows stack up; the newest shows, and
// answering it reveals the one before. StackedMessageBoxes keeps that stack in memory
// until the window exists; its answer() is what a press on a button does.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace manager {

class MessageBoxes {
 public:
  using Fn = std::function<void()>;
  virtual ~MessageBoxes() = default;
  virtual void showMsgBox(std::string text, Fn onConfirm = {}, Fn onCancel = {}) = 0;
};

MessageBoxes& messageBoxes();

class StackedMessageBoxes final : public MessageBoxes {  // a real default: a state holder
 public:
  struct Entry {
    std::string srcStr;
    Fn confirmFunc;
    Fn cancelFunc;
  };

  void showMsgBox(std::string text, Fn onConfirm = {}, Fn onCancel = {}) override;

  // The text in force, or "" when no box shows.
  std::string current() const { return stack_.empty() ? std::string() : stack_.back().srcStr; }
  std::size_t size() const { return stack_.size(); }
  // Answers the newest box: it goes, then its confirm (or cancel) function runs.
  // False when no box shows.
  bool answer(bool confirmed);
  // Every text ever shown, oldest first.
  const std::vector<std::string>& history() const { return history_; }

 private:
  std::vector<Entry> stack_;
  std::vector<std::string> history_;
};

}  // namespace manager
