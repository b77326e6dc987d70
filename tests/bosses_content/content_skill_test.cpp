// The shipped skill effects: every "s1".."s4" movement of the three heroes
// and "s1".."s3" of the six bosses, assembled as a skill effect actor and
// played through once, shows a picture on screen and has an attack box open
// at every one of its attack events, so each one can be seen and can hit.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "battle/SpriteBase.h"
#include "battle/SpriteHeroSkill.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

namespace {

struct EffectRun {
    int framesWithPicture = 0;
    int attackEvents = 0;
    int attackEventsWithBox = 0;
    bool anyFarOut = false;  // a picture more than 40 points from the caster
};

// A caster of the shipped armature with the effect actor beside it.
class ShippedCaster : public SpriteBase {
public:
    static ShippedCaster* make(const std::string& arm, int classId) {
        auto* c = new ShippedCaster();
        c->init();
        c->autorelease();
        c->pro_ = c->proData.data();
        c->setClassId(classId);
        c->setIsActivate(true);
        c->addArmature(arm);
        return c;
    }
    std::array<float, kProCount> proData{};
};

// An effect actor that records its attack events instead of asking the
// battle controller, and whether an attack box is open at that moment.
class ProbeSkill : public SpriteHeroSkill {
public:
    static ProbeSkill* make(SpriteBase* owner, const std::string& movement, EffectRun* run) {
        auto* p = new ProbeSkill();
        p->run_ = run;
        if (!p->init(owner, 0, movement)) {
            p->release();
            return nullptr;
        }
        p->autorelease();
        return p;
    }
    void keyAttackFrame(float multiplier, int kind) override {
        (void)multiplier, (void)kind;
        ++run_->attackEvents;
        if (!getContactRects(true).empty()) ++run_->attackEventsWithBox;
    }

private:
    EffectRun* run_ = nullptr;
};

bool showsPicture(engine::Armature* arm, bool* farOut) {
    bool any = false;
    for (engine::Bone* b : arm->getBones()) {
        engine::Node* node = b->getDisplayNode();
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (!sprite || !sprite->isVisible() || b->getDisplayIndex() < 0) continue;
        if (sprite->getDisplayedOpacity() == 0 && sprite->getOpacity() == 0) continue;
        any = true;
        const engine::Vec2 p = b->getArmaturePosition();
        if (std::hypot(p.x, p.y - 100.f) > 40.f) *farOut = true;
    }
    return any;
}

}  // namespace

class ShippedSkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("JW_SILENT_AUDIO", "1", 1);
        const std::string src = std::string(JW_SOURCE_DIR) + "/";
        engine::FileSystem::instance().setDefaultPath(src);
        engine::FileSystem::instance().setSearchPaths({"res", "resui"});
        engine::Director::instance().reset();
        auto& lib = engine::ArmatureLibrary::instance();
        for (const char* base : {"hero/wukong/wukong", "hero/longnv/longnv", "hero/tangseng/tangseng",
                                 "boss/BOSS-1/BOSS-1", "boss/BOSS-2/BOSS-2", "boss/BOSS-3/BOSS-3",
                                 "boss/BOSS-4/BOSS-4", "boss/BOSS-5/BOSS-5", "boss/BOSS-6/BOSS-6"}) {
            if (!engine::ArmatureLibrary::findResources(base).found())
                GTEST_SKIP() << "no " << base << " in res/";
            ASSERT_TRUE(lib.loadResources(base)) << base;
        }
    }
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        engine::Director::instance().reset();
    }

    // Plays every effect of `armName` whose name begins with one of the
    // prefixes; returns how many there were.
    int checkAll(const std::string& armName, int classId, int skillCount) {
        ShippedCaster* caster = ShippedCaster::make(armName, classId);
        EXPECT_NE(caster->getArmature(), nullptr) << armName;
        if (!caster->getArmature()) return 0;
        int count = 0;
        for (const std::string& name : caster->getArmature()->getAnimationData()->getMovementNames()) {
            bool effect = false;
            for (int i = 1; i <= skillCount; ++i)
                if (name.rfind("s" + std::to_string(i), 0) == 0) effect = true;
            if (!effect) continue;
            ++count;
            EffectRun r;
            ProbeSkill* fx = ProbeSkill::make(caster, name, &r);
            EXPECT_NE(fx, nullptr);
            if (!fx || !fx->getArmature()) continue;
            fx->openSkill({500.f, SpriteBase::kGroundY});
            for (int f = 0; f < 400 && fx->isVisible(); ++f) {
                fx->getArmature()->update(0.02f);
                bool far = false;
                if (showsPicture(fx->getArmature(), &far)) ++r.framesWithPicture;
                r.anyFarOut = r.anyFarOut || far;
                fx->logicUpdate(0.02f);
            }
            EXPECT_FALSE(fx->isVisible()) << armName << " " << name << " never ends";
            EXPECT_GE(r.framesWithPicture, 10) << armName << " " << name << " shows nothing";
            EXPECT_GE(r.attackEvents, 2) << armName << " " << name << " hits fewer than twice";
            EXPECT_EQ(r.attackEventsWithBox, r.attackEvents)
                << armName << " " << name << ": an attack with no box";
            EXPECT_TRUE(r.anyFarOut) << armName << " " << name << " never leaves the caster";
        }
        return count;
    }
};

TEST_F(ShippedSkillTest, EveryHeroSkillEffectShowsAndHits) {
    int total = 0;
    for (const char* hero : {"wukong", "longnv", "tangseng"}) {
        const int n = checkAll(hero, 0, 4);
        EXPECT_GE(n, 4) << hero;
        total += n;
    }
    EXPECT_EQ(total, 12);
}

TEST_F(ShippedSkillTest, EveryBossSkillEffectShowsAndHits) {
    int total = 0;
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "BOSS-" + std::to_string(n);
        const int count = checkAll(name, SpriteBase::kClassBoss, 3);
        EXPECT_GE(count, 3) << name;
        total += count;
    }
    EXPECT_EQ(total, 18);
}
