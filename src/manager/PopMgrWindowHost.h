#pragma once
// Serves the UI toolkit's WindowHost with the root's window manager: PopMgr keeps the
// classes and the windows' sheets, PopWayMgr shows and hides them (install it as
// root.install<ui::WindowHost>(std::make_unique<PopMgrWindowHost>())).
#include <string>
#include <string_view>

#include "ui/ports/WindowHost.h"

namespace manager {

class PopMgrWindowHost final : public ui::WindowHost {
 public:
  void addWinCreate(const std::string& name, const ui::WindowClassPtr& cls) override;
  bool isNeedCache(std::string_view name) const override;
  void showUiPanel(ui::UIWindow& window, const std::string& endEvent) override;
  void hideUiPanel(ui::UIWindow& window, bool noAnimation) override;
  void addPlistPool(const std::string& owner, const std::string& sheet, const std::string& image,
                    bool scene) override;
};

}  // namespace manager
