/*
 * Connects the window class ports to the static-data store, the engine's layout reader and the
 * display kit. The table methods check on each call that a store is loaded, so a StaticUITable may
 * be created before the data arrives. The other two adapters simply forward and keep no state.
 */
#include "ui/ports/UIClassPorts.h"

#include "core/Services.h"
#include "display/UIFactory.h"
#include "platform/engine/ui/LayoutReader.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"

namespace ui {

namespace {
bool storeLoaded() {
  core::Services* root = core::Services::currentOrNull();
  return root && root->find<server::StaticDataMgr>();
}
}  // namespace

std::optional<UITablePort::Row> StaticUITable::findUI(std::string_view name) {
  if (!storeLoaded()) return std::nullopt;
  auto row = server::findUI(name);
  if (!row) return std::nullopt;
  // A row without a group still returns a Row, with group 0, which callers can tell apart from an
  // unknown name.
  return Row{static_cast<int>(row->group.value_or(0))};
}

std::vector<std::string> StaticUITable::names() {
  std::vector<std::string> out;
  if (!storeLoaded()) return out;
  auto table = server::GetDataList<server::UITable>();
  if (!table) return out;
  for (const auto& entry : *table) out.push_back(entry.first);
  return out;
}

engine::NodePtr EngineLayoutTree::readTree(const std::string& path) {
  return engine::ui::LayoutReader::widgetFromFile(path);
}

engine::NodePtr FactoryWindowFrame::getWindowBg(const engine::NodePtr& container) {
  return display::UIFactory::getWindowBg(container);
}

}  // namespace ui
