/*
 * Turns the JSON text of an armature file into plain structs and checks every value it takes over.
 * parseArmatureFile walks the document and calls movement for each entry; the small helpers read
 * one value each and report failure by returning false. The first fault ends the parse with its
 * place in the error text, and the half-filled result is dropped. Optional keys that are absent
 * leave the defaults of the structs in place. Code that uses the result can thus count on at least
 * one frame and a frame rate above zero.
 */
#include "platform/engine/armature/ArmatureData.h"

#include <algorithm>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

namespace engine::armature {

namespace {

using json = nlohmann::json;

constexpr int kMaxFrames = 1'000'000;

// Compares as 64-bit before narrowing, so a large number is refused and not cut down to fit an
// int. A value written as 3.0 is a float in JSON and is refused too. out changes only on success.
bool wholeNumber(const json& j, int lo, int hi, int& out) {
  if (!j.is_number_integer()) return false;
  auto v = j.get<std::int64_t>();
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// An absent key counts as an empty list. On failure out may hold the entries read so far; the
// caller then gives up the whole file.
bool textList(const json& doc, const char* key, std::vector<std::string>& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_array()) return false;
  for (const json& v : *it) {
    if (!v.is_string()) return false;
    out.push_back(v.get<std::string>());
  }
  return true;
}

// Fills m step by step, so m is only usable when this returns true. The frame count has to be read
// before the events, whose range depends on it.
bool movement(const json& j, const std::string& at, MovementData& m, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = at + ": " + why;
    return false;
  };
  if (!j.is_object()) return fail("a movement must be an object");
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
    return fail("\"name\" must be a text that is not empty");
  m.name = name->get<std::string>();
  auto frames = j.find("frames");
  if (frames == j.end() || !wholeNumber(*frames, 1, kMaxFrames, m.frameCount))
    return fail("\"frames\" must be a whole number from 1 to " + std::to_string(kMaxFrames));
  if (auto it = j.find("frameRate"); it != j.end()) {
    // Zero must be refused because duration() divides by the rate.
    if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 1000)
      return fail("\"frameRate\" must be a number above 0 and at most 1000");
    m.frameRate = it->get<double>();
  }
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) return fail("\"loop\" must be true or false");
    m.loop = it->get<bool>();
  }
  if (auto it = j.find("tween"); it != j.end()) {
    if (!wholeNumber(*it, 0, kMaxFrames, m.tweenFrames))
      return fail("\"tween\" must be a whole number of at least 0");
  }
  if (auto it = j.find("events"); it != j.end()) {
    if (!it->is_array()) return fail("\"events\" must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      std::string where = "events[" + std::to_string(i) + "]";
      FrameEventData ev;
      // The contains test has to come first: operator[] on a const json must not be used with a
      // key that is absent. With 30 frames, 0 to 29 are accepted.
      if (!e.is_object() || !e.contains("frame") ||
          !wholeNumber(e["frame"], 0, m.frameCount - 1, ev.frame))
        return fail(where + ": \"frame\" must be a frame of the movement (0 to " +
                    std::to_string(m.frameCount - 1) + ")");
      if (!e.contains("name") || !e["name"].is_string())
        return fail(where + ": \"name\" must be a text");
      ev.name = e["name"].get<std::string>();
      m.events.push_back(std::move(ev));
    }
    // The player stops its event scan at the first event beyond the current frame, so the list
    // must be in frame order. A stable sort keeps events of the same frame in file order.
    std::stable_sort(
        m.events.begin(), m.events.end(),
        [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
  }
  return true;
}

// An absent key is fine and leaves a and b alone. The sign is checked after they are written, so
// on failure they may hold the refused values.
bool pair(const json& j, const char* key, double& a, double& b, bool nonNegative) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return false;
  a = (*it)[0].get<double>();
  b = (*it)[1].get<double>();
  return !nonNegative || (a >= 0 && b >= 0);
}

}  // namespace

// The pointer leads into the movements vector and is valid only while that vector is unchanged.
const MovementData* ArmatureData::findMovement(std::string_view movement) const {
  int i = indexOf(movement);
  return i < 0 ? nullptr : &movements[static_cast<std::size_t>(i)];
}

int ArmatureData::indexOf(std::string_view movement) const {
  for (std::size_t i = 0; i < movements.size(); ++i) {
    if (movements[i].name == movement) return static_cast<int>(i);
  }
  return -1;
}

std::optional<ArmatureFile> parseArmatureFile(std::string_view text, std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
  // catches.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "document: not a JSON object";
    return std::nullopt;
  }
  ArmatureFile file;
  if (!textList(doc, "textures", file.sheets) || !textList(doc, "texturesPng", file.images)) {
    error = "document: \"textures\" and \"texturesPng\" must be lists of texts";
    return std::nullopt;
  }
  auto list = doc.find("armatures");
  if (list == doc.end() || !list->is_array() || list->empty()) {
    error = "document: \"armatures\" must be a list of at least one armature";
    return std::nullopt;
  }
  std::set<std::string> names;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& a = (*list)[i];
    std::string at = "armatures[" + std::to_string(i) + "]";
    auto data = std::make_shared<ArmatureData>();
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string() ||
        a["name"].get<std::string>().empty()) {
      error = at + ": \"name\" must be a text that is not empty";
      return std::nullopt;
    }
    data->name = a["name"].get<std::string>();
    // insert reports false in second when the name is there already. This covers only names within
    // one file; a name shared between files is settled by the data manager.
    if (!names.insert(data->name).second) {
      error = at + ": the name \"" + data->name + "\" is used twice";
      return std::nullopt;
    }
    if (!pair(a, "size", data->size.width, data->size.height, true)) {
      error = at + ": \"size\" must be [width, height], not negative";
      return std::nullopt;
    }
    if (!pair(a, "anchor", data->anchor.x, data->anchor.y, false)) {
      error = at + ": \"anchor\" must be [x, y]";
      return std::nullopt;
    }
    auto moves = a.find("movements");
    if (moves == a.end() || !moves->is_array() || moves->empty()) {
      error = at + ": \"movements\" must be a list of at least one movement";
      return std::nullopt;
    }
    for (std::size_t k = 0; k < moves->size(); ++k) {
      MovementData m;
      if (!movement((*moves)[k], at + ".movements[" + std::to_string(k) + "]", m, error))
        return std::nullopt;
      // Checked before m is added, or it would find itself. Lookup by name returns the first
      // match, so a second movement of the same name could never be reached.
      if (data->findMovement(m.name)) {
        error = at + ": the movement \"" + m.name + "\" is there twice";
        return std::nullopt;
      }
      data->movements.push_back(std::move(m));
    }
    // From here on the description is shared as const.
    file.armatures.push_back(std::move(data));
  }
  return file;
}

}  // namespace engine::armature
