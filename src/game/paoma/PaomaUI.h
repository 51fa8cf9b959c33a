#pragma once
// PaomaUI: the one marquee of the client, a band that scrolls scene placards one line at
// a time: a line rises 25 px in 50 steps, rests 5 s, rises on and goes once above 49 px.
// Hosts (main city, campaign map, copy scene, fight screen) add its node to their tree,
// hide it (`init`) and set its visibility and x 366 on every `PaomaEvent`.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace game {

class PaomaUI {
 public:
  static constexpr const char* kLayout = "image/ui/PaomaUI/PaomaUI.ExportJson";
  static constexpr double kRest = 5;
  static constexpr double kRise = 25;
  static constexpr double kStep = 0.5;
  static constexpr double kGone = 49;
  static constexpr double kX = 366;
  static constexpr double kBand = 430;
  static constexpr double kLineWidth = 660;

  PaomaUI();
  ~PaomaUI();
  PaomaUI(const PaomaUI&) = delete;
  PaomaUI& operator=(const PaomaUI&) = delete;

  // The node the hosts add; `vector` holds the lines.
  const engine::NodePtr& node() const { return node_; }
  void init() { node_->setVisible(false); }
  void onShow();
  void onClose();
  void refresh(const std::vector<trans::PRSystemPlacard>& show);
  void update(double dt);

  double time = kRest;
  double movelength = kRise;
  std::array<engine::NodePtr, 2> textshow{};  // textshow, textshow1
  std::array<double, 2> move{};               // move1, move2

  // The x of a line: centred in the band by the width of its text without tags.
  static double lineX(const std::string& markup);

 private:
  void reset();

  engine::NodePtr node_;
  engine::NodePtr vector_;
  bool running_ = false;
};

}  // namespace game
