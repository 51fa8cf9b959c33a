/*
 * Loads resources through the engine's caches and frees them by owner, using two mirrored indexes:
 * holders_ tells who still uses a path, owners_ tells what an owner has recorded. A load that
 * names an owner passes through the recording step before it calls the cache, and release walks
 * the owner's record and drops a sheet or texture only when no holder of any kind is left. refMap_
 * also keeps a pointer to directly loaded textures, so they live until removeImage lets go of
 * them. Fight preloads stand apart from this: they record no owner and only count units down to a
 * delayed callback.
 */
#include "manager/LoadMgr.h"

#include <sstream>

#include "core/Assert.h"
#include "core/Command.h"
#include "core/Debug.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "manager/ports/NetInfo.h"
#include "manager/ports/UnitModels.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "trans/gen/Constants.h"

namespace manager {

namespace {

constexpr std::string_view kReachability = "reachabilityChanged";

// The size test has to come first: the subtraction is unsigned, and for a tail longer than the
// text it would wrap to a huge position and make substr throw.
bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A command sent without arguments acts on the empty owner name instead of reading an argument
// that is not there.
std::string ownerArg(const core::Command::Args& args) {
  return args.empty() ? std::string() : args[0].toText();
}

// A final newline adds no empty line: "a\nb\n" gives "a" and "b", and an empty text gives no
// lines.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

engine::armature::ArmatureDataManager& armatrueMgr() {
  return engine::armature::armatureDataManager();
}

}  // namespace

// One fight preload: what is left of it and whom to tell.
struct FightPreload {
  // Stays fixed as the divisor of the percentage, while count falls by one for each unit prepared
  // or skipped. The callbacks of one preload share this record, so it lives until the last of them
  // is gone.
  int total = 0;
  int count = 0;
  LoadMgr::Done done;
  LoadMgr::Progress progress;
};

LoadMgr& loadMgr() {
  return core::use<LoadMgr>();
}

LoadMgr::LoadMgr() {
  auto& cmd = core::command();
  // The three commands capture this, so the destructor has to unbind them.
  cmd.bind("LoadMgr releaseScene", [this](const core::Command::Args& a) {
    releaseScene(ownerArg(a));
    return core::Value();
  });
  cmd.bind("LoadMgr releaseWindow", [this](const core::Command::Args& a) {
    releaseWindow(ownerArg(a));
    return core::Value();
  });
  cmd.bind("LoadMgr releaseManual", [this](const core::Command::Args& a) {
    releaseManual(ownerArg(a));
    return core::Value();
  });
  // The handler is kept in a member because removeListener needs the same one again in the
  // destructor.
  onReachability_ = core::EventMgr::handler([](const core::Value&, const core::EventName&) {
    core::logMgr().log("net", "net_info: " + ports::netInfo().net_info());
  });
  core::eventMgr().addListener(kReachability, onReachability_);
  // The display kit reaches the pools only through its ports.
  auto& root = core::Services::current();
  root.installIfMissing<display::ports::ScenePool, LoadMgrScenePool>();
  root.installIfMissing<display::ports::EffectPool, LoadMgrEffectPool>();
}

// Each service is looked up with find and skipped when it is absent, so teardown does not depend
// on the order in which the services go. The sweep timer captures this and has to be stopped here.
LoadMgr::~LoadMgr() {
  auto& root = core::Services::current();
  if (auto* cmd = root.find<core::Command>()) {
    cmd->unbind("LoadMgr releaseScene");
    cmd->unbind("LoadMgr releaseWindow");
    cmd->unbind("LoadMgr releaseManual");
  }
  if (auto* events = root.find<core::EventMgr>())
    events->removeListener(kReachability, onReachability_);
  if (sweepTimer_ != 0) {
    if (auto* timers = root.find<core::TimerMgr>()) timers->killTimer(sweepTimer_);
  }
}

const char* LoadMgr::ownerKindName(int kind) {
  switch (kind) {
    case SCENE:
      return "SCENE";
    case WINDOW:
      return "WINDOW";
    case MODEL:
      return "MODEL";
    case MANUAL:
      return "MANUAL";
    default:
      return "";
  }
}

// The slash is part of the match: "image/share/SharedSource.plist" is shared, while
// "ui/MySharedSource.plist" is not.
bool LoadMgr::isSharedSheet(std::string_view sheet) {
  return endsWith(sheet, "/SharedSource.plist") || endsWith(sheet, "/MainUI0.plist");
}

// ---- recording -------------------------------------------------------------------------

void LoadMgr::checkRecord(const std::string& path, int ownerKind) {
  core::gcAssert(!path.empty() && ownerKind >= SCENE && ownerKind <= MANUAL, "空对象！！！");
}

// Writes both indexes, which must agree for release to work. They are sets, not counters: an owner
// that loads the same path five times holds it once, and one release lets go of it. A MODEL owner
// goes into holders_ only, so it keeps the path from being freed, but release finds no record for
// it and only removePool takes it out.
void LoadMgr::addPool(std::string_view kind, const std::string& path, int ownerKind,
                      const std::string& owner) {
  checkRecord(path, ownerKind);
  holders_[std::string(kind)][path][ownerKind].insert(owner);
  if (ownerKind != MODEL) owners_[ownerKind][owner][std::string(kind)].insert(path);
}

// Changes holders_ only; the matching entry in owners_ is dropped later by forgetOwner. The path's
// own entry stays, possibly empty, until forget erases it. An unknown kind, path or owner is no
// error.
void LoadMgr::removePool(std::string_view kind, const std::string& path, int ownerKind,
                         const std::string& owner) {
  auto k = holders_.find(kind);
  if (k == holders_.end()) return;
  auto p = k->second.find(path);
  if (p == k->second.end()) return;
  auto o = p->second.find(ownerKind);
  if (o == p->second.end()) return;
  o->second.erase(owner);
  if (o->second.empty()) p->second.erase(o);
}

// A path can still have an entry after its last owner has gone, so finding the path is not enough:
// some owner kind must have a name under it.
bool LoadMgr::hasPool(std::string_view kind, std::string_view path) const {
  auto k = holders_.find(kind);
  if (k == holders_.end()) return false;
  auto p = k->second.find(path);
  if (p == k->second.end()) return false;
  for (const auto& [ownerKind, names] : p->second) {
    if (!names.empty()) return true;
  }
  return false;
}

void LoadMgr::addImagePool(const std::string& path, int ownerKind, const std::string& owner) {
  addPool(IMAGE, path, ownerKind, owner);
}

void LoadMgr::addPlistPool(const std::string& sheet, const std::string& image, int ownerKind,
                           const std::string& owner) {
  // Returning before anything is recorded keeps shared sheets out of every owner's record, so
  // release never passes one to removePlist, which asserts against them.
  if (isSharedSheet(sheet)) return;
  std::string texture = image;
  if (texture.empty() && !sheet.empty()) {
    // Derives the texture's name from the sheet's: "ui/bag.plist" loses its 6-character ending and
    // becomes "ui/bag.png", and "ui/bag" also becomes "ui/bag.png". The sheet and its texture are
    // then recorded separately, so another owner can hold the texture alone.
    texture =
        endsWith(sheet, ".plist") ? sheet.substr(0, sheet.size() - 6) + ".png" : sheet + ".png";
  }
  addPool(PLIST, sheet, ownerKind, owner);
  addPool(IMAGE, texture, ownerKind, owner);
}

void LoadMgr::addArmaturePool(const std::string& file, int ownerKind, const std::string& owner) {
  // Files loaded for a MODEL owner are left out of both indexes.
  if (ownerKind == MODEL) return;
  addPool(JSON, file, ownerKind, owner);
}

// Returns a copy, so the caller may release owners while going through it. Anything unknown on the
// way gives an empty set.
std::set<std::string> LoadMgr::holdersOf(std::string_view kind, std::string_view path,
                                         int ownerKind) const {
  std::set<std::string> out;
  auto k = holders_.find(kind);
  if (k == holders_.end()) return out;
  auto p = k->second.find(path);
  if (p == k->second.end()) return out;
  auto o = p->second.find(ownerKind);
  if (o != p->second.end()) out.insert(o->second.begin(), o->second.end());
  return out;
}

std::set<std::string> LoadMgr::recordedBy(int ownerKind, std::string_view owner,
                                          std::string_view kind) const {
  std::set<std::string> out;
  auto k = owners_.find(ownerKind);
  if (k == owners_.end()) return out;
  auto o = k->second.find(owner);
  if (o == k->second.end()) return out;
  auto r = o->second.find(kind);
  if (r != o->second.end()) out.insert(r->second.begin(), r->second.end());
  return out;
}

// ---- loading ---------------------------------------------------------------------------

engine::TexturePtr LoadMgr::loadImage(const std::string& path, int ownerKind,
                                      const std::string& owner) {
  addImagePool(path, ownerKind, owner);
  auto texture = engine::textureCache().addImage(path);
  // Only the first texture loaded for a path is kept, and a failed load keeps none. The ownership
  // record written above stays in either case until the owner is released.
  if (texture && !refMap_.count(path)) refMap_[path] = texture;
  return texture;
}

engine::TexturePtr LoadMgr::getRefMapTexture(std::string_view path) const {
  auto it = refMap_.find(path);
  return it == refMap_.end() ? nullptr : it->second;
}

void LoadMgr::loadImageAsync(const std::string& path, int ownerKind, const std::string& owner) {
  // The record must exist before the load starts, because the callback asks hasPool whether anyone
  // still wants the texture.
  addImagePool(path, ownerKind, owner);
  engine::textureCache().addImageAsync(path, [this, path](const engine::TexturePtr& texture) {
    // Held like a direct load, unless its owners let go of it while it loaded.
    if (texture && hasPool(IMAGE, path) && !refMap_.count(path)) refMap_[path] = texture;
  });
}

bool LoadMgr::loadPlist(const std::string& sheet, const std::string& image, int ownerKind,
                        const std::string& owner) {
  // A shared sheet is still loaded below; only its recording is skipped. With no image given, the
  // cache is left to find the texture itself, while the pool records the derived ".png" name.
  addPlistPool(sheet, image, ownerKind, owner);
  auto& frames = engine::spriteFrameCache();
  return image.empty() ? frames.addSpriteFrames(sheet) : frames.addSpriteFrames(sheet, image);
}

void LoadMgr::loadArmatureFileInfo(const std::string& file, int ownerKind,
                                   const std::string& owner) {
  addArmaturePool(file, ownerKind, owner);
  armatrueMgr().addArmatureFileInfo(file);
}

void LoadMgr::loadArmatureFileInfoAsync(const std::string& file, int ownerKind,
                                        const std::string& owner, Done done) {
  addArmaturePool(file, ownerKind, owner);
  // The callback's flag is not looked at, so done runs whatever the outcome was.
  armatrueMgr().addArmatureFileInfoAsync(file, [file, done = std::move(done)](bool) {
    if (done) core::protectedCall("LoadMgr armature loaded " + file, done);
  });
}

// The level is part of both folder and file name: "fire" at level 3 loads
// "image/armature/fight/totem/fire3/fire3.ExportJson".
void LoadMgr::loadArmatureFileInfoTotem(const std::string& name, std::uint32_t level, int ownerKind,
                                        const std::string& owner) {
  loadArmatureFileInfo(fightTotemFile(name + std::to_string(level)), ownerKind, owner);
}

namespace {

// The animation name and file of a fight unit, or nothing without a design row or with a
// row that names no animation (there is no file to read).
std::optional<std::pair<std::string, std::string>> fightModel(std::uint32_t attr, std::uint32_t id,
                                                              std::uint32_t level) {
  auto animation = ports::unitModels().animationName(attr, id);
  if (!animation || animation->empty()) return std::nullopt;
  // Totems have an animation for each level, so the level is appended to the name; for the other
  // kinds it is ignored.
  if (attr == trans::consts::kAttrTotem) {
    std::string name = *animation + std::to_string(level);
    return std::make_pair(name, LoadMgr::fightTotemFile(name));
  }
  return std::make_pair(*animation, LoadMgr::fightModelFile(*animation));
}

}  // namespace

// Each unit takes two asynchronous steps, reading its file and then preparing its animation, and
// counts as done after the second. Units without a model are taken off the count at once and send
// no progress report.
void LoadMgr::loadFightModelListAsyncForWait(const std::vector<FightUnit>& units, Done done,
                                             Progress progress) {
  auto run = std::make_shared<FightPreload>();
  // The count starts at the full list size, so a callback that runs while the loop is still going
  // cannot bring it to zero before every unit is accounted for.
  run->total = run->count = static_cast<int>(units.size());
  run->done = std::move(done);
  run->progress = std::move(progress);
  // This public number only mirrors the count of the run that wrote it last. Completion is decided
  // by run->count, which each preload has to itself.
  fightModelCount = run->count;
  // No callback will ever come for an empty list, so it has to finish here.
  if (run->count == 0) {
    finishFightPreload(run);
    return;
  }
  for (const FightUnit& unit : units) {
    auto model = fightModel(unit.attr, unit.id, unit.level);
    if (!model) {  // no design row: counts as done
      --run->count;
      fightModelCount = run->count;
      // When the last outstanding unit is a skipped one, no later callback would end the run.
      if (run->count == 0) finishFightPreload(run);
      continue;
    }
    // Named copies, not a structured binding: lambdas capture them on every compiler.
    const std::string name = model->first;
    const std::string file = model->second;
    armatrueMgr().addArmatureFileInfoAsync(file, [this, run, name, file](bool) {
      armatrueMgr().addArmatureFileInfo(file);
      armatrueMgr().prepareArmatureAsync(name, [this, run, file](bool) {
        --run->count;
        fightModelCount = run->count;
        if (run->progress) {
          // The total cannot be zero here, since an empty list returned early. With 4 units of
          // which one was skipped beforehand, the reports are 50, 75 and 100.
          double percent = (run->total - run->count) * 100.0 / run->total;
          core::protectedCall("LoadMgr fight model progress",
                              [&] { run->progress(percent, file); });
        }
        // Tested after the progress call, so the report of 100 percent comes before done.
        if (run->count == 0) finishFightPreload(run);
      });
    });
  }
}

// The last unit is in: done follows 0.1 s later, always through the timer.
void LoadMgr::finishFightPreload(const std::shared_ptr<FightPreload>& run) {
  if (!run->done) return;
  // The timer gets its own copy of done and needs neither the run nor this object by the time it
  // fires.
  core::timerMgr().callLater(
      [done = run->done] { core::protectedCall("LoadMgr fight models done", done); },
      kFightDoneDelay);
}

// Preloads a single unit without an owner record, count or callback. Level 0 is taken as 1, so a
// totem "fire" asked for at level 0 loads "fire1".
void LoadMgr::loadFightModelAsync(std::uint32_t id, std::uint32_t attr, std::uint32_t level) {
  auto model = fightModel(attr, id, level == 0 ? 1 : level);
  if (!model) return;
  auto [name, file] = *model;
  armatrueMgr().addArmatureFileInfoAsync(
      file, [name = name](bool) { armatrueMgr().prepareArmatureAsync(name, [](bool) {}); });
}

// Acts on the two engine caches only; ownership records and fightModelCount stay as they are.
void LoadMgr::clearAsyncCache() {
  armatrueMgr().cancelAsyncLoads();
  engine::textureCache().unbindAllImageAsync();
}

std::string LoadMgr::fightModelFile(const std::string& name) {
  return "image/armature/fight/model/" + name + "/" + name + ".ExportJson";
}

std::string LoadMgr::fightTotemFile(const std::string& name) {
  return "image/armature/fight/totem/" + name + "/" + name + ".ExportJson";
}

// ---- freeing ---------------------------------------------------------------------------

void LoadMgr::release(int ownerKind, const std::string& owner) {
  // An owner with nothing recorded skips the freeing but still asks for a sweep at the end.
  auto k = owners_.find(ownerKind);
  if (k != owners_.end()) {
    auto o = k->second.find(owner);
    if (o != k->second.end()) {
      // A copy: the owner's record is pruned after the freeing.
      auto recorded = o->second;
      if (auto json = recorded.find(JSON); json != recorded.end()) {
        for (const auto& file : json->second) removePool(JSON, file, ownerKind, owner);
      }
      if (auto plist = recorded.find(PLIST); plist != recorded.end()) {
        for (const auto& sheet : plist->second) {
          // The owner's own hold must go first: removePlist asks hasPool, and this entry would
          // keep the sheet loaded. If windows A and B both hold it, releasing A leaves it in place
          // and releasing B frees it.
          removePool(PLIST, sheet, ownerKind, owner);
          removePlist(sheet);
        }
      }
      // Textures of sheets are freed here too, since addPlistPool recorded them as images; that is
      // why removePlist gets no image above.
      if (auto image = recorded.find(IMAGE); image != recorded.end()) {
        for (const auto& path : image->second) {
          removePool(IMAGE, path, ownerKind, owner);
          removeImage(path);
        }
      }
      forgetOwner(ownerKind, owner, recorded);
    }
  }
  removeUnused();
}

void LoadMgr::forgetOwner(int ownerKind, const std::string& owner,
                          const std::map<std::string, OwnerSet, std::less<>>& freed) {
  // Forgets every path the release freed. Freeing records nothing (the caches call no one
  // back), so this empties the owner's record; a path new to it since the copy would stay.
  auto k = owners_.find(ownerKind);
  if (k == owners_.end()) return;
  auto o = k->second.find(owner);
  if (o == k->second.end()) return;
  for (const auto& [kind, paths] : freed) {
    auto r = o->second.find(kind);
    if (r == o->second.end()) continue;
    for (const auto& path : paths) r->second.erase(path);
    // Emptied branches are erased level by level, so ownersOf lists no owner that has nothing
    // left.
    if (r->second.empty()) o->second.erase(r);
  }
  if (o->second.empty()) k->second.erase(o);
}

// The names are copied out, so a caller can release each owner while looping over the result.
std::vector<std::string> LoadMgr::ownersOf(int ownerKind) const {
  std::vector<std::string> out;
  if (auto k = owners_.find(ownerKind); k != owners_.end())
    for (const auto& [name, recorded] : k->second) out.push_back(name);
  return out;
}

void LoadMgr::releaseWindow(const std::string& owner) {
  release(WINDOW, owner);
  release(MANUAL, owner);
}

// Erases the path with every owner kind under it, so it may be called only once hasPool has said
// that nobody holds it.
void LoadMgr::forget(std::string_view kind, std::string_view path) {
  auto k = holders_.find(kind);
  if (k == holders_.end()) return;
  auto p = k->second.find(path);
  if (p != k->second.end()) k->second.erase(p);
}

void LoadMgr::removePlist(const std::string& sheet, const std::string& image) {
  core::gcAssert(!isSharedSheet(sheet), "共享资源被释放！！！");
  if (!hasPool(PLIST, sheet)) {
    engine::spriteFrameCache().removeSpriteFramesFromFile(sheet);
    forget(PLIST, sheet);
  }
  // The image is checked on its own holders: it may go while the sheet stays, or stay while the
  // sheet goes.
  if (!image.empty()) removeImage(image);
}

void LoadMgr::removeImage(const std::string& path) {
  if (hasPool(IMAGE, path)) return;
  // Our own pointer has to go along with the cache's entry, or it would keep the texture alive.
  refMap_.erase(path);
  engine::textureCache().removeTextureForKey(path);
  forget(IMAGE, path);
}

// Only raises a flag; the work waits for the next timer tick, so ten releases within one interval
// cost one sweep. The timer starts with the first request and then runs until the destructor stops
// it.
void LoadMgr::removeUnused() {
  if (sweepTimer_ == 0) {
    sweepTimer_ = core::timerMgr().startTimer([this](double) { sweep(); }, kSweepInterval);
  }
  sweepAsked_ = true;
}

void LoadMgr::sweep() {
  // The timer keeps ticking when nothing was released, and such ticks end here.
  if (!sweepAsked_) return;
  sweepAsked_ = false;
  engine::textureCache().removeUnusedTextures();
}

// ---- developer aids --------------------------------------------------------------------

void LoadMgr::showCacheInfo() const {
  core::logMgr().log("resource", "---------------- TextureInfo -------------");
  core::logMgr().log("resource", engine::textureCache().getCachedTextureInfo());
}

void LoadMgr::recordOpenCached() {
  openCached_ = splitLines(engine::textureCache().getCachedTextureInfo());
}

void LoadMgr::compareOpenCached(const std::string& label) {
  // The snapshot is copied for the callback, so a later recordOpenCached does not change this
  // comparison. The delay of 1 s is longer than the sweep interval of 0.5 s, which leaves time for
  // a sweep already asked for.
  auto snapshot = std::make_shared<std::set<std::string>>(openCached_.begin(), openCached_.end());
  core::timerMgr().callLater(
      [label, snapshot] {
        core::Value left = core::Value::array();
        for (const auto& line : splitLines(engine::textureCache().getCachedTextureInfo())) {
          // Whole lines are compared, so a texture known before counts as left over if anything in
          // its line has changed.
          if (snapshot->count(line)) continue;
          // The shared sheet's texture belongs to no owner and is expected to remain.
          if (line.find("image/share/SharedSource.png") != std::string::npos) continue;
          if (line.find("TextureCache dumploadInfo: ") != std::string::npos) continue;
          left.push(line);
        }
        if (left.size() == 0) return;
        core::logMgr().log("resource", label, "窗口没有释放的资源：\n", core::Debug::dump(left));
      },
      kCompareDelay);
}

// ---- the display kit's pools -----------------------------------------------------------

void LoadMgrScenePool::loadImage(const std::string& path, const std::string& owner) {
  loadMgr().loadImage(path, LoadMgr::SCENE, owner);
}

void LoadMgrScenePool::releaseScene(const std::string& owner) {
  loadMgr().releaseScene(owner);
}

void LoadMgrEffectPool::loadArmatureFileInfo(const std::string& file, int ownerKind,
                                             const std::string& owner) {
  loadMgr().loadArmatureFileInfo(file, ownerKind, owner);
}

// Uses find where the other methods call loadMgr(), so without a LoadMgr in the root this does
// nothing.
void LoadMgrEffectPool::removeArmature(const std::string& file) {
  if (auto* pools = core::Services::current().find<LoadMgr>()) pools->removeArmature(file);
}

void LoadMgrEffectPool::releaseWindow(const std::string& owner) {
  loadMgr().releaseWindow(owner);
}

}  // namespace manager
