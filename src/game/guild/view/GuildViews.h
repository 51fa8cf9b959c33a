/*
 * Declares panels that come from static create functions and windows driven by the ctor, onShow
 * and onClose hooks of ui::UIWindow. GuildMainUI keeps its tabs in a map by page number and treats
 * them as GuildTab, whose virtual update redraws a tab where it is overridden. Tabs hold their
 * rows by shared pointer, and rows keep copies of the records they show, so a row does not depend
 * on the lifetime of the model's own objects. Mode, counts and scroll positions live in the nodes,
 * because the rules in GuildViewRules keep nothing between calls.
 */
#pragma once
// The guild windows. "GuildMainUI" shows a player with a guild four tabs (info, members,
// applications, log) and a player without one the no-guild page, switching by itself when
// the membership changes. The side windows: search and creation of the no-guild page,
// the post editor, the contribution, friend-invite and emblem windows. They read the
// guild model and run its commands; every rule lives in GuildViewRules.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/guild/GuildData.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollView.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace ui {
// Declared only, as this header merely holds shared pointers to them; code that creates or uses an
// input needs the full type.
class TextInput;
class TextInputArea;
}

namespace game {

// A panel read from one guild layout (a path under the guild folder).
class GuildPanelNode : public engine::Node {
 public:
  engine::NodePtr part(std::string_view path) const;
  engine::NodePtr layout;

 protected:
  // Protected, so outside code reaches a panel through the create function of its class.
  bool load(const std::string& file, const std::string& owner = {});
};

class GuildTab : public GuildPanelNode {
 public:
  using engine::Node::update;
  // Does nothing by default, so a tab without an override, such as the log, can still be updated
  // through a GuildTab pointer. The using line above keeps the base node's own update overloads
  // visible, which this declaration would otherwise hide.
  virtual void update() {}
};

// --- members tab ------------------------------------------------------------------------

class GuildMainMemberInfo : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainMemberInfo> create();
  void setData(const trans::SGuildMember& m, int state);
  // The role panel comes separately from the member record and by pointer, which lets a caller
  // pass null when there is none.
  void setRole(const trans::SUserGuildPanel* panel);
  void onButton();
  trans::SGuildMember member;
  // One of the kState values; 1 is kStateMember, the mode without management.
  int state = 1;
};

class GuildMainMemberAppoint : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainMemberAppoint> create();
  void setData(const trans::SGuildMember& m, const trans::SUserGuildPanel* panel);
  void onMaster();
  void onOffice(std::uint32_t job);
  trans::SGuildMember member;
  // An optional copy, because the pointer given to setData may be null and need not outlive the
  // call.
  std::optional<trans::SUserGuildPanel> userPanel;
};

class GuildMainMember : public GuildTab {
 public:
  static std::shared_ptr<GuildMainMember> create();
  using engine::Node::update;
  void update() override;
  void onButton();
  void showAppoint(const trans::SGuildMember& m, engine::Vec2 pt);
  // Kept between redraws, since stateOnDraw works from the previous value. It starts as member,
  // and a master's first drawing turns that into 0.
  int state = 1;
  std::uint32_t job = 1;
  std::shared_ptr<GuildMainMemberAppoint> appoint;
  std::vector<std::shared_ptr<GuildMainMemberInfo>> rows;
};

// --- applications tab ---------------------------------------------------------------------

class GuildMainApplyInfo : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainApplyInfo> create();
  void setData(std::uint32_t roleId);
  // Serves both approve and refuse; ok tells them apart.
  void onAnswer(bool ok);
  std::uint32_t role_id = 0;
  // Empty at first, because setData receives nothing but the role id; the row has to cope without
  // it.
  std::optional<trans::SUserGuildPanel> panel;
  engine::NodePtr face;
};

class GuildMainApply : public GuildTab {
 public:
  static std::shared_ptr<GuildMainApply> create();
  using engine::Node::update;
  void update() override;
  engine::NodePtr header;
  std::vector<std::shared_ptr<GuildMainApplyInfo>> rows;
};

// --- no-guild page ------------------------------------------------------------------------

class GuildMainCreateInfo : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainCreateInfo> create(const std::string& owner);
  void setData(const trans::SGuildSimple& s);
  using engine::Node::update;
  // Passes the row's own field back in, so setData must work when its argument and simple are the
  // same object.
  void update() { setData(simple); }
  void setRole(const trans::SUserGuildPanel* panel);
  void onButton();
  trans::SGuildSimple simple;
  std::uint32_t set_type = 0;
};

class GuildMainCreateLook : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainCreateLook> create(const std::string& owner);
  // The last point at which onName_ can be taken off the event manager; a handler that outlived
  // the node would run on a destroyed object.
  ~GuildMainCreateLook() override;
  void setValue(const std::string& name);
  void clear();
  void onClose();
  bool flag = false;

 private:
  // Kept as a member because removing a listener later needs the handler that was added.
  core::EventMgr::Handler onName_;
  bool listening_ = false;
};

// Hand-scrolled content: a panel moved up and down by the touches on its host.
struct HandScroll {
  // Carried from one touch phase to the next, since the move and end calls receive only the
  // current point.
  double lastY = 0, baseY = 0;
  std::int64_t moveTime = 0;
  bool moving = false;
};

class GuildMainCreate : public GuildTab {
 public:
  static std::shared_ptr<GuildMainCreate> create(const std::string& owner);
  void registerScript();
  void removeScript();
  using engine::Node::update;
  void update() override;
  // pageWanted derives the page from the rows held and askForPage ends the paging once they reach
  // the total: 20 rows of 35 ask for page 2, 35 of 35 ask for nothing.
  void loadData();
  std::shared_ptr<GuildMainCreateInfo> getInfo(const trans::SGuildSimple& s);
  void sortInfo();
  void onReset();
  // The touch phases on the page (world points).
  void touchBegan(engine::Vec2 p);
  void touchMoved(engine::Vec2 p);
  // flingDistance limits the run after a quick release, and listSnap gives the resting place with
  // a wider margin after a fling than after a plain release.
  void touchEnded(engine::Vec2 p);

  std::vector<std::shared_ptr<GuildMainCreateInfo>> infoList;
  std::vector<std::shared_ptr<GuildMainCreateInfo>> guild_list;
  std::shared_ptr<GuildMainCreateLook> search_view;
  engine::NodePtr view, panel;
  std::shared_ptr<engine::ui::ScrollView> scrollview;
  bool placed = false;  // the paged list's first placement since removeScript
  std::string owner;

 private:
  // Concerns the list's top edge against kPullLine, as listPulled defines it.
  void pullCheck(double y);
  HandScroll scroll_;
};

class GuildMainCreateSearch : public ui::UIWindow {
 public:
  // The same string serves without an instance through kName and on a window at hand through
  // typeName(), so the two cannot drift apart.
  static constexpr const char* kName = "GuildMainCreateSearch";
  const char* typeName() const override { return kName; }
  void ctor() override;
  void onShow() override;
  void onOk();
  std::shared_ptr<ui::TextInput> input;
};

// Needed here because GuildMainCreateNew holds a cell of this class, which is defined further
// down.
class GuildMainLogoInfo;

class GuildMainCreateNew : public ui::UIWindow {
 public:
  static constexpr const char* kName = "GuildMainCreateNew";
  const char* typeName() const override { return kName; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void callback(std::uint32_t index);
  void onOk();
  void drawCounter();
  std::shared_ptr<ui::TextInput> input;
  std::uint32_t cate = 0, objid = 0;
  std::int64_t val = 0;
  std::uint32_t index = 0;
  std::shared_ptr<GuildMainLogoInfo> cell;
  engine::NodePtr counter;

 private:
  core::EventMgr::Handler onLogo_;
  bool created_ = false;  // the creation went out: its emblem waits for the guild
};

// --- info tab and its windows -------------------------------------------------------------

class GuildMainLogoInfo : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainLogoInfo> create(std::uint32_t n,
                                                   std::function<void(std::uint32_t)> onTap,
                                                   const std::string& owner);
  void setData(std::uint32_t n);
  // No level is distinct from level 0, so an emblem can be drawn without one.
  void setLevel(std::optional<std::uint32_t> level);
  std::uint32_t number = 0;
  // Inside this class the name hides the free helper guild_ui::onTap, which must be called with
  // its namespace. An empty function throws when called, so test it first.
  std::function<void(std::uint32_t)> onTap;
};

class GuildMainGuildInfo : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainGuildInfo> create(const std::string& owner);
  // An empty optional stands for a player whose guild panel is not there, the case in which
  // nothing can be levelled up.
  void setData(const std::optional<GuildPanelView>& p);
  void onLevelUp();
  std::optional<GuildPanelView> panel;
  // Carries the meaning of LevelView::can: enough experience and an existing next level. It is
  // false until data says otherwise.
  bool can = false;
  std::shared_ptr<GuildMainLogoInfo> emblem;
};

class GuildMainInfo : public GuildTab {
 public:
  static std::shared_ptr<GuildMainInfo> create(const std::string& owner);
  using engine::Node::update;
  void update() override;
  std::shared_ptr<GuildMainGuildInfo> info;
  engine::NodePtr notice;
  std::optional<GuildPanelView> shown;
};

class GuildMainEditMsg : public ui::UIWindow {
 public:
  static constexpr const char* kName = "GuildMainEditMsg";
  const char* typeName() const override { return kName; }
  void ctor() override;
  // type is kPostDeclaration or kPostNotice and decides the length allowed by postLimit, 30 or 99.
  void setData(int type, const std::string& text);
  void drawCounter();
  void onOk();
  std::string text() const;
  // This default and the limit below belong together: 2 is kPostNotice, for which postLimit gives
  // 99. Change them as a pair.
  int attr = 2;
  std::size_t limit = 99;
  std::shared_ptr<ui::TextInputArea> input;
  engine::NodePtr counter;
};

class GuildMainContribute : public ui::UIWindow {
 public:
  static constexpr const char* kName = "GuildMainContribute";
  const char* typeName() const override { return kName; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  using engine::Node::update;
  void update();
  void onKind(std::uint32_t id);
  // The same panel class as on the info tab, so level and experience are drawn by one piece of
  // code.
  std::shared_ptr<GuildMainGuildInfo> info;
  engine::NodePtr line;

 private:
  // Subscriptions belong to the time between onShow and onClose; one left behind would keep
  // calling a closed window.
  core::EventMgr::EventList events_;
};

class GuildMainFriend : public ui::UIWindow {
 public:
  static constexpr const char* kName = "GuildMainFriend";
  const char* typeName() const override { return kName; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  using engine::Node::update;
  void update();
  std::vector<engine::NodePtr> rows;

 private:
  core::EventMgr::EventList events_;
  // update() can run many times while the window is open; this remembers that the friends were
  // already requested.
  bool askedFriends_ = false;
};

class GuildMainLogo : public ui::UIWindow {
 public:
  static constexpr const char* kName = "GuildMainLogo";
  const char* typeName() const override { return kName; }
  void ctor() override;
  void setIndex(std::uint32_t n);
  // logoConfirm sorts the press into choosing for a guild yet to be created, refusing a
  // non-master, closing unchanged or sending.
  void onOk();
  std::uint32_t index = 0;
  std::vector<std::shared_ptr<GuildMainLogoInfo>> list;
};

// --- log tab ------------------------------------------------------------------------------

class GuildMainLogInfo : public GuildPanelNode {
 public:
  static std::shared_ptr<GuildMainLogInfo> create(std::int64_t key);
  // read is a non-const reference, so one vector can collect across the calls for several days.
  std::size_t setData(const std::vector<trans::SGuildLog>& entries, std::int64_t today,
                      std::size_t n, std::vector<std::uint32_t>& read);
  void push(const trans::SGuildLog& entry, std::int64_t today);
  void sortInfo(std::int64_t today);
  // position is optional because 0 is itself a valid place and could not also mean none.
  engine::NodePtr createLog(const trans::SGuildLog& entry, std::optional<std::size_t> position,
                            bool read);
  std::int64_t time = 0;
  // The opposite direction to GuildMainLog::infoList, which starts with the newest day at the top;
  // keep the two apart when inserting or measuring.
  std::vector<engine::NodePtr> infoList;  // from the bottom up
  std::size_t loadCount = 0;
};

class GuildMainLog : public GuildTab {
 public:
  static std::shared_ptr<GuildMainLog> create();
  void loadData(std::size_t n);
  // After midnight "今天" has to become "昨天" even though no entry changed, because dayHeader depends
  // on the current day.
  void updateToday();
  void removeScript();
  std::shared_ptr<GuildMainLogInfo> getInfo(std::int64_t key);
  void sortInfo();
  void touchBegan(engine::Vec2 p);
  void touchMoved(engine::Vec2 p);
  void touchEnded(engine::Vec2 p);
  std::int64_t today() const;

  std::vector<std::shared_ptr<GuildMainLogInfo>> infoList;  // newest day first
  std::size_t loadCount = 0;
  std::int64_t loadTime = 0;
  engine::NodePtr view, panel;
  bool placed = false;

 private:
  // logSnap decides where a released log comes to rest, or that it stays put.
  void settle();
  void check();
  HandScroll scroll_;
};

// --- the window ---------------------------------------------------------------------------

class GuildMainUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "GuildMainUI";
  const char* typeName() const override { return kName; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void init();
  void initMainBtn();
  void parseBtn(int page);
  std::shared_ptr<GuildTab> getLayer(int page);
  using engine::Node::update;
  void update();
  void buttonApplyUpdate();
  template <class T>
  std::shared_ptr<T> layer(int page) const {
    // Uses find, since operator[] would insert an empty tab and is not available in a const
    // method. A page not yet built and a tab of another type both give null.
    auto it = list_ui.find(page);
    return it == list_ui.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
  }

  int index = 1;
  std::map<int, engine::NodePtr> list_btn;
  // Keyed by the kPage constants, which are not contiguous: the tabs use 1 to 4 and the no-guild
  // page uses 100.
  std::map<int, std::shared_ptr<GuildTab>> list_ui;
  bool btnInit = false;

 private:
  void styleButton(int page, bool selected);
  void listen();
  core::EventMgr::EventList event_list;
};

void registerGuildWindows();

}  // namespace game
