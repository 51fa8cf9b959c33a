#pragma once
// TotemData: the mirror of the player's totems (`gameData.user.totem_map`, the normal
// packet unless a packet is named) and every rule the totem screens ask of it:
// activation conditions and progress, the skill a bless raises and its price, the
// star-up charge, fight value, red dots, names, colours and pictures; the bless lock with
// the before and after records the totem window animates; the launchers of the new-totem
// reveal and the star-up popup. The glyph half (glyph records, slot indices, merge
// outcomes, the glyph node and the glyph and skill texts) is in TotemGlyphs.cpp.
//
// The server decides every outcome. The one local prediction is the tutorial's bless
// (`virTotemData`).
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "game/session/WaitedRequests.h"
#include "display/ArmatureSprite.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "server/tables/BattleTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"
#include "ui/ports/ItemData.h"

namespace core {
class Services;
}

namespace game {

// The animated glyph icon every screen shows (`GlyphNode` of the totem side).
class TotemGlyphNode : public engine::Node {
 public:
  const char* typeName() const override { return "GlyphNode"; }
  std::shared_ptr<display::ArmatureSprite> icon;  // the skeletal animation (none when it cannot be made)
  engine::NodePtr t_icon;                  // the element badge (none for type 0)
  std::string _dwname;                     // animation name, the callers' pool key
  server::TempleGlyphPtr jGlyph;           // the static row
  std::optional<trans::STotemGlyph> sGlyph;  // the owned record, none for a static row
  void play();
  void stop();
};

// The star-up popup as the model hands it its totem (`setData`): the static id and the
// call that shows the totem window's resource bar again.
class TotemStarUpTarget {
 public:
  virtual ~TotemStarUpTarget() = default;
  virtual void setData(std::uint32_t totemId, std::function<void()> back) = 0;
};

class TotemData {
 public:
  // --- constants ---------------------------------------------------------------------
  static constexpr int MAX_LEVEL = 5;
  static constexpr int levelPerStar = 5;
  static constexpr int ATTR_COUNT = 3;
  static constexpr int MAX_ATTR_LEVEL = 25;
  static constexpr double AVATAR_SCALE = 0.85;
  static constexpr std::uint32_t GLYPH_OPEN_ID = 101;
  static constexpr std::uint32_t TOTEM_OPEN_ID = 2;
  static constexpr std::uint32_t kFirstListedId = 80100;
  // The totems the tutorial activates itself: their reveal is queued by the window.
  static constexpr std::uint32_t kGuideTotemA = 80301;
  static constexpr std::uint32_t kGuideTotemB = 80201;
  static constexpr const char* kWhiteImage = ui::kPlainWhiteImage;
  // How long a bless waits for its reply before the lock opens again (setting
  // "totem_bless_timeout", seconds), and every other totem request for its own.
  static constexpr double kBlessTimeout = 10;
  static constexpr double kAnswerWait = 10;
  // The waiting overlay's key while a bless holds the lock: the player sees the wait,
  // which a lost reply would otherwise hold unseen until the time-out.
  static constexpr const char* kBlessWaitKey = "totem_bless";
  static constexpr const char* kBlessFull = "已经强化到满级";
  static constexpr const char* kCannotStarUp = "图腾当前不能升星";
  static constexpr const char* kLevelUpSound = "ui_rolelevelup";
  static constexpr const char* kChannel = "totem";

  struct TypeData {
    const char* name;
    const char* armour;
    engine::Color3B colour;
  };

  TotemData();
  ~TotemData();
  TotemData(const TotemData&) = delete;
  TotemData& operator=(const TotemData&) = delete;

  // --- state -------------------------------------------------------------------------
  std::map<std::uint32_t, std::uint32_t> idMap;  // static id -> owned guid
  bool lockBless = false;
  std::optional<trans::STotem> qBlessTotem;  // before the last bless
  std::optional<trans::STotem> bBlessTotem;  // after it
  bool isWakeDouble = false;
  int currentTabIndex = 0;
  std::optional<trans::STotemGlyph> mergeData;
  std::uint32_t TotemGetId = 0;
  std::function<void()> toTemGetCallBack;

  void clear();
  void updateIdMap();

  // --- lookups -----------------------------------------------------------------------
  static trans::STotemInfo& getMap(std::uint32_t packet = 0);
  static std::vector<trans::STotem>& getData();
  static trans::STotem* getTotem(std::uint32_t guid);
  static trans::STotem* getTotemById(std::uint32_t id);
  static std::size_t getCount();
  static std::uint32_t getStarCount();
  bool hasTotem(std::uint32_t id) const { return idMap.count(id) != 0; }
  static std::uint32_t getLevelForStyle(const server::TotemPtr& row);
  static std::vector<trans::STotem> getUpTotemList(std::uint32_t formationType);
  static bool checkIsLevel();
  // The static rows of an element (0: all) from id 80100 up, ascending id.
  std::vector<server::TotemPtr> getTypeJson(int type);
  bool sortJsonFunc(const server::TotemPtr& a, const server::TotemPtr& b) const;
  static std::optional<bool> compareLevel(const server::TotemPtr& a, const server::TotemPtr& b);
  static std::optional<bool> compareCond(const server::TotemPtr& a, const server::TotemPtr& b);

  // --- activation --------------------------------------------------------------------
  static std::int64_t getCondVal(const server::Triple& cond);
  static std::string getCondDesc(const server::Triple& cond);
  static double getCondProgress(const server::Triple& cond, double weight);
  static int getActivateProgress(const server::TotemPtr& row);
  bool checkCanActivate(const server::TotemPtr& row, bool showShortage = false, bool showText = false) const;

  // --- bless -------------------------------------------------------------------------
  static std::optional<std::uint32_t> getAttrValue(const trans::STotem& t, int skill);
  static int getBlessAttr(const trans::STotem& t);
  static bool getCanBless(const trans::STotem& t, std::uint32_t level);
  static std::optional<std::vector<trans::S3UInt32>> getBlessCost(const trans::STotem& t, std::uint32_t level);
  static bool checkCanBlessAttr(const trans::STotem& t, int skill, bool showMessages = false);
  bool checkCanBless(const trans::STotem& t) const;
  static bool isCheckBlessRed();
  // The tutorial's prediction: raises the first skill at 0 (wake, formation, speed),
  // writes the record back, clears the lock and announces it.
  void virTotemData(trans::STotem& t);
  // The window's bless step: nothing while locked or when the chosen skill cannot be
  // blessed; otherwise locks and runs "totem bless" (with the prediction first for the
  // tutorial). True when a bless went out.
  bool blessTotem(std::uint32_t guid, bool guided = false);
  // The lock's release after a refusal of the bless that holds it, an unreadable reply,
  // or a reply that has not come yet.
  void releaseBless(const char* why);
  // A reply answers the oldest bless waiting for its totem: applied with its effects
  // while that one holds the lock; a guided bless's reply is checked against its own
  // prediction and shown only when it differs or when no newer prediction of the same
  // totem is still waiting, so three guided blesses sent at once end on the third. A
  // reply nobody waits for brings the server's record only for a bless given up for
  // silence.
  void onBlessReply(const trans::PRTotemBless& r);
  bool awaitingBless() const { return blessesInFlight() != 0; }
  std::size_t blessesInFlight() const;

  // Every totem request goes through its command, which sends it one frame later and puts
  // it on the session's ledger (WaitedRequests) right after that send, in the same turn:
  // a request sent in between is before it on the wire and on the ledger alike. The
  // ledger ends it by its reply, by a refusal it can get (the oldest waiting request of
  // any feature that can take the key gets it) or by its own time-out, after which it is
  // forgotten. A logout or the model's end before the frame sends nothing.
  enum class Ask { Activate, Bless, AddEnergy, Accelerate, GlyphMerge, GlyphEmbed };
  void sendNextFrame(Ask kind, std::uint32_t id, trans::AnyMessage request);
  // A totem reply: ends the request it answers; false for a reply nobody waits for.
  bool answered(const trans::AnyMessage& reply);
  template <trans::IsRecord R>
  bool answered(const R& reply) {
    return answered(trans::AnyMessage(reply));
  }

  // --- star-up -----------------------------------------------------------------------
  static bool checkCanAddEnergy(const trans::STotem& t);
  static bool isAddEnergying(const trans::STotem& t) { return checkCanAddEnergy(t); }
  static std::optional<std::vector<trans::S3UInt32>> getAccelerateCost(const trans::STotem& t);
  static std::uint32_t getAccelerateTime(const trans::STotem& t);
  static double getCharingPercent(const trans::STotem& t);
  static std::uint32_t getLeftEnergyTime(const trans::STotem& t);
  static std::int64_t getLeftCooldown(const trans::STotem& t);
  static bool checkCanUpLevel(const trans::STotem& t, bool showMessages = false);

  // --- values, red dots, images ------------------------------------------------------
  static std::uint32_t getFightValue(const trans::STotem& t);
  static double getAttrPercent(std::uint32_t stars, std::uint32_t level);
  static double getAttrPercent1(const trans::STotem& t, int skill);
  static bool isTotemOpen(bool showMessage = false);
  bool checkBottomRedPoint();
  static const TypeData* typeData(int type);
  static std::string getTypeName(int type);
  static std::string getWakeName(int type);
  static engine::Color3B getTypeColor(int type);
  static engine::Color3B getColor(int stars);
  static std::string getAvatarUrl(const server::TotemPtr& row);
  static std::string getAvatarUrlById(std::uint32_t id);
  static std::string getQualityUrl(int stars);
  static std::string getQualityFrameName(int quality);
  static std::string getBigQuFrame(int stars);

  // --- popups ------------------------------------------------------------------------
  void showTotemGet(std::uint32_t id, std::function<void()> callback = {});
  void runToTemGetCallBack();
  // Only while "TotemUI" is open; false otherwise.
  bool showTotemStarUpUI(std::uint32_t id);
  void totemStarUpUIBack();

  // --- glyphs (TotemGlyphs.cpp) --------------------------------------------------------
  static constexpr std::array<int, 5> SLOT_RATE{100, 50, 33, 25, 0};
  static constexpr std::array<int, 5> MERGE_RATE{100, 80, 70, 60, 50};
  static const std::array<const char*, 5> QUALITY_DATA;
  static const std::array<const char*, 3> RULE_SLOT;
  static const std::array<const char*, 4> RULE_MERGE;
  static constexpr const char* kMergedName = "合成雕文";
  static constexpr const char* kMergeQuality = "只能合成同样品质的雕文";
  static constexpr const char* kSlotType = "只能镶嵌同系别的雕文";

  static std::vector<trans::STotemGlyph>& getGlyphList();
  static trans::STotemGlyph* getGlyph(std::uint32_t guid);
  static bool isMergedGlyph(const trans::STotemGlyph* g);
  static std::string getGlyphName(const trans::STotemGlyph* g, server::TempleGlyphPtr row = nullptr);
  // The glyphs of a totem (or loose ones of a type) with their slot indices, by index.
  std::vector<trans::STotemGlyph> getTotemGlyphList(std::uint32_t totemGuid, std::optional<int> type = std::nullopt);
  static void sortGlyphByType(std::vector<trans::STotemGlyph>& list, int type);
  static bool getCanMerge(std::uint32_t idA, std::uint32_t idB, bool silent = false);
  static bool getCanSlot(const trans::STotem* t, const trans::STotemGlyph* g, bool silent = false);
  static std::vector<trans::STotemGlyph> getMayGlyphList(const trans::STotemGlyph& a, const trans::STotemGlyph& b);
  static int getSlotRate(std::size_t slotted);
  // The slot index (1 to 4) the client gave a glyph; 0 for none.
  std::uint32_t glyphIndex(std::uint32_t guid) const;
  void forgetGlyphIndex(std::uint32_t guid) { glyphIndex_.erase(guid); }

  static std::shared_ptr<TotemGlyphNode> getGlyphObject(std::uint32_t id, const std::string& owner,
                                                        const engine::NodePtr& parent, double x, double y,
                                                        std::optional<trans::STotemGlyph> glyph = std::nullopt);

  static std::string getGlyphAttrDesc(const trans::S2UInt32& pair, bool hidden);
  static std::vector<std::string> getGlyphBaseDescList(const trans::STotemGlyph& g, std::vector<std::string> list = {});
  static std::vector<std::string> getGlyphHidenDescList(const trans::STotemGlyph& g,
                                                        std::vector<std::string> list = {});
  static std::string glyphArrForList(const std::vector<trans::S2UInt32>* list, const std::string& label,
                                     std::optional<int> quality = std::nullopt);
  static std::string getJGlyphArr(const server::TotemGlyphPtr& row);
  static std::string getSGlyphArr(const trans::STotemGlyph* g, int quality);

  static server::SkillPtr getTotemSkill(const trans::STotem& t);
  static server::SkillPtr getTotemInitSkill(const server::TotemPtr& row);
  static server::OddPtr getTotemOdd(const trans::STotem& t);
  static server::OddPtr getTotemInitOdd(const server::TotemPtr& row);
  static std::string getSkillDesc(const server::SkillPtr& skill);
  static std::string getSpeedDesc(const server::OddPtr& odd);
  static std::string getFormationDesc(const server::OddPtr& odd);
  static std::string getWakeDesc(int type, const server::TotemAttrPtr& row, bool isDouble);
  static std::string getTypeDesc(int type, const server::TotemAttrPtr& row);
  static std::string getTargetRangeName(const server::OddPtr& odd);
  // One or two results: the floating text and the bare gain; empty without a row.
  static std::vector<std::string> getBlessAdd(std::uint32_t id, std::uint32_t level, int skill);

 private:
  void listen();
  core::EventMgr::EventList events_;
  std::map<int, std::vector<server::TotemPtr>> typeJsonMap_;
  std::map<std::uint32_t, std::uint32_t> glyphIndex_;  // glyph guid -> slot index
  // What each totem request on the ledger asked, by its id there (the ledger alone decides
  // which request an answer ends): a bless with the prediction a guided one showed.
  struct TotemAsk {
    Ask kind = Ask::Bless;
    std::uint32_t id = 0;
    std::optional<trans::STotem> prediction;
  };
  // The request's end: what it asked, off the list; none when it was forgotten already.
  std::optional<TotemAsk> ended(WaitedRequests::Id own);
  // Takes every request off the ledger, calling none, and forgets what they asked.
  void forgetAsked(core::Services& root);
  bool holdsLock(const TotemAsk& a) const;
  void blessAnswered(const TotemAsk& a, const trans::STotem& t);
  void onRefused(const TotemAsk& a, const std::string& key);
  void timedOut(const TotemAsk& a);
  // The send, then its wait, with what it asked.
  void sendNow(std::uint64_t ticket);
  void asked(const TotemAsk& a);
  std::map<WaitedRequests::Id, TotemAsk> asked_;
  // Requests a command made, to be sent at the next frame, by their ticket.
  struct Pending {
    TotemAsk ask;
    trans::AnyMessage request;
  };
  std::map<std::uint64_t, Pending> pending_;
  std::uint64_t lastTicket_ = 0;  // the newest request a command made
  // The totems whose bless was given up for silence this login: a late reply still
  // brings their record.
  std::vector<std::uint32_t> givenUp_;
};

TotemData& totemData();

// Triples of a design list as the catalogue's reward records.
std::vector<trans::S3UInt32> costsOf(const server::TripleList& list);

}  // namespace game
