// Pictures of small made-up scenes, drawn off screen and checked by their pixels.
#include <gtest/gtest.h>

#include <fstream>

#include "PictureWorld.h"
#include "platform/engine/ui/ImageView.h"
#include "display/GLNodeRect.h"
#include "display/ProgramMgr.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/GLProgram.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Layout.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using picture_test::Picture;
using picture_test::Rgb;

// Every picture is drawn under OpenGL ES 2 and under a 3.3 core context, which reads the
// same programs through other names and needs a vertex array object.
struct ScenePictures : ::testing::TestWithParam<render::GlApi> {
  // PictureWorld reads this shared setting in its constructor. The fixture is built before the
  // test body runs, so each world made in the body gets the OpenGL of the current parameter.
  ScenePictures() { picture_test::apiForWorlds() = GetParam(); }
  // The setting outlives the test, so it goes back to automatic for worlds made by tests without
  // this fixture.
  ~ScenePictures() override { picture_test::apiForWorlds() = render::GlApi::kAuto; }
};

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

// Every pixel whose centre is inside [x0, x1) x [y0, y1) has the colour and the ring just
// outside is background.
void expectRect(const Picture& p, int x0, int y0, int x1, int y1, Rgb inside, Rgb outside) {
  // Wrong pixels are counted and reported once; an expectation per pixel would print hundreds of
  // failures for one shifted rectangle.
  int wrong = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) wrong += near(p.at(x, y), inside) ? 0 : 1;
  EXPECT_EQ(wrong, 0) << "pixels inside [" << x0 << "," << x1 << ")x[" << y0 << "," << y1
                      << ") not " << inside << ", e.g. " << p.at(x0, y0);
  int leak = 0;
  // This loop runs from x0 - 1 to x1 inclusive and so takes in the four corners of the ring.
  // Picture::at does not check its range, so the rectangle must lie at least one pixel inside the
  // frame.
  for (int x = x0 - 1; x <= x1; ++x) {
    leak += near(p.at(x, y0 - 1), outside) ? 0 : 1;
    leak += near(p.at(x, y1), outside) ? 0 : 1;
  }
  for (int y = y0; y < y1; ++y) {
    leak += near(p.at(x0 - 1, y), outside) ? 0 : 1;
    leak += near(p.at(x1, y), outside) ? 0 : 1;
  }
  EXPECT_EQ(leak, 0) << "pixels around the rectangle are not " << outside;
}

TEST_P(ScenePictures, TheContextIsTheOneAskedFor) {
  GC_PICTURE_WORLD(w);
  const bool core = GetParam() == render::GlApi::kCore33;
  EXPECT_EQ(w.backend->display().coreProfile(), core);
  // Searching backwards from position 0 can only match at the start, so this asks whether the
  // description begins with the words.
  EXPECT_EQ(w.backend->display().description().rfind("OpenGL ES", 0) == 0, !core)
      << w.backend->display().description();
}

TEST_P(ScenePictures, SpriteCoversItsWorldRectangle) {
  struct Case {
    const char* name;
    Vec2 anchor;
    double sx, sy;
    int x0, y0, x1, y1;  // expected pixels, sprite 20x10 at (300, 200)
  };
  // The box is the scaled size laid around the anchor. For the top-right anchor, 20 x 3 = 60 wide
  // and 10 x 0.5 = 5 high end at (300, 200), giving 240 to 300 by 195 to 200. A scale of -1 folds
  // 300 to 320 over to 280 to 300.
  const Case cases[] = {
      {"centred", {0.5, 0.5}, 1, 1, 290, 195, 310, 205},
      {"corner anchor, doubled", {0, 0}, 2, 2, 300, 200, 340, 220},
      {"top-right anchor, stretched", {1, 1}, 3, 0.5, 240, 195, 300, 200},
      {"mirrored about the anchor", {0, 0}, -1, 1, 280, 200, 300, 210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so the sprite of the case before is not in the frame. The skip
    // inside the macro returns from the whole test, not just from this round.
    GC_PICTURE_WORLD(w);
    auto file = w.image("green.png", 20, 10, [](int, int) { return kGreen; });
    auto s = engine::Sprite::create(file);
    s->setAnchorPoint(c.anchor);
    s->setScale(c.sx, c.sy);
    s->setPosition(300, 200);
    w.scene->addChild(s);
    expectRect(w.frame(), c.x0, c.y0, c.x1, c.y1, kGreen, kBlack);
  }
}

TEST_P(ScenePictures, RotationAndFlipKeepTheImageTheRightWayRound) {
  GC_PICTURE_WORLD(w);
  // Left half red, right half blue.
  auto file = w.image("halves.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
  auto plain = engine::Sprite::create(file);
  plain->setPosition(100, 100);
  auto turned = engine::Sprite::create(file);
  turned->setPosition(300, 100);
  turned->setRotation(90);  // clockwise: the left half goes up
  auto flipped = engine::Sprite::create(file);
  flipped->setPosition(500, 100);
  flipped->setFlippedX(true);
  for (auto& s : {plain, turned, flipped}) w.scene->addChild(s);
  Picture p = w.frame();
  // The upright sprite covers 90 to 110 with its seam at 100; the samples lie in the middle of
  // each half, away from any blending at the seam.
  EXPECT_EQ(p.at(95, 100), kRed);
  EXPECT_EQ(p.at(105, 100), kBlue);
  EXPECT_EQ(p.at(300, 105), kRed);
  EXPECT_EQ(p.at(300, 95), kBlue);
  // Turned: 10 wide and 20 high.
  for (auto [x, y] : {std::pair{295, 91}, {304, 91}, {295, 108}, {304, 108}}) EXPECT_NE(p.at(x, y), kBlack);
  // The turned sprite covers 295 to 305 by 90 to 110, and these four points are the first pixels
  // beyond each side.
  for (auto [x, y] : {std::pair{294, 100}, {305, 100}, {300, 89}, {300, 110}}) EXPECT_EQ(p.at(x, y), kBlack);
  EXPECT_EQ(p.at(495, 100), kBlue);
  EXPECT_EQ(p.at(505, 100), kRed);
}

TEST_P(ScenePictures, NineSliceKeepsItsCapsAndTimersShowTheirPart) {
  GC_PICTURE_WORLD(w);
  // A red frame 10 wide around a blue centre, stretched to 100 by 60.
  auto framed = w.image("framed.png", 30, 30, [](int x, int y) {
    return x < 10 || x >= 20 || y < 10 || y >= 20 ? kRed : kBlue;
  });
  auto nine = engine::Scale9Sprite::create(framed, {10, 10, 10, 10});
  // With caps of 10 the centre grows from 10 by 10 to 80 by 40, so blue is expected from 110 to
  // 190 by 110 to 150. Caps that stretched along with the image would be 33 wide and turn the
  // sample at x = 115 red.
  nine->setContentSize({100, 60});
  nine->setAnchorPoint({0, 0});
  nine->setPosition(100, 100);
  w.scene->addChild(nine);
  auto green = w.image("bar.png", 100, 40, [](int, int) { return kGreen; });
  auto bar = engine::ProgressTimer::create(engine::Sprite::create(green));
  bar->setType(engine::ProgressTimer::Type::kBar);
  bar->setMidpoint({0, 0});
  // The bar changes along x only and grows from the midpoint at its left edge: 40 percent of 100
  // is 40 pixels, at the full height of 40.
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(40);
  bar->setAnchorPoint({0, 0});
  bar->setPosition(300, 100);
  w.scene->addChild(bar);
  auto radial = engine::ProgressTimer::create(engine::Sprite::create(w.image("round.png", 40, 40, [](int, int) { return kGreen; })));
  radial->setPercentage(25);  // clockwise from twelve o'clock: the top-right quarter
  radial->setAnchorPoint({0, 0});
  radial->setPosition(500, 100);
  w.scene->addChild(radial);
  Picture p = w.frame();
  EXPECT_EQ(p.at(105, 105), kRed);
  EXPECT_EQ(p.at(195, 155), kRed);
  EXPECT_EQ(p.at(108, 130), kRed);
  EXPECT_EQ(p.at(115, 130), kBlue);  // past the filtered seam
  EXPECT_EQ(p.at(150, 130), kBlue);
  EXPECT_EQ(p.at(185, 130), kBlue);
  EXPECT_EQ(p.at(150, 152), kRed);
  expectRect(p, 300, 100, 340, 140, kGreen, kBlack);
  // The disc's square is 500 to 540 by 100 to 140 with its centre at (520, 120). The three samples
  // sit in the top-right, top-left and bottom-right quarters, so a sweep in the wrong direction or
  // from the wrong start fails.
  EXPECT_EQ(p.at(530, 130), kGreen);
  EXPECT_EQ(p.at(510, 130), kBlack);
  EXPECT_EQ(p.at(530, 110), kBlack);
}

TEST_P(ScenePictures, ClippedChildrenLeaveNothingOutsideTheClip) {
  GC_PICTURE_WORLD(w);
  // A clipping layout, a clipping node with a stencil, and the inverted one.
  auto layout = engine::ui::Layout::create();
  layout->setContentSize({100, 80});
  layout->setPosition(100, 100);
  layout->setClippingEnabled(true);
  auto big = engine::LayerColor::create({255, 0, 0, 255}, 400, 400);
  // On the screen this layer spans -50 to 350 both ways, past the layout on all four sides, so a
  // clip that fails on any side shows as red.
  big->setPosition(-150, -150);
  layout->addChild(big);
  // Nested: a second clip that reaches out of the first draws only where both hold.
  auto inner = engine::ui::Layout::create();
  inner->setContentSize({100, 100});
  // On the screen the inner clip is 150 to 250 by 140 to 240 and the outer one 100 to 200 by 100
  // to 180. Blue may show only in their overlap, 150 to 200 by 140 to 180.
  inner->setPosition(50, 40);
  inner->setClippingEnabled(true);
  inner->addChild(engine::LayerColor::create({0, 0, 255, 255}, 300, 300));
  layout->addChild(inner);
  w.scene->addChild(layout);

  auto stencil = engine::LayerColor::create({255, 255, 255, 255}, 60, 40);
  // The stencil's position counts from the clipping node, so it lands at 420 to 480 by 120 to 160.
  // Its own white must not appear; it only decides where the green child is kept.
  stencil->setPosition(20, 20);
  auto clipper = engine::ClippingNode::create(stencil);
  clipper->setPosition(400, 100);
  clipper->addChild(engine::LayerColor::create({0, 255, 0, 255}, 100, 80));
  w.scene->addChild(clipper);

  auto hole = engine::LayerColor::create({255, 255, 255, 255}, 60, 40);
  hole->setPosition(20, 20);
  auto inverted = engine::ClippingNode::create(hole);
  // Inverted, the same shape cuts a hole: green fills 600 to 700 by 100 to 180 except for 620 to
  // 680 by 120 to 160.
  inverted->setInverted(true);
  inverted->setPosition(600, 100);
  inverted->addChild(engine::LayerColor::create({0, 255, 0, 255}, 100, 80));
  w.scene->addChild(inverted);

  Picture p = w.frame();
  EXPECT_EQ(p.inkBox(kBlack).x0, 100);
  EXPECT_EQ(p.at(120, 120), kRed);
  EXPECT_EQ(p.at(99, 120), kBlack);
  EXPECT_EQ(p.at(120, 99), kBlack);
  EXPECT_EQ(p.at(120, 180), kBlack);  // above the layout: the big layer is cut
  EXPECT_EQ(p.at(170, 170), kBlue);   // in both clips
  EXPECT_EQ(p.at(199, 150), kBlue);
  EXPECT_EQ(p.at(200, 150), kBlack);  // the inner clip reaches out of the outer
  // Inside the inner clip but above the outer one, whose top is 180. An inner clip that replaced
  // the outer one instead of narrowing it would draw blue here.
  EXPECT_EQ(p.at(170, 185), kBlack);
  expectRect(p, 420, 120, 480, 160, kGreen, kBlack);
  EXPECT_EQ(p.at(610, 110), kGreen);
  EXPECT_EQ(p.at(650, 140), kBlack);  // the hole
  EXPECT_EQ(p.at(690, 170), kGreen);
  EXPECT_EQ(p.at(700, 170), kBlack);
}

TEST_P(ScenePictures, OpacityAndColourCascade) {
  struct Case {
    const char* name;
    bool cascadeOpacity, cascadeColour;
    Rgb expected;
  };
  // A white child of a half-transparent red parent, over black.
  const Case cases[] = {
      {"both cascade", true, true, {128, 0, 0}},
      {"opacity only", true, false, {128, 128, 128}},
      {"colour only", false, true, {255, 0, 0}},
      {"neither", false, false, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GC_PICTURE_WORLD(w);
    // A plain node draws nothing of its own, so the sampled pixel shows only what the child
    // inherits.
    auto parent = engine::Node::create();
    parent->setColor({255, 0, 0});
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(c.cascadeOpacity);
    parent->setCascadeColorEnabled(c.cascadeColour);
    auto child = engine::LayerColor::create({255, 255, 255, 255}, 50, 50);
    child->setPosition(100, 100);
    parent->addChild(child);
    w.scene->addChild(parent);
    EXPECT_TRUE(near(w.frame().at(125, 125), c.expected, 2)) << w.frame().at(125, 125);
  }
}

TEST_P(ScenePictures, ZOrderAndArrivalDecideWhatIsOnTop) {
  GC_PICTURE_WORLD(w);
  auto square = [](Color4B c, double x) {
    auto l = engine::LayerColor::create(c, 40, 40);
    l->setPosition(x, 100);
    return l;
  };
  // Higher z over lower whatever the arrival; equal z: the later over the earlier; a child
  // below z 0 under its parent.
  w.scene->addChild(square({255, 0, 0, 255}, 100), 2);
  w.scene->addChild(square({0, 0, 255, 255}, 110), 1);
  w.scene->addChild(square({255, 0, 0, 255}, 300), 0);
  w.scene->addChild(square({0, 255, 0, 255}, 310), 0);
  auto parent = square({0, 0, 255, 255}, 500);
  auto under = square({255, 0, 0, 255}, 0);
  under->setPosition(10, 0);
  // The child covers 510 to 550 and its parent 500 to 540: at 520 both lie and the parent wins,
  // while at 545 only the child is there, which proves that it was drawn at all.
  parent->addChild(under, -1);
  w.scene->addChild(parent);
  Picture p = w.frame();
  EXPECT_EQ(p.at(120, 120), kRed);
  EXPECT_EQ(p.at(320, 120), kGreen);
  EXPECT_EQ(p.at(520, 120), kBlue);
  EXPECT_EQ(p.at(545, 120), kRed);
}

TEST_P(ScenePictures, LabelInkStaysInsideItsSize) {
  struct Case {
    const char* text;
    double size;
    engine::TextHAlignment h;
    bool outline, shadow;
  };
  const Case cases[] = {
      {"你好，世界", 24, engine::TextHAlignment::kLeft, false, false},
      {"WWWWMMMM mmm", 20, engine::TextHAlignment::kCenter, false, false},
      {"金币 x 1200\n第二行", 18, engine::TextHAlignment::kRight, true, false},
      {"影子 Shadow", 22, engine::TextHAlignment::kLeft, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GC_PICTURE_WORLD(w);
    auto label = engine::Label::createWithTTF(c.text, "font/none.ttf", c.size, {}, c.h);
    if (c.outline) label->enableOutline({255, 0, 0, 255}, 2);
    // The shadow falls right and down. With the label's corner at (200, 300), a content size that
    // left out the shadow or the outline would put ink outside the box checked below.
    if (c.shadow) label->enableShadow({0, 0, 255, 255}, {3, -3});
    label->setAnchorPoint({0, 0});
    label->setPosition(200, 300);
    w.scene->addChild(label);
    Picture p = w.frame();
    // The high tolerance ignores faint pixels: ink counts only where some channel is more than 40
    // above the black background.
    auto box = p.inkBox(kBlack, 40);
    ASSERT_FALSE(box.empty()) << "nothing drawn";
    engine::Size s = label->getContentSize();
    EXPECT_GE(box.x0, 200);
    EXPECT_GE(box.y0, 300);
    EXPECT_LT(box.x1, 200 + s.width);
    EXPECT_LT(box.y1, 300 + s.height);
    // and it is text, not a smear: it spans most of the label's width
    EXPECT_GT(box.x1 - box.x0, s.width / 2);
  }
}

TEST_P(ScenePictures, MissingArtDrawsAPlaceholderOfTheNodeSize) {
  GC_PICTURE_WORLD(w);
  // The size is registered before the sprite is made, so the sprite takes 120 by 40 although there
  // is no such file to measure.
  w.director.getTextureCache().setImageSize("image/ui/icon_missing.png", {120, 40});
  auto s = engine::Sprite::create("image/ui/icon_missing.png");
  s->setAnchorPoint({0, 0});
  s->setPosition(100, 100);
  w.scene->addChild(s);
  Picture p = w.frame();
  // The colour depends on the bare name, without folder or extension, so the test can work it out
  // apart from the drawing.
  engine::Color3B c = render::placeholderColor("icon_missing");
  Rgb fill{c.r, c.g, c.b};
  EXPECT_EQ(p.at(102, 102), fill);
  EXPECT_EQ(p.at(217, 137), fill);
  // The leftmost column is a border at half the fill's brightness; two pixels further in, at 102,
  // the fill has already begun.
  EXPECT_TRUE(near(p.at(100, 120), Rgb{c.r / 2, c.g / 2, c.b / 2}, 2)) << "a border";
  EXPECT_EQ(p.inkBox(kBlack).x0, 100);
  EXPECT_EQ(p.inkBox(kBlack).x1, 219);
  EXPECT_EQ(p.inkBox(kBlack).y1, 139);
  int ink = 0;  // the short name written on it
  // The range stays four pixels inside the 120 by 40 box, so the darker border is not counted as
  // writing.
  for (int y = 104; y < 136; ++y)
    for (int x = 104; x < 216; ++x) ink += near(p.at(x, y), fill, 30) ? 0 : 1;
  EXPECT_GT(ink, 30);
}

// What of a placeholder's name is written on it, one unit of room per character.
TEST(PlaceholderNames, ALongNameKeepsItsLastWordsThatFitElseItsStart) {
  // Measuring one unit per character makes the cases independent of any font: the room is simply a
  // number of letters.
  const auto chars = [](std::string_view t) { return static_cast<double>(t.size()); };
  const struct {
    const char* name;
    double room;
    const char* shown;
  } cases[] = {
      {"formation_btn_fight", 19, "formation_btn_fight"},  // fits whole
      {"formation_btn_fight", 12, "btn_fight"},
      {"formation_circle_soldier", 10, "soldier"},  // "circle_soldier" is still too long
      {"formation_btn_fight", 4, "form"},           // no words fit: the start, cut
      {"icon_missing", 5, "icon_"},
      {"background", 4, "back"},
      {"role_set", 0, ""},
  };
  // Leading words are dropped until the rest fits. For room 10, "circle_soldier" has 14 letters
  // and "soldier" has 7, so the latter is shown; where even the last word is too long, the name is
  // cut from its start.
  for (const auto& c : cases) EXPECT_EQ(render::fittedName(c.name, c.room, chars), c.shown) << c.name << " in " << c.room;
}

TEST_P(ScenePictures, AMissingBackdropCoversTheWorldButAWindowsImageKeepsItsSize) {
  GC_PICTURE_WORLD(w);
  // The engine guesses 64 by 64 for a file it cannot find; a backdrop still covers the world.
  auto map = engine::Sprite::create("image/fight/map/bg_forest.jpg");
  // The middle of the 1136 by 640 world. At the guessed size the sprite would reach only 32 pixels
  // each way, so colour near all four corners means that it was enlarged.
  map->setPosition(568, 320);
  w.scene->addChild(map);
  Picture p = w.frame();
  for (auto [x, y] : {std::pair{2, 2}, {1133, 2}, {2, 637}, {1133, 637}}) {
    Rgb c = p.at(x, y);
    EXPECT_GT(std::max({c.r, c.g, c.b}), 24) << x << "," << y;
  }
  // The backdrop has to go before the second frame, or its colour would fill the corner that is
  // expected to be black.
  map->removeFromParent();
  auto panel = engine::ui::ImageView::create("image/ui/TotemUI/bg.jpg");
  panel->setPosition({568, 320});
  w.scene->addChild(panel);
  Picture q = w.frame();
  EXPECT_EQ(q.at(2, 2), kBlack) << "an image of a layout is no backdrop";
  EXPECT_NE(q.at(568, 320), kBlack);
}

TEST_P(ScenePictures, ShaderProgramsAreCompiledAndUsed) {
  GC_PICTURE_WORLD(w);
  auto file = w.image("red.png", 20, 20, [](int, int) { return kRed; });
  auto grey = engine::Sprite::create(file);
  grey->setPosition(100, 100);
  grey->setGLProgramState(engine::GLProgramState::create(
      engine::GLProgram::createWithFilenames("shader/gray.vert", "shader/gray.frag")));
  auto light = engine::Sprite::create(w.image("dim.png", 20, 20, [](int, int) { return Rgb{100, 100, 100}; }));
  light->setPosition(200, 100);
  auto state = engine::GLProgramState::create(
      engine::GLProgram::createWithFilenames("shader/light.vert", "shader/light.frag"));
  // The image is 100 in each channel, so a multiple of 2 must come out as 200. An unset or ignored
  // uniform would give another value.
  state->setUniformFloat("u_multiple", 2.0);
  light->setGLProgramState(state);
  // A program that does not compile: logged, and the plain one draws.
  std::filesystem::path frag = w.scratch / "shader_broken.frag";
  // The unnamed stream closes at the end of this statement, so the file is complete before the
  // program is loaded. The scratch folder is a search path, which is why the bare name is enough
  // below.
  std::ofstream(frag) << "void main() { this is not a shader }";
  auto broken = engine::Sprite::create(file);
  broken->setPosition(300, 100);
  broken->setGLProgramState(engine::GLProgramState::create(
      engine::GLProgram::createWithFilenames("shader/normal.vert", "shader_broken.frag")));
  for (auto& s : {grey, light, broken}) w.scene->addChild(s);
  Picture p = w.frame();
  // The source is pure red, so grey 76 is red's share of the brightness, about 0.3 x 255. The
  // plain program would leave it red.
  EXPECT_TRUE(near(p.at(100, 100), Rgb{76, 76, 76}, 2)) << p.at(100, 100);
  EXPECT_TRUE(near(p.at(200, 100), Rgb{200, 200, 200}, 2)) << p.at(200, 100);
  EXPECT_EQ(p.at(300, 100), kRed);
  auto errors = w.t.printedOn("error");
  // One message for the one broken program; it also shows that the other two compiled without
  // complaint. The test stops here on another count, because the next line reads the first entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("does not compile"), std::string::npos) << errors[0];
}

TEST_P(ScenePictures, CustomDrawnNodesUseTheirProgramAndGeometry) {
  GC_PICTURE_WORLD(w);
  // The custom nodes name their program instead of bringing one, so the manager is put in the root
  // before they are made.
  w.t.root.emplace<display::ProgramMgr>();
  // The battle's red overlay (program "hurt"): strongest at the edges, clear in the middle.
  auto hurt = display::GLNodeRect::create();
  hurt->drawRect(200, 100);
  hurt->setProgramName("hurt");
  hurt->setUniformData("u_color", "vec4", {1, 0, 0, 1});
  hurt->setUniformData("u_distance", "vec1", {40});
  hurt->setUniformData("u_size", "vec2", {200, 100});
  // The buffer is made last, after the shape and its uniforms are set.
  hurt->createBuffer();
  hurt->setPosition(300, 200);
  w.scene->addChild(hurt);
  auto line = display::GLNodeLine::create();
  line->drawLine({0, 0}, {100, 0});
  line->setUniformData("u_color", "vec4", {0, 1, 0, 1});
  line->createBuffer();
  line->setPosition(600, 300.5);  // a pixel row's centre
  w.scene->addChild(line);
  Picture p = w.frame();
  EXPECT_GT(p.at(301, 250).r, 240);  // at the edge
  EXPECT_LT(p.at(400, 250).r, 10);   // 50 in: past the fade
  // The fade is 40 wide: 10 pixels in from the left edge must be redder than 30 in, so the overlay
  // is a slope and not a solid frame.
  EXPECT_GT(p.at(310, 250).r, p.at(330, 250).r);
  EXPECT_EQ(p.at(299, 250), kBlack);
  EXPECT_EQ(p.at(650, 300), kGreen);
  EXPECT_EQ(p.at(650, 302), kBlack);
}

TEST_P(ScenePictures, RenderTextureReadBackEqualsTheScreenshot) {
  GC_PICTURE_WORLD(w);
  // The subtree sits at the origin, so pixel (x, y) of the 200 by 100 texture and of the frame
  // show the same point and can be compared directly.
  auto subtree = engine::Node::create();
  auto file = w.image("halves.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
  auto s = engine::Sprite::create(file);
  s->setPosition(40, 30);
  // A turned and enlarged sprite has slanted, blended edges, which show small differences between
  // the two ways of drawing that an upright one would hide.
  s->setRotation(30);
  s->setScale(2);
  subtree->addChild(s);
  auto label = engine::Label::createWithTTF("图 Ab", "", 20);
  label->setPosition(100, 60);
  subtree->addChild(label);
  auto clip = engine::ui::Layout::create();
  clip->setClippingEnabled(true);
  clip->setContentSize({30, 30});
  clip->setPosition(150, 10);
  clip->addChild(engine::LayerColor::create({0, 255, 0, 200}, 80, 80));
  subtree->addChild(clip);
  w.scene->addChild(subtree);
  Picture shot = w.frame();

  auto rt = engine::RenderTexture::create(200, 100);
  // Opaque black matches the background of the frame. The layer with alpha 200 and the soft edges
  // of the text blend with what lies beneath, so another clear colour would make the pictures
  // differ.
  rt->beginWithClear({0, 0, 0, 255});
  rt->visit(*subtree);
  rt->end();
  const auto& px = rt->readPixels();
  int differ = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      std::size_t i = (static_cast<std::size_t>(y) * 200 + x) * 4;
      differ += near(Rgb{px[i], px[i + 1], px[i + 2]}, shot.at(x, y), 1) ? 0 : 1;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(rt->getPixel(145, 30).g, 0);  // cut by the clip
  // The clip covers 150 to 180 by 10 to 40, so this point is inside it; green at alpha 200 over
  // black gives about 200.
  EXPECT_GT(rt->getPixel(160, 20).g, 150);

  // And the render texture shows what it holds.
  subtree->setVisible(false);
  rt->setPosition(500, 300);
  w.scene->addChild(rt);
  Picture shown = w.frame();
  // The texture's bottom-left corner lands on the node's position, not its centre. Point (160, 20)
  // lies in the clipped green low in the picture, so a texture shown upside down would fail here.
  EXPECT_EQ(shown.at(500 + 160, 300 + 20), shot.at(160, 20));
  EXPECT_EQ(shown.at(500 + 40, 300 + 30), shot.at(40, 30));
}

}  // namespace

namespace {

// Writes the definition into the world's scratch folder and loads it by its bare name through the
// search path. The stream closes at the end of its statement, so the file is whole when it is
// read. An image that the definition names must be in the scratch folder too.
std::shared_ptr<engine::ParticleSystem> particlesFrom(picture_test::PictureWorld& w,
                                                      const std::string& name,
                                                      const std::string& definition) {
  std::ofstream(w.scratch / name) << definition;
  return engine::ParticleSystem::create(name);
}

TEST_P(ScenePictures, ParticlesAreSquaresOfTheirSizeAndColourWithTheirArt) {
  GC_PICTURE_WORLD(w);
  // No art: a plain square of the particle's colour and size, at the emitter.
  auto plain = particlesFrom(w, "plain.plist",
                             R"({"life": 10, "emissionRate": 1000, "maxParticles": 1,
                                 "startSize": 10, "startColor": [1, 0, 0, 1],
                                 "endColor": [1, 0, 0, 1]})");
  plain->setPosition({300, 200});
  w.scene->addChild(plain);
  // With art: the image, tinted by the colour (white keeps it).
  w.image("dot.png", 4, 4, [](int, int) { return kGreen; });
  auto art = particlesFrom(w, "art.plist",
                           R"({"life": 10, "emissionRate": 1000, "maxParticles": 1,
                               "startSize": 20, "texture": "dot.png",
                               "endColor": [1, 1, 1, 1]})");
  art->setPosition({600, 300});
  w.scene->addChild(art);
  // One tick of 1/60 s at 1000 particles a second would allow about 16, but the maximum holds each
  // system to one, and a life of 10 s keeps it alive. A size of 10 then covers 295 to 305, and a
  // size of 20 covers 590 to 610.
  Picture p = w.frame();
  expectRect(p, 295, 195, 305, 205, kRed, kBlack);
  expectRect(p, 590, 290, 610, 310, kGreen, kBlack);
}

TEST_P(ScenePictures, AdditiveParticlesAddTheirLight) {
  GC_PICTURE_WORLD(w);
  auto glow = particlesFrom(w, "glow.plist",
                            R"({"life": 10, "emissionRate": 2000, "maxParticles": 2,
                                "startSize": 10, "startColor": [0.4, 0, 0, 1],
                                "endColor": [0.4, 0, 0, 1], "additive": true})");
  glow->setPosition({300, 200});
  w.scene->addChild(glow);
  Picture p = w.frame();
  // Each particle adds 0.4 x 255 = 102 of red, and the two on the same spot make 204. Normal
  // blending of opaque particles would stop at 102.
  EXPECT_TRUE(picture_test::near(p.at(300, 200), Rgb{204, 0, 0}, 4)) << p.at(300, 200);
  // What is drawn over them blends normally again: opaque blue covers the glow.
  auto layer = engine::LayerColor::create({0, 0, 255, 255}, 10, 10);
  layer->setPosition({295, 195});
  w.scene->addChild(layer);
  Picture q = w.frame();
  // If the additive mode were still on, the red below would remain and the pixel would be (204, 0,
  // 255).
  EXPECT_TRUE(picture_test::near(q.at(300, 200), kBlue)) << q.at(300, 200);
}

// Each parameterised test runs once per listed OpenGL; the plain test of placeholder names needs
// no context and runs once.
INSTANTIATE_TEST_SUITE_P(Gl, ScenePictures, ::testing::Values(render::GlApi::kEs2, render::GlApi::kCore33),
                         [](const ::testing::TestParamInfo<render::GlApi>& p) {
                           // Everything but kEs2 is called Core33, so a further value in the list
                           // needs its own name here: test names within a suite must be unique.
                           return p.param == render::GlApi::kEs2 ? std::string("Es2") : std::string("Core33");
                         });

}  // namespace
