#pragma once
// ModelMgr: the pool of unit views by body style. Every screen that shows an animated
// hero, monster or totem borrows a view (useModel) and gives it back (recoverModel, or
// formationRecoverModel while it keeps the view where it stands). A style's armature
// file is loaded with its first view and asked to go when its last view is destroyed;
// views in use are never destroyed by the release operations.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/fight/ports/FightViews.h"
#include "game/fight/ports/LineUps.h"
#include "game/fight/view/UIRoleForFight.h"
#include "trans/gen/Records.h"

namespace game::fight::view {

class ModelMgr {
 public:
  static constexpr const char* kChannel = "ModelMgr";
  static constexpr const char* kNoNext = "没有下一个形象";
  static constexpr const char* kFirst = "当前是第一个形象";

  // Binds the developer command "test model".
  ModelMgr();
  ~ModelMgr();
  ModelMgr(const ModelMgr&) = delete;
  ModelMgr& operator=(const ModelMgr&) = delete;

  // A view of the body style, in use; none (logged) when the body file lacks the style.
  UIRoleForFightPtr useModel(std::string_view style, std::uint32_t attr = 0, std::string_view totemName = {},
                             std::uint32_t totemLevel = 0);
  void recoverModel(const UIRoleForFightPtr& view, bool destroy = false);
  void formationRecoverModel(const UIRoleForFightPtr& view, bool destroy = false);
  void releaseUnFormationModel(int type = LineUps::kCommon);
  void releaseIdleness();
  // The opening show fight's units (none: nothing to preload).
  void loadFirstShowModel(const std::vector<trans::SFightPlayerInfo>* firstShow);
  void loadFormationModel(int type = LineUps::kCommon);
  // Preloads and gives the death and first-skill sounds of the edited and opposing line-ups.
  std::vector<std::string> loadSound();

  std::vector<UIRoleForFightPtr>& getStyleList(std::string_view style);
  void releaseModel(const std::string& style, std::vector<UIRoleForFightPtr>& list);

  // Developer model browser.
  void testModel();
  void nextModel();
  void beforeModel();

  std::map<std::string, std::vector<UIRoleForFightPtr>, std::less<>> styleList;
  std::map<std::string, std::string, std::less<>> urlList;
  int test_index = 0;
  UIRoleForFightPtr test_view;

 private:
  void showTestModel(int index);
  void removeFile(const std::string& style);
};

ModelMgr& modelMgr();

// The fight views the roles borrow: the model pool, the hp bars and floating numbers and
// the dropped-item sprites.
class InstalledFightViews final : public FightViews {  // a real default: the battle view's own pools
 public:
  RoleViewPtr useModel(std::string_view style, std::uint32_t attr, std::string_view animationName,
                       std::uint32_t totemLevel) override;
  void recoverModel(const RoleViewPtr& view) override;
  void formationRecoverModel(const RoleViewPtr& view) override;
  void unRedNumber(const engine::NodePtr& number) override;
  engine::NodePtr itemView(const trans::S3UInt32& coin) override;
};

}  // namespace game::fight::view
