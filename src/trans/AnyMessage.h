#pragma once
// AnyMessage: one decoded record of any kind with its registry entry, for dispatch by
// name (the session calls the reply handler named after the message). Owns its record
// and copies it deeply.
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/Value.h"
#include "trans/Record.h"

namespace trans {

class AnyMessage {
 public:
  AnyMessage() = default;
  // A record of that kind with every field at its default.
  explicit AnyMessage(const RecordInfo& info) : info_(&info), data_(info.create()) {}
  template <IsRecord T>
  explicit AnyMessage(T record) : info_(&recordInfo<T>()), data_(new T(std::move(record))) {}

  AnyMessage(const AnyMessage& other)
      : info_(other.info_), data_(other.data_ ? other.info_->clone(other.data_) : nullptr) {}
  AnyMessage(AnyMessage&& other) noexcept
      : info_(std::exchange(other.info_, nullptr)), data_(std::exchange(other.data_, nullptr)) {}
  AnyMessage& operator=(AnyMessage other) noexcept {
    std::swap(info_, other.info_);
    std::swap(data_, other.data_);
    return *this;
  }
  ~AnyMessage() {
    if (data_) info_->destroy(data_);
  }

  bool empty() const { return data_ == nullptr; }
  const RecordInfo* info() const { return info_; }
  std::string_view name() const { return info_ ? info_->name : std::string_view(); }
  std::uint32_t id() const { return info_ ? info_->id : 0; }

  template <IsRecord T>
  bool is() const {
    return info_ == &recordInfo<T>();
  }
  // The record when it is of exactly that kind, else nullptr.
  template <IsRecord T>
  T* as() {
    return is<T>() ? static_cast<T*>(data_) : nullptr;
  }
  template <IsRecord T>
  const T* as() const {
    return is<T>() ? static_cast<const T*>(data_) : nullptr;
  }

  // The head of a message; nullptr for other records.
  SMsgHead* head() { return data_ && info_->head ? info_->head(data_) : nullptr; }
  const SMsgHead* head() const { return data_ && info_->head ? info_->head(data_) : nullptr; }

  void* data() { return data_; }
  const void* data() const { return data_; }

  core::Value toValue() const { return data_ ? info_->toValue(data_) : core::Value(); }
  // The named record filled from a keyed value; empty when the name is unknown.
  static AnyMessage fromValue(std::string_view name, const core::Value& value);

 private:
  const RecordInfo* info_ = nullptr;
  void* data_ = nullptr;
};

}  // namespace trans
