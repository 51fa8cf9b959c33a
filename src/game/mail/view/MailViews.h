#pragma once
// The mail screens: the list panel the chat window shows as its mail tab (NMailBoxUI),
// its rows (MailItem) and attachment cells (MailAnnex), and the content window beside it
// (MailContent). Every request goes through the one-request gate of MailBoxData: closed
// when a request leaves, opened by the request's own end (the panel only redraws).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/TableView.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

// An attachment cell: a background, the icon and the amount; a touch that begins on it
// shows the attachment's tip.
class MailAnnex {
 public:
  static constexpr const char* kContentLook = "mail_content";
  static constexpr const char* kListLook = "mail_list";
  static std::shared_ptr<MailAnnex> createAnnexItem(const std::string& look,
                                                    std::optional<double> size = std::nullopt);
  void setAnnexItem(const trans::S3UInt32& coin);
  void touchBegan(engine::Vec2 screenPoint);

  engine::NodePtr node;
  engine::NodePtr icon;
  engine::NodePtr amount;
  std::optional<trans::S3UInt32> coin;
  double size = 70;
};
using MailAnnexPtr = std::shared_ptr<MailAnnex>;

// One row of the list.
class MailItem {
 public:
  static std::shared_ptr<MailItem> create();
  void updateItemData(const trans::SUserMail& mail);

  engine::NodePtr node;
  engine::NodePtr mail_sign, mail_title, mail_brief, mail_annex_con, btn_mail, mail_btn_img;
  std::optional<trans::SUserMail> data;
  int index = 0;
  std::vector<MailAnnexPtr> annexes;
};
using MailItemPtr = std::shared_ptr<MailItem>;

class NMailBoxUI : public engine::Node {
 public:
  static inline const std::string kLayout = "NMailList.ExportJson";
  static constexpr double kWidth = 470, kHeight = 482, kRowHeight = 111;

  const char* typeName() const override { return "NMailBoxUI"; }
  // A new panel, filled at once; its construction reopens the gate.
  static std::shared_ptr<NMailBoxUI> create();
  ~NMailBoxUI() override;

  void updateMailItemList();
  // Before the host removes the panel: gate open, listeners gone, content window closed.
  void releaseAll();

  void onOneKey();
  void onRowTap(std::size_t index);  // from 1
  void onRowButton(const MailItem& row);
  // The row showing the mail at this position (from 1), when it is on screen.
  MailItemPtr rowAt(std::size_t index) const;

  std::vector<trans::SUserMail> list;
  std::size_t item_index = 0;
  engine::NodePtr layout, bg, btn_one_key, img_one_key, emptyText;
  engine::ui::TableViewPtr tableView;
  std::vector<MailItemPtr> rows;

 private:
  void build();
  void answer(const core::Value& mail, const core::EventName& name);
  MailItemPtr rowOf(const engine::Node& view) const;

  core::EventMgr::Handler onAnswer_;
  bool listening_ = false;
};

class MailContent : public ui::UIWindow {
 public:
  static inline const std::string kName = "MailContent";
  static constexpr const char* kClose = "mailContent close";
  static constexpr double kLeft = 646, kBottom = 1;

  const char* typeName() const override { return "MailContent"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void updateContent(std::uint32_t mailId);
  void onButton();

  engine::NodePtr bodyNode, stamp;
  std::vector<MailAnnexPtr> annexes;
  std::optional<std::uint32_t> shownId;

 private:
  void onMailEvent(const core::Value& mail, const core::EventName& name);
  core::EventMgr::Handler onEvent_;
};

// Registers the content window, its close command and the `showMailContent` listener.
void registerMailWindows();
void unregisterMailWindows();

}  // namespace game
