/*
 * Runs particle systems loaded from fixture files and checks emission, motion, randomness,
 * coordinate modes and the bounding of bad input. The fixture installs a file lookup in the engine
 * root first, since systems are created from relative file names. Each system is then added to the
 * running scene, where director ticks make it emit and move its particles. The tests read
 * particles directly between ticks, so step lengths are chosen to give exact particle counts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTestRoot.h"
#include "core/FileUtils.h"
#include "platform/engine/ParticleSystem.h"

using engine::ParticleSystem;
using engine::Vec2;

namespace {

struct Particles : ::testing::Test {
  engine_test::EngineRoot e;
  // Must run before any system is created: the names passed to running() are resolved below the
  // fixtures directory given here.
  Particles() {
    e.t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_SOURCE_DIR "/tests/engine/fixtures"},
        std::filesystem::temp_directory_path() / "gc_engine_particles/");
  }
  std::shared_ptr<ParticleSystem> running(const char* file) {
    auto p = ParticleSystem::create(file);
    e.scene->addChild(p);
    return p;
  }
  void play(double seconds, double step = 0.05) {
    // The small slack absorbs rounding in the sum of steps. Ten steps of 0.05 may add up to just
    // under 0.5, and without it an eleventh frame would run and emit too many particles.
    for (double t = 0; t + 1e-9 < seconds; t += step) e.director.tick(step);
  }
};

TEST_F(Particles, EmitAtTheirRateUntilTheCap) {
  auto p = running("image/particle/steady.plist");
  play(0.5);  // 40 a second
  EXPECT_EQ(p->getParticleCount(), 20u);
  play(1.0);
  // By rate there would be 40 x 1.5 = 60, so the count is held at the cap of 32. Particles of this
  // file live 10 s, so none has died to make room.
  EXPECT_EQ(p->getParticleCount(), 32u);
}

TEST_F(Particles, MoveSizeAndFadeOverTheirLife) {
  auto p = running("image/particle/steady.plist");
  e.director.tick(0.025);  // one emitted at the emitter, speed 100 along +x
  e.director.tick(0.025);
  ASSERT_GE(p->getParticleCount(), 1u);
  // A copy, not a reference, because the next tick changes the particles in place and may move
  // their storage as more are added.
  const ParticleSystem::Particle first = p->particles().front();
  e.director.tick(1.0);
  const ParticleSystem::Particle& later = p->particles().front();
  EXPECT_NEAR(later.position.x - first.position.x, 100.0, 1e-6);
  EXPECT_NEAR(later.position.y, first.position.y, 1e-9);
  // From size 6 red and opaque to 2 blue and clear over 10 s: a tenth of the way.
  EXPECT_NEAR(later.size, first.size - 0.4, 1e-6);
  EXPECT_NEAR(later.color.r, first.color.r - 0.1, 1e-6);
  EXPECT_NEAR(later.color.b, first.color.b + 0.1, 1e-6);
  EXPECT_NEAR(later.color.a, first.color.a - 0.1, 1e-6);
}

TEST_F(Particles, GravityPullsAndVariancesStayInTheirBounds) {
  auto p = running("image/particle/spray.plist");
  // Seeded before the first tick, so that the first particle already draws from this sequence.
  p->setSeed(7);
  e.director.tick(0.02);
  ASSERT_EQ(p->getParticleCount(), 1u);
  for (const auto& q : p->particles()) {
    EXPECT_LE(std::abs(q.position.x), 5.0);
    EXPECT_LE(std::abs(q.position.y), 5.0);
    EXPECT_GE(q.life, 0.5);
    EXPECT_LE(q.life, 1.5);
    EXPECT_GE(q.color.r, 0.5);
  }
  const double vy = p->particles().front().velocity.y;
  e.director.tick(0.1);
  // Only the change in speed is compared, so the random starting speed cancels out. A drop of 20
  // in 0.1 s is a pull of 200 per second squared. The particle lives at least 0.5 s, so the front
  // one is still the same.
  EXPECT_NEAR(p->particles().front().velocity.y, vy - 20, 1e-9);
  EXPECT_TRUE(p->definition().additive);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  auto a = running("image/particle/spray.plist");
  auto b = running("image/particle/spray.plist");
  auto c = running("image/particle/spray.plist");
  // Each system has its own random sequence: the three are ticked side by side, yet a and b must
  // not disturb each other.
  a->setSeed(11), b->setSeed(11), c->setSeed(12);
  play(0.4);
  // The loop below indexes b by a's count, so the test has to stop here if they differ.
  ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
  for (std::size_t i = 0; i < a->getParticleCount(); ++i)
    EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
  EXPECT_NE(a->particles().front().velocity, c->particles().front().velocity);
}

TEST_F(Particles, FreeOnesStayWhereTheyWereEmittedGroupedOnesFollow) {
  auto holder = engine::Node::create();
  e.scene->addChild(holder);
  auto free = ParticleSystem::create("image/particle/steady.plist");
  auto grouped = ParticleSystem::create("image/particle/steady.plist");
  auto relative = ParticleSystem::create("image/particle/steady.plist");
  free->setPositionType(ParticleSystem::PositionType::kFree);
  grouped->setPositionType(ParticleSystem::PositionType::kGrouped);
  relative->setPositionType(ParticleSystem::PositionType::kRelative);
  for (const auto& p : {free, grouped, relative}) {
    // Nothing may be emitted until emitter and parent are in place; the rate is raised only
    // afterwards, and 1000 x 0.001 s gives exactly one particle.
    p->setEmissionRate(0);
    p->setPosition({100, 50});
    holder->addChild(p);
  }
  holder->setPosition({10, 0});
  for (const auto& p : {free, grouped, relative}) p->setEmissionRate(1000);
  e.director.tick(0.001);  // one each, at the emitter
  for (const auto& p : {free, grouped, relative}) {
    // Off again, so the single particle stays the one being followed.
    p->setEmissionRate(0);
    ASSERT_EQ(p->getParticleCount(), 1u);
    EXPECT_EQ(p->localPosition(p->particles().front()), (Vec2{0, 0}));
  }
  // The emitter moves by 20 and its parent by 5: a free particle is left behind by both,
  // a relative one by the emitter only, a grouped one by neither.
  for (const auto& p : {free, grouped, relative}) p->setPosition({120, 50});
  // No tick follows these moves, so the offsets below come from the moves alone and not from the
  // particle's own speed.
  holder->setPosition({15, 0});
  auto at = [](const std::shared_ptr<ParticleSystem>& p) {
    return p->localPosition(p->particles().front());
  };
  // Positions are relative to the emitter: it moved 20 and its parent 5, so the particle left
  // behind appears at -(20 + 5) = -25.
  EXPECT_NEAR(at(free).x, -25, 1e-9);
  EXPECT_NEAR(at(relative).x, -20, 1e-9);
  EXPECT_NEAR(at(grouped).x, 0, 1e-9);
}

TEST_F(Particles, ResetStartsOverAndBadNumbersAreBounded) {
  auto p = running("image/particle/steady.plist");
  play(0.5);
  p->stopSystem();
  EXPECT_FALSE(p->isActive());
  p->resetSystem();
  EXPECT_TRUE(p->isActive());
  // Checked before any tick, since an active system would start to emit again on the next one.
  EXPECT_EQ(p->getParticleCount(), 0u);

  auto bad = running("image/particle/huge.plist");
  EXPECT_EQ(bad->getEmissionRate(), 0);
  EXPECT_EQ(bad->getTotalParticles(), 10000);
  EXPECT_EQ(bad->getLife(), 1);                        // not a number: the default
  EXPECT_EQ(bad->definition().startColor.r, 1);        // a colour needs four parts
  // Out-of-range and malformed values are replaced silently; loading such a file does not count as
  // an error.
  EXPECT_TRUE(e.t.printedOn("error").empty());
}

}  // namespace
