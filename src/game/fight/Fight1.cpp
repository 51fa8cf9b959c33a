/*
 * Decodes a JSON text held in the program into a core::Value. The text names its pictures, sprites
 * and particles once under "symbol"; the "normal", "special" and "change" lists refer to them by
 * symbolName, so renaming a symbol means changing its uses in all three. The "change" list starts
 * from the entries of "normal", with timed actions added, and leads over to the layers of
 * "special". Each call decodes the text again and returns a value of its own.
 */
#include "game/fight/Fight1.h"

#include <string_view>

#include "core/LogMgr.h"
#include "utils/Json.h"

namespace game::fight {

namespace {

// Frames and places must agree between the lists. The light has 19 pictures at interval 2,
// together 38, and its shake runs from 280 to 318. From 304 to 334 bg1 fades out while bg2 fades
// in. The image fl2 enters at x -200, reaches -40 at frame 365 and 0 at 395, at y 420; that is
// where "special" shows it, since that entry gives no x and the symbol's is 0. fr2 likewise fades
// in at its "special" place, 836, 340. When one of these places moves, change both lists, or the
// image jumps at the switch.
constexpr std::string_view kDescription = R"json(
{"folder":"image/fight/scene/1/","size":{"width":1136,"height":640},
 "symbol":{
  "bg1":{"name":"bg1.png","x":0,"y":0,"scale":2},
  "bg2":{"name":"bg2.png","x":0,"y":0,"scale":2},
  "fl1":{"name":"fl1.png","x":0,"y":0},
  "fr2":{"name":"fr2.png","x":0,"y":0},
  "fl2":{"name":"fl2.png","x":0,"y":0},
  "light":{"type":"AnimateSprite","name":"light.plist","texture":"light.png","pattern":"light_%d.png","start":1,"frame":19,"interval":2,"x":568,"y":320},
  "fall":{"type":"AnimateSprite","name":"fall.plist","texture":"fall.png","pattern":"fall_%d.png","start":1,"frame":5,"interval":3,"loop":true,"x":568,"y":200},
  "snow":{"type":"Particle","name":"snow.plist","texture":"snow.png","emissionRate":400},
  "dust":{"type":"Particle","name":"dust.plist","texture":"dust.png"},
  "ember":{"type":"Particle","name":"ember.plist","texture":"ember.png"},
  "spark":{"type":"Particle","name":"spark.plist","texture":"spark.png"}
 },
 "normal":[
  {"layer":"BG1","symbolName":"bg1"},
  {"layer":"BG_E1","symbolName":"fall","x":568,"y":200,"action":[{"type":"play"}]},
  {"layer":"BG_E1","symbolName":"snow","x":568,"y":0},
  {"layer":"BG_E1","symbolName":"dust","x":568,"y":600},
  {"layer":"BG_E1","symbolName":"ember","x":300,"y":500},
  {"layer":"FL1","symbolName":"fl1","y":440}
 ],
 "special":[
  {"layer":"BG2","symbolName":"bg2"},
  {"layer":"BG_E2","symbolName":"spark","x":568,"y":300},
  {"layer":"FR2","symbolName":"fr2","x":836,"y":340},
  {"layer":"FL2","symbolName":"fl2","y":420},
  {"layer":"BG_E2","symbolName":"ember","x":800,"y":500}
 ],
 "change":{"start":210,"stop":430,"targetScene":"special","list":[
  {"layer":"BG_E1","symbolName":"fall","x":568,"y":200,"action":[{"type":"play"},{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"snow","x":568,"y":0,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"dust","x":568,"y":600,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"ember","x":300,"y":500,"action":[{"type":"remove","start":311}]},
  {"layer":"BG1","symbolName":"bg1","action":[{"type":"shake","start":240,"stop":300,"strength":6},{"type":"fadeout","start":304,"stop":334}]},
  {"layer":"FL1","symbolName":"fl1","y":440,"action":[{"type":"shake","start":240,"stop":300,"strength":8},{"type":"fadeout","start":304,"stop":334}]},
  {"layer":"BG2","symbolName":"bg2","start":304,"alpha":0,"action":[{"type":"fadein","start":304,"stop":334}]},
  {"layer":"FR2","symbolName":"fr2","start":311,"x":836,"y":340,"alpha":0,"action":[{"type":"fadein","start":311,"stop":335}]},
  {"layer":"FL2","symbolName":"fl2","start":311,"x":-200,"y":420,"alpha":0,"action":[{"type":"fadein","start":311,"stop":335},{"type":"move","start":335,"stop":365,"tox":-40,"toy":420},{"type":"move","start":365,"stop":395,"tox":0,"toy":420}]},
  {"layer":"FL1_E","symbolName":"light","start":280,"x":568,"y":320,"scale":4,"action":[{"type":"play","start":280},{"type":"shake","start":280,"stop":318,"strength":10}]},
  {"layer":"BG_E1","symbolName":"spark","start":220,"x":120,"y":560,"positionVarX":40,"positionVarY":50,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":228,"x":220,"y":560,"positionVarX":45,"positionVarY":55,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":236,"x":320,"y":560,"positionVarX":50,"positionVarY":60,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":244,"x":420,"y":560,"positionVarX":55,"positionVarY":40,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":252,"x":520,"y":560,"positionVarX":60,"positionVarY":45,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":260,"x":620,"y":560,"positionVarX":40,"positionVarY":50,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":268,"x":720,"y":560,"positionVarX":45,"positionVarY":55,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":276,"x":820,"y":560,"positionVarX":50,"positionVarY":60,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":284,"x":920,"y":560,"positionVarX":55,"positionVarY":40,"action":[{"type":"remove","start":311}]},
  {"layer":"BG_E1","symbolName":"spark","start":292,"x":1020,"y":560,"positionVarX":60,"positionVarY":45,"action":[{"type":"remove","start":311}]},
  {"layer":"FL2_E","symbolName":"ember","start":311,"x":80,"y":600,"positionVarX":45,"positionVarY":55},
  {"layer":"FL2_E","symbolName":"ember","start":321,"x":190,"y":600,"positionVarX":50,"positionVarY":60},
  {"layer":"FL2_E","symbolName":"ember","start":331,"x":300,"y":600,"positionVarX":55,"positionVarY":40},
  {"layer":"FL2_E","symbolName":"ember","start":341,"x":410,"y":600,"positionVarX":60,"positionVarY":45},
  {"layer":"FL2_E","symbolName":"ember","start":351,"x":520,"y":600,"positionVarX":40,"positionVarY":50},
  {"layer":"FL2_E","symbolName":"ember","start":361,"x":630,"y":600,"positionVarX":45,"positionVarY":55},
  {"layer":"FL2_E","symbolName":"ember","start":371,"x":740,"y":600,"positionVarX":50,"positionVarY":60},
  {"layer":"FL2_E","symbolName":"ember","start":381,"x":850,"y":600,"positionVarX":55,"positionVarY":40},
  {"layer":"FL2_E","symbolName":"ember","start":391,"x":960,"y":600,"positionVarX":60,"positionVarY":45},
  {"layer":"FL2_E","symbolName":"ember","start":401,"x":1070,"y":600,"positionVarX":40,"positionVarY":50},
  {"layer":"BG_E2","symbolName":"spark","start":334,"x":568,"y":300,"action":[{"type":"add","start":334}]}
 ]}}
)json";

}  // namespace

// Gives the caller the decoded description by value, so changing it does not affect a later call.
// Keep the text strict JSON: it has no room for comments, and a trailing comma can make the whole
// description fail, not just one entry. The quotes need no escapes, because the raw string ends
// only at its own closing delimiter.
core::Value fight1() {
  // safeDecodeJson reports a failure through an empty result, so the value is read only when there
  // is one.
  if (auto v = core::safeDecodeJson(kDescription)) return *v;
  core::logMgr().error("fight1: the description does not decode");
  // After a failure the caller still gets an object, but one without "symbol", "normal", "special"
  // or "change"; the log entry above tells this apart from a real description.
  return core::Value::object({});
}

}  // namespace game::fight
