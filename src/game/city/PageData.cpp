/*
 * Answers which ground pieces, click entries and particles a city page has, and holds the current
 * page and the two mark registries. loadConfig copies the fixed tables in and has to run first:
 * until then the piece and click lookups come back empty. On a page change getAddRemovePage picks
 * the page to load and the page to drop, and getAddRemoveList turns the pair into piece lists.
 */
#include "game/city/PageData.h"

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/city/CityRules.h"

namespace game::city {

PageData::PageData() {
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
  clear();
}

PageData::~PageData() {
  // At shutdown the services may already be gone, hence a lookup that can give null. The handler
  // captures this, so it must not stay registered.
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
  }
}

void PageData::clear() { currPage_ = 1; }

void PageData::loadConfig() {
  for (const auto& [page, entry] : PageInfo::pages()) {
    pieces_[page] = entry.need;
    click_[page] = entry.click;
    decoratives_[page] = {};
  }
  loaded_ = true;
}

std::optional<PageOpenRow> PageData::getPageOpen(int page) {
  const auto& table = PageOpenTable();
  auto it = table.find(page);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

int PageData::getPrevPage(int page) { return prevPage(page); }
int PageData::getNextPage(int page) { return nextPage(page); }

ImageList PageData::getPageImgList(int page) const {
  ImageList out;
  if (page < 1 || page > 8) {
    core::logMgr().debug("Error : You show a incorrect page, value = " + std::to_string(page) + "!");
    return out;
  }
  auto it = pieces_.find(page);
  if (it == pieces_.end()) return out;
  for (const std::string& key : it->second) out.emplace(key, pieceImage(key));
  return out;
}

ImageList PageData::getPageAllImgList(int page) const {
  ImageList out = getPrevPageImageList(page);
  // merge keeps the entry already there, so a piece shared by neighbouring pages is listed once.
  out.merge(getPageImgList(page));
  out.merge(getNextPageImageList(page));
  return out;
}

ImageList PageData::getPrevNextImageList(int page) const {
  ImageList out = getPrevPageImageList(page);
  out.merge(getNextPageImageList(page));
  return out;
}

ImageList PageData::getNotImageList(int first, int second) const {
  core::logMgr().debug("first = " + std::to_string(first) + " and second = " + std::to_string(second));
  ImageList out = getPageImgList(first);
  ImageList other = getPageImgList(second);
  for (const auto& [key, path] : other) out.erase(key);
  return out;
}

std::pair<int, int> PageData::getAddRemovePage(int last, int curr) {
  if (last == curr) return {0, 0};
  // The wrap pairs come first because 1 to 8 would otherwise count as a step forward. An ordinary
  // turn from 2 to 3 loads 4 and drops 1.
  if (last == 1 && curr == 8) return {7, 2};
  if (last == 8 && curr == 1) return {2, 7};
  if (last < curr) return {nextPage(curr), prevPage(last)};
  return {prevPage(curr), nextPage(last)};
}

std::pair<ImageList, ImageList> PageData::getAddRemoveList(int last, int curr) const {
  core::logMgr().debug("last = " + std::to_string(last) + " , curr = " + std::to_string(curr));
  auto [load, drop] = getAddRemovePage(last, curr);
  // Subtracting the page that stays on as a neighbour keeps shared pieces loaded. From 1 to 8,
  // page 2's 42 pieces less the 9 shared with page 1 leave 33 to drop. For an unchanged page both
  // numbers are 0, which yields empty lists.
  return {getNotImageList(drop, last), getNotImageList(load, curr)};
}

// operator[] adds an empty map for a page without entries, so this lookup cannot be const.
const std::map<int, ClickEntry>& PageData::getPageBuilding(int page) { return click_[page]; }

const std::vector<std::string>& PageData::getPageDecorative(int page) const {
  static const std::vector<std::string> kNone;
  auto it = decoratives_.find(page);
  return it == decoratives_.end() ? kNone : it->second;
}

const std::map<int, PageParticleRecord>* PageData::getPageParticle(int page) {
  const auto& all = PageParticle();
  auto it = all.find(page);
  return it == all.end() ? nullptr : &it->second;
}

void PageData::addRedPointData(RedPointRecord record) {
  // std::move is only a cast, so the key is read from an intact record; try_emplace moves the
  // record only when it inserts.
  redPoints_.try_emplace(key(record.page, record.id), std::move(record));
}

void PageData::addBubbleIcon(BubbleIconRecord record) {
  bubbles_.try_emplace(key(record.page, record.id), std::move(record));
}

PageData& pageData() { return core::use<PageData>(); }

}  // namespace game::city
