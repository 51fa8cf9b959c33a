#pragma once
// The desktop platform's pay orders as they travel to the pay callback: the order is a
// JSON text (the payload), and the body posted is {"payload": that text, "sign": its
// HMAC-SHA-256 under the shared pay key, lower-case hex}. The receiver checks the
// signature over the very bytes it got before reading the payload, so no field can change
// on the way without the signature failing. The key never travels and is never logged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk::pay_order {

struct Order {
  std::string id;           // unique per purchase; letters, digits, '-' and '_' only
  std::uint32_t rid = 0;    // the role credited
  std::string product;      // the offer name
  double price = 0;         // yuan
  std::string extra;        // the caller's extra data (JSON text), passed on as it came
};

// Order ids the receiver accepts: 1 to 64 characters of letters, digits, '-' and '_'.
bool validId(std::string_view id);

std::string payloadOf(const Order& order);
// Nothing when the text is not an order payload (not JSON, a field missing or mistyped,
// a bad id, a negative or non-finite price).
std::optional<Order> orderOf(std::string_view payload);

// The body to post; empty when the key is empty (an order is never sent unsigned).
std::string sealed(const std::string& payload, std::string_view key);
// The payload of a body signed under the key; nothing for an empty key, a body that is
// not the envelope, or a missing or wrong signature.
std::optional<std::string> opened(std::string_view body, std::string_view key);

}  // namespace sdk::pay_order
