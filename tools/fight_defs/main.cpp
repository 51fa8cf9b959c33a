// make_fight_defs --src DIR --out RESDIR
//
// Reads the readable sources of the battle view's definitions
//   DIR/bodies.json   {"model": [SPhoneBody...], "totem": [SPhoneBody...]}
//   DIR/effects.json  {"DataList": [SEffect...]}
//   DIR/sounds.json   {"list": [SBodySound...]}
// (each record in the catalogue's field names) and writes through the record codec
//   RESDIR/cbm/playerdata.cbm, RESDIR/cbm/effectdata.cbm, RESDIR/cbm/sounddata.cbm
// and one armature description per body and effect, whose movements are the actions
// (items) with their frame counts at the rate the timeline plans with:
//   RESDIR/image/armature/fight/model/<style>/<style>.ExportJson   (bodies)
//   RESDIR/image/armature/fight/totem/<style>/<style>.ExportJson   (totem bodies)
//   RESDIR/image/armature/fight/effect/<style>/<style>.ExportJson  (effects)
// Sources are read strictly: an unknown key, a value of the wrong kind or out of its
// field's range stops the tool with its path. Files are rewritten only when they change.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "trans/Codec.h"
#include "trans/Record.h"
#include "trans/gen/Records.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Throws instead of exiting, so every error reaches the single catch in main, which prints it and
// returns 1. Being noreturn, it also lets load end in a catch block without a return value.
[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// Lets read tell a list from a record at compile time, since both are class types.
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

// Fills out from v, choosing the branch by the field's C++ type and recursing through lists and
// records. The path grows on the way down, so a mistake in the third model is reported under
// bodies.model[2].
template <class F>
void read(const json& v, F& out, const std::string& path) {
  if constexpr (std::is_integral_v<F>) {
    if (!v.is_number()) fail(path, "expected a number");
    const double d = v.get<double>();
    // The number is judged by value, not spelling: 12.0 passes as 12, while 12.5 is refused, as is
    // 300 for an 8-bit unsigned field.
    if (d != std::trunc(d) || d < static_cast<double>(std::numeric_limits<F>::min()) ||
        d > static_cast<double>(std::numeric_limits<F>::max()))
      fail(path, "not a whole number in the field's range");
    out = static_cast<F>(d);
  } else if constexpr (std::is_same_v<F, std::string>) {
    if (!v.is_string()) fail(path, "expected a text");
    out = v.get<std::string>();
  } else if constexpr (IsVector<F>::value) {
    if (!v.is_array()) fail(path, "expected a list");
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) read(v[i], out[i], path + "[" + std::to_string(i) + "]");
  } else {
    // A field type with no branch above, such as a floating-point one, stops the build here
    // instead of being skipped at run time.
    static_assert(trans::IsRecord<F>);
    if (!v.is_object()) fail(path, "expected an object");
    std::set<std::string> known;
    // A field missing from the source is no error: it keeps the value the record was constructed
    // with. Every field name is noted, present or not, for the unknown-key pass below.
    trans::forEachField(out, [&](std::string_view name, auto& field) {
      known.insert(std::string(name));
      auto it = v.find(std::string(name));
      if (it != v.end()) read(*it, field, path + "." + std::string(name));
    });
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!known.count(it.key())) fail(path, "unknown field \"" + it.key() + "\"");
    }
  }
}

json load(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(file.string(), "cannot be read");
  try {
    return json::parse(in);
  } catch (const json::parse_error& e) {
    fail(file.string(), e.what());
  }
}

// A style becomes both a folder and a file name, so a separator or a dot name would put the output
// outside its own folder.
bool safeName(const std::string& s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (char c : s) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

int written = 0;
// Compares the whole content first, so an unchanged file keeps its timestamp. New content goes to
// a .tmp file beside the target and is renamed over it.
void writeIfChanged(const fs::path& file, const std::string& bytes) {
  {
    // The inner scope closes this reader before the rename replaces the same file.
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == bytes) return;
    }
  }
  fs::create_directories(file.parent_path());
  const fs::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) fail(file.string(), "cannot be written");
  }
  fs::rename(tmp, file);
  ++written;
}

// Frames per second from milliseconds per frame: 33 for stand, 40 for dead, 25 for the rest. Ten
// frames of dead therefore last 400 ms, and ten of an ordinary action 250 ms.
double actionRate(const std::string& flag) {
  if (flag == "stand") return 1000.0 / 33;
  if (flag == "dead") return 1000.0 / 40;
  return 1000.0 / 25;
}

void writeArmature(const fs::path& res, const std::string& folder, const std::string& style,
                   const json& movements) {
  if (!safeName(style)) fail(style, "a style names a folder and a file: no slashes");
  json doc = {{"armatures", json::array({{{"name", style}, {"movements", movements}}})}};
  writeIfChanged(res / "image/armature/fight" / folder / style / (style + ".ExportJson"), doc.dump(1) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
  fs::path src, out;
  // Arguments are taken in pairs. A flag without a value is never looked at, so its path stays
  // empty and the usage text follows.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--src") src = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
  }
  if (src.empty() || out.empty()) {
    std::cerr << "usage: make_fight_defs --src DIR --out RESDIR\n";
    return 2;
  }
  try {
    // Bodies: models then totems, in source order (lookups take the first of a style).
    const json bodies = load(src / "bodies.json");
    trans::SPhoneData phone;
    std::map<std::string, std::string> folderOf;
    for (const char* kind : {"model", "totem"}) {
      std::vector<trans::SPhoneBody> list;
      if (bodies.contains(kind)) read(bodies[kind], list, std::string("bodies.") + kind);
      for (auto& b : list) {
        // emplace keeps the first entry, so a style listed under both kinds stays in the model
        // folder. It must run before the move below empties b.
        folderOf.emplace(b.style, kind);
        phone.list.push_back(std::move(b));
      }
    }
    // The top level of bodies.json is no record, so read never sees its keys and they are checked
    // here.
    for (auto it = bodies.begin(); it != bodies.end(); ++it) {
      if (it.key() != "model" && it.key() != "totem") fail("bodies", "unknown field \"" + it.key() + "\"");
    }
    trans::SEffectData effects;
    read(load(src / "effects.json"), effects, "effects");
    trans::SSoundData sounds;
    read(load(src / "sounds.json"), sounds, "sounds");

    // Writing starts only after all three sources have been read, so one that fails to read leaves
    // the output untouched.
    writeIfChanged(out / "cbm/playerdata.cbm", trans::encode(phone));
    writeIfChanged(out / "cbm/effectdata.cbm", trans::encode(effects));
    writeIfChanged(out / "cbm/sounddata.cbm", trans::encode(sounds));

    // Shared by both loops. The b: and e: prefixes let a body and an effect of the same style each
    // get a description.
    std::set<std::string> done;
    for (const auto& b : phone.list) {
      // A later body of the same style stays in playerdata.cbm but gets no description, matching
      // lookups that take the first.
      if (!done.insert("b:" + b.style).second) continue;
      json movements = json::array();
      std::set<std::string> seen;
      for (const auto& a : b.list) {
        // The first action of a flag wins here too; a repeat is skipped before its frame count is
        // checked.
        if (!seen.insert(a.flag).second) continue;
        if (a.count == 0) fail(b.style + "." + a.flag, "an action needs at least one frame");
        movements.push_back({{"name", a.flag}, {"frames", a.count}, {"frameRate", actionRate(a.flag)},
                             {"loop", a.flag == "stand"}});
      }
      if (movements.empty()) fail(b.style, "a body needs at least one action");
      writeArmature(out, folderOf[b.style], b.style, movements);
    }
    for (const auto& e : effects.DataList) {
      if (!done.insert("e:" + e.style).second) continue;
      json movements = json::array();
      std::set<std::string> seen;
      for (const auto& item : e.list) {
        if (!seen.insert(item.flag).second) continue;
        if (item.count == 0) fail(e.style + "." + item.flag, "an effect item needs at least one frame");
        // The rate of 40 equals 1000 / 25, what actionRate gives an ordinary action.
        movements.push_back({{"name", item.flag}, {"frames", item.count}, {"frameRate", 40}, {"loop", false}});
      }
      if (movements.empty()) fail(e.style, "an effect needs at least one item");
      writeArmature(out, "effect", e.style, movements);
    }
  } catch (const std::exception& e) {
    std::cerr << "make_fight_defs: " << e.what() << "\n";
    return 1;
  }
  // A run that changes nothing prints nothing.
  if (written) std::cout << "make_fight_defs: " << written << " files written\n";
  return 0;
}
