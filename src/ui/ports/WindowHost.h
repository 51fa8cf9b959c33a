#pragma once
// WindowHost (port): what the window classes of the toolkit ask of the window manager above
// them. It keeps the classes the factories register, says which windows keep their
// instance after closing, runs a window's show (onShow, the show animation of its style,
// the end of its show phase) and hide (the hide animation, then the detach), and records
// the sheets of a layout under its owner. The start-up installs the window manager's;
// until one is installed RecordingWindowHost keeps what it is told, so the toolkit works
// on its own (and in tests).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UIClass.h"

namespace ui {

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // A class registered under its name (none when the factory had none to give).
  virtual void addWinCreate(const std::string& name, const WindowClassPtr& cls) = 0;
  // Whether the window's instances are kept after closing.
  virtual bool isNeedCache(std::string_view name) const = 0;
  virtual void showUiPanel(UIWindow& window, const std::string& endEvent) = 0;
  virtual void hideUiPanel(UIWindow& window, bool noAnimation) = 0;
  // A sheet of a layout under its owner: the scene pool with the scene flag, else the
  // window pool.
  virtual void addPlistPool(const std::string& owner, const std::string& sheet,
                            const std::string& image, bool scene) = 0;
};

class RecordingWindowHost final : public WindowHost {
 public:
  struct Sheet {
    std::string owner, sheet, image;
    bool scene = false;
    friend bool operator==(const Sheet&, const Sheet&) = default;
  };
  // Keeps the first class of each name (none is ignored).
  void addWinCreate(const std::string& name, const WindowClassPtr& cls) override;
  bool isNeedCache(std::string_view) const override { return false; }
  void showUiPanel(UIWindow& window, const std::string& endEvent) override;
  void hideUiPanel(UIWindow& window, bool noAnimation) override;
  void addPlistPool(const std::string& owner, const std::string& sheet, const std::string& image,
                    bool scene) override;

  std::map<std::string, WindowClassPtr, std::less<>> classes;
  std::vector<std::string> shown, hidden;  // window names, in order
  std::vector<Sheet> sheets;
};

// The root's host; RecordingWindowHost is installed on first use when none is.
WindowHost& windowHost();

}  // namespace ui
