#pragma once
// crypto: SHA-256 as lower-case hex, of bytes in memory or of a file read in blocks (an
// update packet is checked without holding it twice).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace device::crypto {

std::string sha256Hex(std::string_view bytes);
// Nothing when the file cannot be read.
std::optional<std::string> sha256FileHex(const std::filesystem::path& path);

}  // namespace device::crypto
