/*
 * Sends a request as a chain of attempts: load stores the settings, doLoad sends one attempt, and
 * onAnswer finishes or calls doLoad again, while tick re-enters doLoad on the period. active_ is
 * the gate they share: clear drops it, and an answer or tick that arrives later returns at once.
 * The loader has to be owned by a shared_ptr, as create makes it, because the timer and the
 * requests take their hold from shared_from_this.
 */
#include "platform/net/URLLoader.h"

#include "core/Services.h"
#include "platform/net/Http.h"

namespace net {

std::shared_ptr<URLLoader> URLLoader::create(Request request) {
  std::shared_ptr<URLLoader> loader(new URLLoader());
  loader->load(std::move(request));
  return loader;
}

void URLLoader::load(Request r) {
  clear();
  url_ = std::move(r.url);
  url2_ = r.url2.empty() ? url_ : std::move(r.url2);
  postData_ = std::move(r.postData);
  complete_ = std::move(r.complete);
  progress_ = std::move(r.progress);
  error_ = std::move(r.error);
  // Three tries count down 2, 1, 0 and so use url_, url2_, url_.
  retryTimes_ = r.retryTimes ? *r.retryTimes : complete_ ? kTriesWithComplete : kTriesWithout;
  acceptEmpty_ = r.acceptEmpty;
  active_ = true;
  if (!url_.empty()) doLoad();
  // An answer that comes during doLoad can have cleared the loader already.
  if (r.period > 0 && active_) {
    // The timer holds the loader; clearing kills it.
    std::shared_ptr<URLLoader> self = shared_from_this();
    timerId_ = core::timerMgr().startTimer([self](double) { self->tick(); }, r.period);
  }
}

void URLLoader::tick() {
  if (!active_) return;
  if (retryTimes_ <= 0 && !error_) {
    timerId_ = core::timerMgr().killTimer(timerId_);  // nobody to tell: stop asking
    return;
  }
  doLoad();
}

void URLLoader::doLoad() {
  --retryTimes_;
  const bool odd = (retryTimes_ % 2) != 0;  // -1 counts as odd
  const std::string& address = odd ? url2_ : url_;
  std::shared_ptr<URLLoader> self = shared_from_this();
  auto answer = [self](const HttpAnswer& a) { self->onAnswer(a.ok, a.data, a.received, a.total); };
  if (postData_) {
    http().request(address, answer, "POST", postData_);
  } else {
    http().request(address, answer);
  }
}

void URLLoader::onAnswer(bool ok, const std::string& data, std::size_t received, std::size_t total) {
  if (!active_) return;
  if (progress_) progress_(received, total);
  // The progress callback may have cleared the loader; received short of total is an interim
  // report.
  if (!active_ || received != total) return;
  const bool complete = received > 0 || (ok && acceptEmpty_);
  if (!complete) {
    if (retryTimes_ > 0) {
      doLoad();
    } else if (error_) {
      // Runs a copy, since the callback may clear the loader and so reset error_ during the call.
      Error error = error_;
      error();
      clear();
    }
    return;
  }
  if (complete_) {
    Complete done = complete_;
    done(data);
    clear();
  }
}

void URLLoader::clear() {
  complete_ = nullptr;
  progress_ = nullptr;
  error_ = nullptr;
  active_ = false;
  if (timerId_ != 0) {
    core::Services* root = core::Services::currentOrNull();
    if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timers->killTimer(timerId_);
    timerId_ = 0;
  }
}

}  // namespace net
