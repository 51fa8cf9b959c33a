#pragma once
// The campaign map's widgets: the area title (CopyAreaName), the area star box
// (CopyStar), the stage marker (NCopyPoint) inside its building (NCopyView) and the tab
// bar (NCopySelect). Each draws its state from the copy model through CopyMapRules.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display/Node.h"
#include "server/tables/BattleTables.h"
#include "server/tables/CopyTables.h"
#include "ui/TabButtons.h"

namespace game {

inline constexpr const char* kMapFolder = "image/ui/NCopyUI/";
inline constexpr const char* kMapOwner = "copyUI";

// A skeletal effect of the map, made only when its file is installed.
engine::NodePtr mapEffect(const char* name, const engine::NodePtr& parent, double x, double y, int z, bool loop,
                          std::function<void()> done = {});

class CopyAreaName : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/NCopyUI/CopyAreaName.ExportJson";
  static std::shared_ptr<CopyAreaName> create() { return display::createNode<CopyAreaName>(); }
  void ctor();
  void setData(std::uint32_t area);
  engine::NodePtr tree, image;
};

class CopyStar : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/NCopyUI/CopyStar.ExportJson";
  static std::shared_ptr<CopyStar> create() { return display::createNode<CopyStar>(); }
  void ctor();
  void setAreaStar(std::uint32_t area, std::uint32_t type);
  void setPresent(int state);
  void changeEffect();
  void onTap();

  std::uint32_t area_id = 0;
  std::uint32_t type = 1;
  int curr = 0;
  int max = 0;
  std::uint32_t attr = 1;
  int state = 0;
  bool glowing = false;  // the glow is due (also when its file is missing)
  engine::NodePtr effect, change;
  engine::NodePtr tree, image, pro_bg, text, pro, tips;
};

class NCopyPoint : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/NCopyUI/NCopyPoint.ExportJson";
  struct Data {
    std::uint32_t type = 1;
    server::CopyPtr copy;
    server::MonsterPtr boss;
  };
  static std::shared_ptr<NCopyPoint> create() { return display::createNode<NCopyPoint>(); }
  void ctor();
  void setData(const Data& data);
  void applyData();  // draws `data` again
  void resetNameBgPt();

  std::optional<Data> data;
  bool isShowIcon = false;
  bool redPoint = false;
  std::string plate;
  engine::NodePtr icon;
  engine::NodePtr tree, img_copy, img_copy_name_bg, con_stars, txt_copy_name, con_percent, copy_progress, txt_percent;
  std::array<engine::NodePtr, 3> stars;
  int litStars = 0;
};

class NCopyView : public display::Node {
 public:
  struct Data {
    std::uint32_t type = 1;
    server::CopyPtr copy;
  };
  static std::shared_ptr<NCopyView> create() { return display::createNode<NCopyView>(); }
  void ctor();
  void setData(const Data& d);
  void setOpenView(bool open, int kind = 1);
  void openEffectPlay(int kind);
  void showOpenReadyView(int kind, bool on);
  void setSelected(bool) {}
  bool isTouchEnabled() const { return touchOn_; }
  void onTap();
  std::uint32_t copyId() const { return data && data->copy ? static_cast<std::uint32_t>(data->copy->id) : 0; }

  std::optional<Data> data;
  std::shared_ptr<NCopyPoint> cp;
  engine::NodePtr openEffect;
  engine::NodePtr openReadyEffect;
  bool readyOn = false;  // the ready marker is meant to show (also when its file is missing)
  int build_index = 0;
  bool bobbing = false;

 private:
  void setTouch(bool on);
  bool touchOn_ = true;
};

class NCopySelect : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/NCopyUI/NCopySelect.ExportJson";
  static std::shared_ptr<NCopySelect> create() { return display::createNode<NCopySelect>(); }
  void ctor();
  void setSelect(int value);
  void addEventListener(std::function<void(const ui::TabSelection&)> handler);

  int index = 1;
  std::shared_ptr<ui::TabController> tab;
  engine::NodePtr tree, btn_normal, btn_normal_select, btn_elite, btn_elite_select, btn_material, btn_material_select;

 private:
  std::function<void(const ui::TabSelection&)> handler_;
};

}  // namespace game
