#pragma once
// WindowCloser: what the message layer needs of the window manager (`PopMgr`): closing
// a window by name. OpenWindowList stands in with a set of open window names.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace manager {

class WindowCloser {
 public:
  virtual ~WindowCloser() = default;
  // `PopMgr.removeWindowByName`: closes the named window; false when none is open.
  virtual bool removeWindowByName(std::string_view name, bool force = false) = 0;
};

WindowCloser& windowCloser();

class OpenWindowList final : public WindowCloser {  // a real default: a state holder
 public:
  void open(std::string_view name) { open_.emplace(name); }
  bool isOpen(std::string_view name) const { return open_.count(std::string(name)) != 0; }
  bool removeWindowByName(std::string_view name, bool force = false) override;
  std::vector<std::string> removed;  // names closed, in order

 private:
  std::set<std::string> open_;
};

}  // namespace manager
