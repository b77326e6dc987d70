#pragma once
// Test environment for the skill effect actors and the boss: the fixture
// armatures "fx_caster" (a caster with two "s1" movements and one "s2") and
// "BOSS-1" (the nine boss movements plus "s1" twice, "s2" and "s3"), the
// shipped data tables, a scripted random source and the battle globals back
// at their defaults.

#include "battle/SpriteBoss.h"
#include "battle/SpriteBossSkill.h"
#include "battle/SpriteHeroSkill.h"
#include "map/ObjItem.h"
#include "tests/common/battle_test_env.h"

// A fighting actor that only records the blows it takes. Class 0 makes it a
// hero for the attack test, class 4 a boss-like target.
class Dummy : public RecordingActor {
public:
    static Dummy* make(int classId, const std::string& armatureName = "") {
        return makeAs<Dummy>(classId, armatureName);
    }
};

class BossesEnvTest : public ActorSandboxTest {
protected:
    BossesEnvTest() : ActorSandboxTest(0) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openSandbox("jw_bosses_", {"tests/bosses_battle/fixtures", "res", "resui"}));
        auto& lib = engine::ArmatureLibrary::instance();
        ASSERT_TRUE(lib.loadResources("bossfx/fx_caster"));
        ASSERT_TRUE(lib.loadResources("bossfx/BOSS-1"));
        // The appearance flash and the ice of the shipped art, when it is there.
        for (const char* base : {"arm/dajitxanimation/dajitxanimation", "arm/d3ice/d3ice"})
            if (engine::ArmatureLibrary::findResources(base).found()) lib.loadResources(base);
        if (!ReadData::getInstance()->getPerson(2, 0))
            GTEST_SKIP() << "no boss rows in res/data/PersonData.json";
        resetBattleState();
        // The boss tests walk and clamp inside a level this wide.
        GameScene::limitRect = engine::Rect(0.f, 0.f, 5000.f, 720.f);
    }
};
