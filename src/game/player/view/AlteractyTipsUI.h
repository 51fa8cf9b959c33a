#pragma once
// The sources window "AlteractyTipsUI": the requested item or currency with the amount
// held, and one entry (AlteractyTipsItem) per place it comes from, each pressed to go
// there or to read why it is closed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/player/AlteractData.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

class AlteractyTipsItem : public std::enable_shared_from_this<AlteractyTipsItem> {
 public:
  static constexpr const char* kLayout = "image/ui/AlternativesTipsUI/AlternativesTipsItem.ExportJson";
  static std::shared_ptr<AlteractyTipsItem> create();
  void updateData(const AlteractData::RowPtr& row);
  // Standalone use (outside the window): a finished touch jumps or shows the closed text.
  void bindOwnTouch();

  engine::NodePtr node;
  AlteractData::RowPtr data;
};

class AlteractyTipsUI : public ui::UIWindow {
 public:
  static constexpr const char* kFolder = "image/ui/AlternativesTipsUI/";
  static constexpr const char* kEmptySoulStone = "该灵魂石还没有副本获取途径";

  void ctor() override;
  void onShow() override { updateData(); }
  void dispose() override;

  void updateData();
  void setMainUI(std::string name) { mainUI = std::move(name); }
  std::shared_ptr<AlteractyTipsItem> getItem(std::size_t index, const AlteractData::RowPtr& row);
  void touchEndedHandler(AlteractyTipsItem& entry);

  // `item1`, `item2` ...: the entries in list order.
  std::shared_ptr<AlteractyTipsItem> entry(std::string_view fieldName) const;

  std::optional<std::string> mainUI;
  std::vector<std::shared_ptr<AlteractyTipsItem>> items;
  engine::NodePtr emptyText;
};

void registerAlteractyTipsUI();

}  // namespace game
