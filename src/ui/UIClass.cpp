/*
 * Reads a layout into a widget tree, indexes its named nodes, hangs the tree in a window and
 * passes show and close on to the window host. initLayout writes the index as weak references in
 * each parent's extras, and fieldOf, fieldPath and UIWindow::field read it back, so a tree has to
 * be indexed before names are looked up in it. The registry keeps created window names and parsed
 * texture lists, and takes its table, layout reader and frame from the current root or from its
 * own defaults. The remaining helpers grey widgets, switch between nodes and draw triangle edges.
 */
#include "ui/UIClass.h"
#include "ui/FieldOf.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/LayoutReader.h"
#include "platform/engine/ui/Widget.h"
#include "ui/ports/WindowHost.h"

namespace ui {

namespace {
// Keeps field entries apart from other extras on the same node, such as the "index" that OneShow
// stores.
constexpr std::string_view kFieldPrefix = "field:";

// The port is looked up on every call, so one installed in the root later takes over from the
// fallback.
template <class P>
P& portOr(P& fallback) {
  core::Services* root = core::Services::currentOrNull();
  P* found = root ? root->find<P>() : nullptr;
  return found ? *found : fallback;
}

// Keeps the trailing slash so that a file name can be appended directly: "image/ui/bag.json" gives
// "image/ui/", and a bare "bag.json" gives an empty string.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

// --- window contract ------------------------------------------------------------------

bool UIWindow::guarded(std::string_view hook, const std::function<void()>& fn) {
  // makeWindow sets winName before it runs ctor, so a failure there already carries the name, as
  // in "window Bag ctor".
  std::string context = "window " + winName + " " + std::string(hook);
  return core::protectedCall(context, fn);
}

bool UIWindow::show() {
  _isShow = true;
  if (delayInitPending_) {
    // Cleared before scheduling, so a second show of the same instance does not queue delayInit
    // again.
    delayInitPending_ = false;
    // The delayed call holds a weak reference, so it does not keep a released window alive and
    // does nothing if the window is gone by then.
    std::weak_ptr<engine::Node> weak = shared_from_this();
    performWithDelay(
        [weak] {
          if (auto n = weak.lock()) {
            auto& w = static_cast<UIWindow&>(*n);
            w.guarded("delayInit", [&] { w.delayInit(); });
          }
        },
        0);
  }
  windowHost().showUiPanel(*this, std::string(core::EventType::WindowDownShow));
  return true;
}

bool UIWindow::close(bool noAnimation) {
  // Set before the host is called, so the base isShow() already answers false while hideUiPanel
  // runs.
  _isShow = false;
  windowHost().hideUiPanel(*this, noAnimation);
  return true;
}

engine::NodePtr UIWindow::field(std::string_view path) const {
  // With a layout the path starts inside it, so the root's own name is not part of the path. A
  // window without one is searched from itself, which finds only names stored by initLayout or
  // setFieldOf.
  engine::NodePtr found = layout ? fieldPath(*layout, path) : fieldPath(*this, path);
  if (!found) missedFields_.emplace_back(path);
  return found;
}

UIWindowPtr WindowClass::newInstance() const {
  return create ? create() : nullptr;
}

// --- layout functions -----------------------------------------------------------------

void initLayout(const engine::NodePtr& node) {
  if (!node) return;
  // Widgets list their children through getLayoutChildren, other nodes through getChildren. The
  // spelled-out reference return type keeps the lambda from copying the vector.
  const auto& kids = [&]() -> const std::vector<engine::NodePtr>& {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(node.get())) return w->getLayoutChildren();
    return node->getChildren();
  }();
  // The layout field rule (engine::ui::namedFields): a later sibling of the same name
  // replaces an earlier one, and a name with a "." is no field, as no path reaches it.
  for (const auto& c : kids) {
    const std::string& name = c->getName();
    // Skipping a child also skips its subtree, so a named control below an unnamed node cannot be
    // reached by a path.
    if (name.empty() || name.find('.') != std::string::npos) continue;
    // Weak, so the index does not own the child, and a child that has been destroyed reads as no
    // field.
    node->setExtra(std::string(kFieldPrefix) + name, std::weak_ptr<engine::Node>(c));
    initLayout(c);
  }
}

engine::NodePtr fieldOf(const engine::Node& node, std::string_view name) {
  auto* self = const_cast<engine::Node*>(&node);
  auto* w =
      self->getExtra<std::weak_ptr<engine::Node>>(std::string(kFieldPrefix) + std::string(name));
  return w ? w->lock() : nullptr;
}

// Uses the same key as initLayout, so a control made in code is found by fieldPath too. The entry
// neither keeps the field alive nor indexes what lies below it.
void setFieldOf(engine::Node& node, std::string_view name, const engine::NodePtr& field) {
  node.setExtra(std::string(kFieldPrefix) + std::string(name), std::weak_ptr<engine::Node>(field));
}

// "bg.orange.confirm" looks up "bg" in the node, "orange" in that and "confirm" in that. An empty
// path or a name not found gives null; a single trailing dot is ignored, so "bg." gives the same
// as "bg".
engine::NodePtr fieldPath(const engine::Node& node, std::string_view path) {
  const engine::Node* at = &node;
  engine::NodePtr hold;
  while (!path.empty()) {
    auto dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    hold = fieldOf(*at, part);
    if (!hold) return nullptr;
    // The raw pointer stays valid because hold owns the node until the next lookup is done.
    at = hold.get();
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return hold;
}

// A null tree from the reader passes straight through, so callers have to check the result.
engine::NodePtr getLayout(const std::string& path) {
  engine::NodePtr tree = uiClassRegistry().layouts().readTree(path);
  initLayout(tree);
  return tree;
}

// The copy gets an index of its own, since field entries refer to particular child nodes and must
// lead to the copy's children. Null or a node that is not a widget gives null.
engine::NodePtr cloneLayout(const engine::NodePtr& tree) {
  auto* w = dynamic_cast<engine::ui::Widget*>(tree.get());
  if (!w) return nullptr;
  engine::NodePtr copy = w->clone();
  initLayout(copy);
  return copy;
}

void analyseExportJson(const std::string& owner, const std::string& path, bool scene) {
  const auto& list = uiClassRegistry().textureList(path);
  const std::string folder = folderOf(path);
  WindowHost& host = windowHost();
  // Sheets and images pair up by position. A sheet with no image at its index is still recorded,
  // with an empty image name.
  for (std::size_t i = 0; i < list.textures.size(); ++i) {
    std::string sheet = folder + list.textures[i];
    std::string image = i < list.texturesPng.size() ? folder + list.texturesPng[i] : std::string();
    host.addPlistPool(owner, sheet, image, scene);
  }
}

namespace detail {
void attachLayout(UIWindow& w, const std::string& path, bool frame) {
  engine::NodePtr tree = getLayout(path);
  if (!tree) return;  // a missing layout leaves an empty window; the reader logged it
  w.layout = tree;
  const engine::Size size = tree->getContentSize();
  w.setContentSize(size);
  // The window's box is its layout's box: a root anchored off its corner is moved by the
  // anchor's share of its size, so centring the window centres the panel.
  const engine::Vec2 anchor = tree->getAnchorPoint();
  // A 960 by 640 root at (0, 0) with anchor (0.5, 0.5) and scale 1 moves to (480, 320), which puts
  // its lower left corner on the window's.
  tree->setPosition(tree->getPositionX() + anchor.x * size.width * tree->getScaleX(),
                    tree->getPositionY() + anchor.y * size.height * tree->getScaleY());
  // The panel takes the taps its controls leave, as an editor-made root does: a tap on
  // its background must not fall through to a mask that closes the window.
  if (auto* root = dynamic_cast<engine::ui::Widget*>(tree.get())) root->setTouchEnabled(true);
  w.addChild(tree);
  // The window stands for its layout: the frame goes under it and the window grows.
  if (frame) uiClassRegistry().frames().getWindowBg(w.shared_from_this());
}

void recordLayoutSheets(const std::string& owner, const std::string& path) {
  analyseExportJson(owner, path, false);
}
}  // namespace detail

LayoutClassPtr createUILayout(const std::string& name, const std::string& layoutPath,
                              std::optional<std::string> owner, bool scene) {
  auto cls = std::make_shared<LayoutClass>();
  cls->name = name;
  // Captures copies, because the class is used after this call has returned. The sheets are
  // recorded on each creation, while textureList parses the file once.
  cls->create = [layoutPath, owner, scene] {
    engine::NodePtr tree = getLayout(layoutPath);
    if (owner) analyseExportJson(*owner, layoutPath, scene);
    return tree;
  };
  return cls;
}

// --- registry -------------------------------------------------------------------------

UIClassRegistry& uiClassRegistry() {
  return core::use<UIClassRegistry>();
}

UIClassRegistry::UIClassRegistry() {
  // The handler captures this, so the destructor has to unbind it. Any argument at all asks for
  // the full list.
  core::command().bind("outputuinames", [this](const core::Command::Args& a) {
    return core::Value(outputUINames(!a.empty()));
  });
}

UIClassRegistry::~UIClassRegistry() {
  // The root or its command bus may already be gone at teardown, so neither is required here.
  core::Services* root = core::Services::currentOrNull();
  if (auto* cmd = root ? root->find<core::Command>() : nullptr) cmd->unbind("outputuinames");
}

UITablePort& UIClassRegistry::table() {
  return portOr<UITablePort>(defaultTable_);
}
LayoutTreePort& UIClassRegistry::layouts() {
  return portOr<LayoutTreePort>(defaultLayouts_);
}
WindowFramePort& UIClassRegistry::frames() {
  return portOr<WindowFramePort>(defaultFrame_);
}

// A file that cannot be read is cached as an empty list and not tried again. The returned
// reference stays valid as more paths are added, since std::map does not move its elements.
const UIClassRegistry::TextureList& UIClassRegistry::textureList(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  ++parses_;
  TextureList list;
  if (auto read = engine::ui::LayoutReader::readTextures(path)) {
    list.textures = std::move(read->sheets);
    list.texturesPng = std::move(read->images);
  }
  return textures_.emplace(path, std::move(list)).first->second;
}

void UIClassRegistry::registerWindow(const WindowClassPtr& cls, const std::string& name) {
  if (!cls) {
    windowHost().addWinCreate(name, nullptr);
    return;
  }
  // The host can turn the flag on but not off. It and the group are set before the class is handed
  // over, and makeWindow copies both into each instance.
  if (windowHost().isNeedCache(name)) cls->isNeedCache = true;
  if (auto row = table().findUI(name)) cls->uiGroup = row->group;
  cls->name = name;
  windowHost().addWinCreate(name, cls);  // throws on a name already registered
  // Reached only when addWinCreate did not throw, so a refused duplicate is not listed.
  created_.push_back(name);
}

// Without the flag, only names that have no row in the UI table are listed. The text is returned
// even when the file cannot be written.
std::string UIClassRegistry::outputUINames(bool all) {
  std::vector<std::string> names;
  for (const auto& n : created_) {
    if (all || !table().findUI(n)) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) text += '\n';
    text += names[i];
  }
  if (!core::fileUtils().writeWritable("uinames.txt", text)) {
    core::logMgr().error("outputuinames: cannot write uinames.txt");
  }
  return text;
}

// --- greying ----------------------------------------------------------------------------

void setBtnGray(const engine::NodePtr& node, const std::string& program,
                std::optional<double> multiple) {
  // A node that is not a widget ends the descent, so widgets below it keep their shader. A widget
  // without a renderer is itself left alone, but its children are still visited.
  auto* w = dynamic_cast<engine::ui::Widget*>(node.get());
  if (!w) return;
  engine::Node* renderer = w->getVirtualRenderer();
  if (renderer && dynamic_cast<engine::Label*>(renderer)) return;
  if (renderer) {
    auto state = display::programMgr().createProgramState(program);
    if (state && multiple) state->setUniformFloat("u_multiple", *multiple);
    renderer->setGLProgramState(state);
  }
  for (const auto& c : node->getChildren()) setBtnGray(c, program, multiple);
}

// --- little helpers -----------------------------------------------------------------------

OneShow::OneShow(std::vector<engine::NodePtr> nodes) : nodes_(std::move(nodes)) {
  // Entries are used unchecked, so the list must hold no null.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    // Numbered from 1, which leaves 0 free for indexOf to mean "no number". A node listed twice
    // keeps its later position.
    nodes_[i]->setExtra("index", static_cast<int>(i + 1));
    nodes_[i]->setVisible(false);
  }
  if (!nodes_.empty()) nodes_.front()->setVisible(true);
  core::logMgr().debug("length = " + std::to_string(nodes_.size()));
}

void OneShow::showByIndex(int i) {
  core::logMgr().debug("showByIndex : " + std::to_string(i));
  // Everything is hidden first, so an index out of range leaves nothing visible: with three nodes,
  // 3 shows the last, while 0 and 4 show none.
  for (auto& n : nodes_) n->setVisible(false);
  if (i >= 1 && static_cast<std::size_t>(i) <= nodes_.size())
    nodes_[static_cast<std::size_t>(i - 1)]->setVisible(true);
}

int OneShow::indexOf(const engine::Node& n) const {
  auto* self = const_cast<engine::Node*>(&n);
  // Reads the number stored on the node and does not check that the node is in this list.
  int* idx = self->getExtra<int>("index");
  return idx ? *idx : 0;
}

std::unique_ptr<OneShow> createOneShow(std::vector<engine::NodePtr> nodes) {
  return std::make_unique<OneShow>(std::move(nodes));
}

int createGroupTriangle(const engine::NodePtr& node, double startX) {
  const double width = node->getContentSize().width;
  const double height = node->getContentSize().height;
  // Counts the whole 47-wide steps to the right of startX: width 480 and startX 10 leave 470, so n
  // is 10. With less than 47 left, no sprite is added.
  const int n = static_cast<int>(std::floor((width - startX) / 47));
  const double gap = (width - n * 47) / 46;
  core::logMgr().debug("create triangle num = " + std::to_string(n));
  for (int i = 1; i <= n; ++i) {
    const double x = startX + (i - 1) * (47 + gap);
    auto bottom = engine::Sprite::createWithSpriteFrameName("triangle.png");
    bottom->setAnchorPoint({0, 0});
    bottom->setPosition(x, 0);
    node->addChild(bottom);
    auto top = engine::Sprite::createWithSpriteFrameName("triangle.png");
    top->setAnchorPoint({0, 1});
    top->setScaleY(-1);
    top->setPosition(x, height);
    node->addChild(top);
  }
  return n;
}

}  // namespace ui
