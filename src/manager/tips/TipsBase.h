#pragma once
// TipsBase: the shared panel of every tip window. A rounded background holds a header
// area (`otherCon`: names, types, stars, icons) above a block of rich-text rows collected
// as markup strings (`richStrs`), with a close button in the top-right corner. A tip
// window class derives from it, supplies render() (fill the header and the markup from
// `data` / `exData`) and is made with ui::createUIClassEx<Subclass>(name, kPopSmallToBig).
//
// setData stores the data and redraws: clear, render, rows rendered at width - 50 with a
// row gap of 8, then layout. With R the rows' height and H the header's, the panel is
// (width, 50 + R + H); rows and header both sit at (25, 25 + R): the rows hang down from
// there and the header rises above them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "ui/UIClass.h"

namespace manager::tips {

class TipsBase : public ui::UIWindow, public manager::TipsRender {
 public:
  static constexpr double kDefaultWidth = 370;
  static constexpr double kPadding = 25;  // on every side of the rows
  static constexpr double kRowGap = 8;
  static constexpr double kCloseInset = 30;  // the close button's corner from the top right
  static constexpr int kCloseZ = 555;
  static inline const std::string kBgFrame = "tips_bg2.png";
  static inline const std::string kCloseFrame = "close.png";
  static inline const std::string kCloseTrail = "TipsBase click btn_close";

  const char* typeName() const override { return "TipsBase"; }

  // A plain panel of that width (no window class), built and empty.
  static std::shared_ptr<TipsBase> create(double width = kDefaultWidth);

  // Builds the parts. A subclass that replaces ctor calls TipsBase::ctor() first; the
  // parts are also built on first use, so a forgotten call does not crash.
  void ctor() override;

  // The markup of a style tag around the text (FontStyle.getRichText).
  static std::string getStyleString(std::string_view text, engine::Color3B colour, int size);
  void addRich(std::string_view markup);
  void addText(std::string_view text, engine::Color3B colour, int size);
  void addTextBr(std::string_view text, engine::Color3B colour, int size);
  void addBr();
  // Adds the node to the header area at z-order z, placed at (x, y) when both are given.
  void addNode(const engine::NodePtr& node, std::optional<double> x = std::nullopt,
               std::optional<double> y = std::nullopt, int z = 0);
  void setOtherSize(double w, double h);
  // Empties the markup and removes every child of the header area and the row container.
  void clear();
  // The renderer's step: fill the header and the markup. Empty here.
  virtual void render() {}
  void updateView();
  void layout();
  // TipsRender: stores both and redraws.
  void setData(const core::Value& data, const core::Value& extra) override;

  // --- fields -------------------------------------------------------------------------
  double width = kDefaultWidth;
  std::shared_ptr<engine::Scale9Sprite> bg;
  engine::NodePtr otherCon;
  engine::NodePtr richCon;
  std::vector<std::string> richStrs;
  std::shared_ptr<engine::ui::ImageView> base_close;
  core::Value data;
  core::Value exData;

  // The concatenated markup of the current content.
  std::string markup() const;

 protected:
  TipsBase() = default;
  void ensureParts();
  void onCloseReleased();
};

}  // namespace manager::tips
