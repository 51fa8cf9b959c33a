/*
 * Turns the argument list into either a filled CommandLine or the text of the first error.
 * Arguments are read left to right, each option taking its value from the next argument; a
 * repeated option replaces the earlier value, except --config, whose folders add up in order.
 * Conditions that span options or concern defaults are checked after the loop, so the order of
 * options does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/FileUtils.h"

namespace app {

namespace {

constexpr double kMaxSeconds = 86400;

std::optional<double> secondsFrom(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be the number, so "5s" fails on at != end. from_chars also accepts
  // "nan", which passes both range comparisons, so isfinite has to catch it.
  if (ec != std::errc() || at != end || !std::isfinite(value) || value < 0 || value > kMaxSeconds) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  line.options.printSystemChannel = true;  // headless: the run reports the start-up's progress
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i itself onto the value, so the loop's own ++i then steps past it; null when the
    // option is the last argument.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--screenshots" || a == "--shot-every") {
      const std::string* v = value();
      if (!v || v->empty()) return {std::nullopt, "missing value after " + a};
      if (a == "--screenshots") {
        line.screenshots = *v;
      } else if (auto s = secondsFrom(*v); s && *s > 0) {
        line.shotEvery = *s;
      } else {
        return {std::nullopt, "--shot-every takes a number of seconds above 0, not \"" + *v + "\""};
      }
    } else if (a == "--gl") {
      const std::string* v = value();
      if (!v) return {std::nullopt, "missing value after " + a};
      if (*v != "auto" && *v != "es2" && *v != "core")
        return {std::nullopt, "--gl takes auto, es2 or core, not \"" + *v + "\""};
      line.gl = *v;
    } else if (a == "--res" || a == "--write" || a == "--seconds" || a == "--config") {
      const std::string* v = value();
      if (!v) return {std::nullopt, "missing value after " + a};
      if (a == "--res") {
        line.options.resourceRoot = *v;
      } else if (a == "--config") {
        std::error_code ec;
        // With the error_code overload a path that cannot be examined counts as missing instead of
        // throwing.
        if (!std::filesystem::is_directory(*v, ec)) return {std::nullopt, "config folder " + *v + " does not exist"};
        line.options.configFolders.emplace_back(*v);
      } else if (a == "--write") {
        line.options.writablePath = *v;
      } else if (auto s = secondsFrom(*v)) {
        line.seconds = *s;
        // Tells an explicit "--seconds 3" from the default of 3.0.
        line.secondsGiven = true;
      } else {
        return {std::nullopt, "--seconds takes a number of seconds from 0 to 86400, not \"" + *v + "\""};
      }
    } else if (a == "--login") {
      const std::string* v = value();
      if (!v) return {std::nullopt, "missing value after " + a};
      std::error_code ec;
      if (!std::filesystem::is_regular_file(*v, ec)) return {std::nullopt, "login file " + *v + " does not exist"};
      line.options.loginFile = *v;
    } else if (a == "--play") {
      const std::string* v = value();
      if (!v) return {std::nullopt, "missing value after " + a};
      std::error_code ec;
      if (!std::filesystem::is_regular_file(*v, ec)) return {std::nullopt, "play file " + *v + " does not exist"};
      std::string why;
      // Parsed here only to report a bad script before start-up; just the path is kept, and
      // Game::startPlay reads and parses the file again. A file that cannot be read is parsed as
      // empty text.
      if (!parsePlayScript(core::FileUtils::readFile(*v).value_or(""), &why))
        return {std::nullopt, "play file " + *v + " " + why};
      line.options.playFile = *v;
    } else if (a == "--boot") {
      line.options.boot = true;
      line.options.realTime = true;
    } else if (a == "--all-logs") {
      line.options.printAllChannels = true;
    } else if (a == "--headless") {
      line.window = false;
    } else if (a == "--window") {
      line.window = true;
    } else if (a == "--help" || a == "-h") {
      line.help = true;
      // Returns at once, so later arguments and the resource folder go unchecked; an error before
      // --help still wins.
      return {line, {}};
    } else {
      return {std::nullopt, "unknown option " + a};
    }
  }
  if (line.shotEvery > 0 && line.screenshots.empty()) {
    return {std::nullopt, "--shot-every needs --screenshots DIR"};
  }
  std::error_code ec;
  // Covers the default folder too, so a run without --res also needs it to exist.
  if (!std::filesystem::is_directory(line.options.resourceRoot, ec)) {
    return {std::nullopt, "resource folder " + line.options.resourceRoot.string() + " does not exist"};
  }
  return {line, {}};
}

}  // namespace app
