/*
 * Turns a pay order into JSON text and back, and wraps that text in a signed envelope. A sender
 * calls payloadOf() and then sealed(); a receiver calls opened() and hands its result to
 * orderOf(), so fields are read only after the signature has matched.
 */
#include "platform/sdk/PayOrder.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/device/Crypto.h"

namespace sdk::pay_order {

bool validId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char ch : id) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                    ch == '_';
    if (!ok) return false;
  }
  return true;
}

// dump() throws on text that is not valid UTF-8, so the strings of the order must be valid.
std::string payloadOf(const Order& order) {
  return nlohmann::json{{"order_id", order.id},
                        {"rid", order.rid},
                        {"product", order.product},
                        {"price", order.price},
                        {"extra", order.extra}}
      .dump();
}

std::optional<Order> orderOf(std::string_view payload) {
  // With exceptions off, bad JSON gives a discarded value, which is no object and fails the next
  // test.
  const auto j = nlohmann::json::parse(payload, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const auto id = j.find("order_id"), rid = j.find("rid"), product = j.find("product"), price = j.find("price"),
             extra = j.find("extra");
  // The role must be a non-negative whole number: -1 and 7.0 are both refused.
  if (id == j.end() || !id->is_string() || rid == j.end() || !rid->is_number_unsigned() || product == j.end() ||
      !product->is_string() || price == j.end() || !price->is_number() || extra == j.end() || !extra->is_string()) {
    return std::nullopt;
  }
  Order o;
  o.id = id->get<std::string>();
  if (!validId(o.id)) return std::nullopt;
  const auto r = rid->get<std::uint64_t>();
  // Checked before narrowing, as 4294967296 would otherwise turn into role 0.
  if (r > 0xFFFFFFFFu) return std::nullopt;
  o.rid = static_cast<std::uint32_t>(r);
  o.product = product->get<std::string>();
  o.price = price->get<double>();
  if (!std::isfinite(o.price) || o.price < 0) return std::nullopt;
  o.extra = extra->get<std::string>();
  return o;
}

std::string sealed(const std::string& payload, std::string_view key) {
  if (key.empty()) return {};
  // The payload goes in as a string, not as a nested object, so parsing the envelope restores
  // exactly the text that was signed.
  return nlohmann::json{{"payload", payload}, {"sign", device::crypto::hmacSha256Hex(key, payload)}}.dump();
}

std::optional<std::string> opened(std::string_view body, std::string_view key) {
  if (key.empty()) return std::nullopt;
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const auto payload = j.find("payload"), sign = j.find("sign");
  if (payload == j.end() || !payload->is_string() || sign == j.end() || !sign->is_string()) return std::nullopt;
  const std::string text = payload->get<std::string>();
  const std::string expected = device::crypto::hmacSha256Hex(key, text);
  // An empty digest is refused too; otherwise an empty "sign" would match it.
  if (expected.empty() || !device::crypto::sameInConstantTime(expected, sign->get<std::string>())) return std::nullopt;
  return text;
}

}  // namespace sdk::pay_order
