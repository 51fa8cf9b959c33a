#pragma once
// The temple window "TempleUI": the collection and rune tabs (the rune side also shows the
// upgrade page), the score total with the way to the score detail, the badges of both tabs
// and of the score button, the score-rise effect, the fight-value gain after a temple
// action, and the pool of animated rune icons that the rune pages draw from. It also
// offers the hooks the tutorial leads the player through.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "game/temple/TempleData.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ImageView.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class TempleCollect;
class TempleRune;
class TempleUpgradeModule;

// A sub-panel built from one layout of the temple folder; every part it looks up must be
// there (a missing one is an "error" line).
class TemplePanel : public engine::Node {
 public:
  virtual void updateData() {}
  virtual void onShow() {}
  engine::NodePtr part(std::string_view path);
  engine::NodePtr layout;

 protected:
  bool load(const std::string& file, const char* owner);
};

// Pooled rune icons by icon name, shared by a window's rune pages.
class RuneIconPool {
 public:
  // A pooled icon (or a new one) of the row, placed at (x, y) in parent with an empty `lv`.
  std::shared_ptr<TempleGlyphNode> take(const server::TempleGlyphPtr& row, const std::string& owner,
                                        const engine::NodePtr& parent, double x, double y,
                                        const std::optional<trans::STempleGlyph>& rune);
  void give(const std::shared_ptr<TempleGlyphNode>& node);
  void clear();
  std::size_t pooled() const;
  std::size_t made = 0;  // icons built, for the reuse checks

 private:
  std::map<std::string, std::vector<std::shared_ptr<TempleGlyphNode>>> pool_;
};
// The level text of a pooled icon.
void setRuneLevelText(const std::shared_ptr<TempleGlyphNode>& node, const std::string& text);
std::string runeLevelText(const std::shared_ptr<TempleGlyphNode>& node);

class TempleUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TempleUI";
  static constexpr const char* kFolder = "image/ui/TempleUI/";
  static constexpr const char* kLayout = "image/ui/TempleUI/TempleBgUI.ExportJson";
  static constexpr const char* kSheet = "image/ui/TempleUI/TempleUI0.plist";
  static constexpr const char* kScoreEffect = "jfzj-tx-01";

  const char* typeName() const override { return "TempleUI"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void updateData();
  void onTab(int index);
  void setUpgradeShow(bool show);
  void setUpgradeData(const std::optional<trans::STempleGlyph>& rune);
  void updateEatGlyph();
  std::shared_ptr<TempleGlyphNode> addDwObject(const server::TempleGlyphPtr& row, const engine::NodePtr& parent,
                                               double x, double y, const std::optional<trans::STempleGlyph>& rune);
  void disposeDwObject(const std::shared_ptr<TempleGlyphNode>& node);
  std::shared_ptr<TempleRune> getRuneModule();
  std::shared_ptr<TempleUpgradeModule> getUpgradeModule();
  std::shared_ptr<TempleCollect> getCollectModule() { return collect; }

  // --- tutorial hooks -----------------------------------------------------------------
  void setAchieveSelect(int index);
  engine::NodePtr getGroupName(int index, bool asCell = false);
  engine::NodePtr getModule(int index);
  void setPercent();

  // --- state --------------------------------------------------------------------------
  // The collection tab, made with the window and kept until it is disposed.
  std::shared_ptr<TempleCollect> collect;
  std::shared_ptr<TempleRune> rune;
  std::shared_ptr<TempleUpgradeModule> upgrade;
  engine::NodePtr cur_module;
  int selectIndex = 1;
  bool isUpgrade = false;
  bool isFirst = true;
  engine::NodePtr pShowNode;
  RuneIconPool pool;
  std::vector<std::shared_ptr<engine::ui::ImageView>> btnList;
  engine::NodePtr look, score_txt, panel;

 private:
  void checkScoreEffect();
  void placeModule(const engine::NodePtr& module);
  std::weak_ptr<TempleUI> self();
  core::EventMgr::EventList events_;
};

void registerTempleWindows();

}  // namespace game
