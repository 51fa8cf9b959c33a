#pragma once
// FightBackground: the battle backdrop under every fight layer, built from a description
// that names its symbols (images, frame animations, particle effects), places them on
// twelve z-ordered layers and animates them along three time lines ("normal", "special",
// "change") in frames of 1/30 s. Symbol objects are pooled by name across switches; every
// file a symbol needs is recorded for the owner "FightBackground" and released with it.
//
// Descriptions are data: unknown layers, symbols or actions, a stop without a target and
// a missing time line are logged on "error" and skipped.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Node.h"

namespace game::fight::view {

class FightBackground : public engine::Node {
 public:
  static constexpr const char* winName = "FightBackground";
  static constexpr std::uint32_t kFightMap = 1122;  // the arena's map, the fallback
  static constexpr double kFrame = 1.0 / 30;
  static inline const char* const kLayers[12] = {"BG2", "BG_E2", "BG1", "BG_E1", "FR1", "FR1_E",
                                                 "FL1", "FL1_E", "FR2", "FR2_E", "FL2", "FL2_E"};

  // The shared backdrop of the current root, made first when there is none.
  static std::shared_ptr<FightBackground> getInstance();
  static bool hasInstance();
  // The map of the next backdrop made (`WAR_MAP`), cleared when used.
  static void setWarMap(std::uint32_t mapId);
  // The built-in description of one map image.
  static core::Value mapDescription(std::uint32_t mapId);

  static std::shared_ptr<FightBackground> create();
  const char* typeName() const override { return "FightBackground"; }

  void setData(core::Value description);
  // Seconds of the time line; 0 (and nothing done) when it is already shown.
  double changeScene(const std::string& name);
  double getChangeTime(const std::string& name = "change") const;
  void shakeLeft(double seconds);
  void dispose();

  const std::string& currentScene() const { return currentScene_; }
  engine::NodePtr layer(std::string_view name) const;
  const std::vector<engine::NodePtr>& symbols() const { return symbols_; }
  std::size_t pooled(std::string_view symbolName) const;
  std::string getSymbolName(const engine::NodePtr& symbol) const;
  const core::Value& json() const { return json_; }

 protected:
  FightBackground();

 private:
  void clear();
  void place(const core::Value& entry, int index, double base);
  engine::NodePtr takeSymbol(const std::string& name);
  void loadResources(const core::Value& symbol);
  void takeOff(const engine::NodePtr& node);
  void shakeLayer(const engine::NodePtr& layer, double delay, double duration, double strength);

  core::Value json_;
  std::map<std::string, std::vector<engine::NodePtr>, std::less<>> pool_;
  std::map<const engine::Node*, std::string> names_;
  std::vector<engine::NodePtr> symbols_;
  std::vector<engine::NodePtr> layers_;
  std::string currentScene_;
};

}  // namespace game::fight::view
