#pragma once
// What the window classes need of the design tables and of the layout files, behind small
// interfaces with defaults. The composition root may install others
// (root.install<ui::UITablePort>(...)); otherwise the class registry uses the defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"

namespace ui {

// The UI design table ("UI"): a row per window name with its group.
class UITablePort {
 public:
  struct Row {
    int group = 0;  // 0 when the row gives none
  };
  virtual ~UITablePort() = default;
  virtual std::optional<Row> findUI(std::string_view name) = 0;
  // Every window name of the table.
  virtual std::vector<std::string> names() = 0;
};

// Reads the static-data store when one is loaded; without one there are no rows.
class StaticUITable final : public UITablePort {
 public:
  std::optional<Row> findUI(std::string_view name) override;
  std::vector<std::string> names() override;
};

// Builds widget trees from layout files.
class LayoutTreePort {
 public:
  virtual ~LayoutTreePort() = default;
  // The tree of the file at a packaged path, or none when it cannot be read.
  virtual engine::NodePtr readTree(const std::string& path) = 0;
};

// The engine's layout reader (a missing or broken file gives none and an "error" line).
class EngineLayoutTree final : public LayoutTreePort {
 public:
  engine::NodePtr readTree(const std::string& path) override;
};

// The standard window frame (UIFactory.getWindowBg) that a frame flag adds.
class WindowFramePort {
 public:
  virtual ~WindowFramePort() = default;
  // Adds the frame to the container and returns it.
  virtual engine::NodePtr getWindowBg(const engine::NodePtr& container) = 0;
};

// The display kit's standard frame.
class FactoryWindowFrame final : public WindowFramePort {
 public:
  engine::NodePtr getWindowBg(const engine::NodePtr& container) override;
};

}  // namespace ui
