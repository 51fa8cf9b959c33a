#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding). The reporting manager encodes
// its payloads with it.
#include <string>
#include <string_view>

namespace core {

std::string base64Encode(std::string_view bytes);

// Reads every character of the alphabet in order and skips all others (line breaks,
// blanks, padding), so wrapped or unpadded input decodes too. Bits left over at the end
// that make no whole byte are dropped.
std::string base64Decode(std::string_view text);

}  // namespace core
