// Fuzz target: the client program's command line; the input is the arguments, each
// ended by a zero byte. The parser gives options or an error, and options it accepts
// name an existing resource folder and a time within the documented range.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(arg));
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  if (!arg.empty()) args.push_back(std::move(arg));
  const app::CommandLineResult r = app::parseCommandLine(args);
  if (r.line.has_value() == !r.error.empty()) fuzz_support::fail("options or an error");
  if (r.line && !r.line->help) {
    std::error_code ec;
    if (!std::filesystem::is_directory(r.line->options.resourceRoot, ec))
      fuzz_support::fail("the resource folder exists");
    if (!(r.line->seconds >= 0 && r.line->seconds <= 86400)) fuzz_support::fail("seconds in range");
  }
  return 0;
}
