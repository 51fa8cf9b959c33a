#pragma once
// URLLoader: the retrying loader. One loader fetches one resource, by GET or (with a
// body) by POST, with a bounded number of attempts that alternate between two addresses
// by the count left (even: the first, odd: the second); it can re-issue the request on a
// fixed period; it reports through three callbacks.
//
// - progress(received, total) runs for every answer of every attempt, the last included.
// - complete(body) runs once, for the first attempt that ends with received = total > 0
//   (or with an empty 200 when acceptEmpty is set); the loader is cleared right after.
// - A failure with attempts left is retried at once; with none left, error() runs once
//   and the loader is cleared. Without error() the loader stays active, except that a
//   periodic one stops ticking once its count is used up (it would tick for ever).
//
// Nobody keeps the loader: its pending attempts and its timer hold it, and it goes when
// neither does. A cleared loader calls nothing again.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/TimerMgr.h"

namespace net {

class URLLoader : public std::enable_shared_from_this<URLLoader> {
 public:
  using Complete = std::function<void(const std::string& data)>;
  using Progress = std::function<void(std::size_t received, std::size_t total)>;
  using Error = std::function<void()>;

  static constexpr int kTriesWithComplete = 9;
  static constexpr int kTriesWithout = 3;

  struct Request {
    std::string url;
    Complete complete;
    Progress progress;
    Error error;
    std::optional<int> retryTimes;  // else 9 with a complete callback, 3 without
    double period = 0;              // seconds between re-issues; 0: none
    std::string url2;               // the first address when empty
    std::optional<std::string> postData;
    bool acceptEmpty = false;  // an empty 200 is a complete answer
  };

  // `URLLoader.new`: makes a loader and runs load.
  static std::shared_ptr<URLLoader> create(Request request);
  // A fire-and-forget GET (3 attempts, answer unused).
  static void get(const std::string& url) { create(Request{.url = url}); }

  void load(Request request);
  void doLoad();
  void clear();

  bool active() const { return active_; }
  int retryTimes() const { return retryTimes_; }
  core::TimerId timer_id() const { return timerId_; }
  const std::string& url() const { return url_; }
  const std::string& url2() const { return url2_; }

 private:
  URLLoader() = default;
  void onAnswer(bool ok, const std::string& data, std::size_t received, std::size_t total);
  void tick();

  std::string url_, url2_;
  std::optional<std::string> postData_;
  Complete complete_;
  Progress progress_;
  Error error_;
  int retryTimes_ = 0;
  core::TimerId timerId_ = 0;
  bool acceptEmpty_ = false;
  bool active_ = false;
};

}  // namespace net
