/*
 * Keeps scene placards and chat notices in two separate queues. The placard on show is a copy of
 * the scene queue's front, which stays queued until reduceData() drops it and setShowData() takes
 * the next.
 */
#include "game/paoma/PaomaData.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/chat/ExpressionData.h"

namespace game {

PaomaData::PaomaData() {
  onLogout_ =
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

PaomaData::~PaomaData() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
  }
}

void PaomaData::receiveData(const trans::PRSystemPlacard& placard) {
  trans::PRSystemPlacard p = placard;
  p.text = std::string(kFont) + ExpressionData::changeString(placard.text);
  if (p.placard_order == 0) {
    queue_.push_back(std::move(p));
  } else if (show_.empty() || queue_.empty()) {
    queue_.push_front(std::move(p));
  } else {
    // The front is the line on show and must stay there, or reduceData() would drop the wrong one.
    // With A shown and B waiting, an urgent C gives A, C, B.
    queue_.insert(queue_.begin() + 1, std::move(p));
  }
  if (show_.empty()) setShowData();
}

void PaomaData::setShowData() {
  show_.clear();
  if (!queue_.empty()) show_.push_back(queue_.front());
}

void PaomaData::reduceData() {
  if (!queue_.empty()) queue_.pop_front();
}

int PaomaData::addTime(double seconds) {
  if (notices_.empty()) {
    timer_ = 0;
    return kNone;
  }
  timer_ += seconds;
  if (timer_ < kNoticeTime) return kStands;
  notices_.pop_front();
  timer_ = 0;
  // Time beyond the limit is not carried over: the next notice starts from 0.
  return notices_.empty() ? kNone : kNext;
}

void PaomaData::clear() {
  queue_.clear();
  show_.clear();
  notices_.clear();
  timer_ = 0;
}

PaomaData& paomaData() {
  return core::use<PaomaData>();
}

}  // namespace game
