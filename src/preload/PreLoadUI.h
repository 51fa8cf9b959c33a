#pragma once
// PreLoadUI: the progress screen over the backdrop: a bar (0 to 100), two lines of text,
// the logo and a glow that follows the bar's fill edge. Reports set a target (`percent`,
// and `maxPercent`, the highest since the last reset); the bar eases toward it frame by
// frame while the screen stands on a scene. Taking the screen off and putting it back
// keeps its state; only dispose starts again from 0.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/armature/Armature.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"

namespace preload {

class PreLoadUI : public engine::Node {
 public:
  static constexpr const char* kOwner = "PreLoadUI";
  static constexpr const char* kLayout = "image/ui/LoadingUI/LoadingUI.ExportJson";
  static constexpr const char* kUpdating = "建议在WIFI环境下更新游戏";
  static constexpr const char* kInitialising = "游戏正在初始化，请耐心等待";

  static std::shared_ptr<PreLoadUI> getInstance(bool noCreate = false);

  // total: 1000 when absent, raised to current when smaller.
  void setPercent(double current, std::optional<double> total = std::nullopt,
                  std::optional<std::string> firstLine = std::nullopt,
                  std::optional<std::string> secondLine = std::nullopt);
  double getPercent() const { return percent; }
  void doSetPercent(double value);
  void dispose();
  void update(double dt) override;

  double barValue() const { return bar ? bar->getPercent() : 0; }
  std::string firstLine() const { return txt_tips1 ? txt_tips1->getString() : std::string(); }
  std::string secondLine() const { return txt_tips2 ? txt_tips2->getString() : std::string(); }

  double percent = 0;
  double maxPercent = 0;
  std::optional<std::string> tips1_str;
  std::shared_ptr<engine::ui::LoadingBar> bar;
  std::shared_ptr<engine::ui::Text> txt_tips1, txt_tips2;
  engine::NodePtr logo;
  std::shared_ptr<engine::armature::Armature> light;

 protected:
  PreLoadUI() = default;

 private:
  void build();
};

}  // namespace preload
