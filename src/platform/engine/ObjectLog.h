#pragma once
// The record of engine objects a developer checks for leaks: while recording is on, every
// node made under the root is noted, and alive() lists those not destroyed since, so what
// a window leaves behind after it closes shows by name. The log holds no reference: a
// noted node lives and dies as it would without it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;

class ObjectLog {
 public:
  ObjectLog();
  ~ObjectLog();
  ObjectLog(const ObjectLog&) = delete;
  ObjectLog& operator=(const ObjectLog&) = delete;

  // Forgets every node noted so far; recording stays as it is.
  void clear();
  void start() { recording_ = true; }
  void stop() { recording_ = false; }
  bool recording() const { return recording_; }
  // One text per noted node still alive, in the order they were made: its class, its
  // number in the log, its name and its parent's.
  std::vector<std::string> alive() const;
  std::size_t size() const { return nodes_.size(); }

 private:
  friend class Node;
  // Called by every node as it is made and as it goes.
  static void noteMade(Node& node);
  static void noteGone(const Node& node);

  bool recording_ = false;
  std::uint64_t next_ = 0;
  std::map<std::uint64_t, const Node*> nodes_;  // by number, so in the order made
  std::map<const Node*, std::uint64_t> numbers_;
};

}  // namespace engine
