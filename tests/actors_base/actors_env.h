#pragma once
// Test environment for the actors: the shipped resources plus the fixture
// armature "fx_actor" as search paths, the armatures the actors need loaded,
// a scripted random source, battle globals back at their defaults, and a
// small actor class whose attack frames are recorded (and, when it is a
// hero, resolved by the battle controller like a real hero's).

#include "tests/common/battle_test_env.h"

// An actor of any class with an armature and a full attribute block.
class TestActor : public RecordingActor {
public:
    static TestActor* make(int classId, const std::string& armatureName = "fx_actor") {
        return makeAs<TestActor>(classId, armatureName);
    }
    void keyAttackFrame(float multiplier, int kind) override {
        attacks.emplace_back(multiplier, kind);
        if (forwardAttacks)
            if (GameRun* run = getGameRun()) run->attCollision(this, multiplier, kind);
    }
    bool isFrozenType() override { return canFreeze; }
    SpriteBase* getOwner() const override { return owner; }
    engine::Armature* getShadowArmature() const override { return shadow; }

    // Steps the armature by whole frames (its frame rate is 60).
    void frames(int n) { testenv::stepFrames(armature, n); }

    std::vector<std::pair<float, int>> attacks;
    bool forwardAttacks = false;
    bool canFreeze = true;
    SpriteBase* owner = nullptr;
    engine::Armature* shadow = nullptr;
};

// The battle controller without a scene.
inline GameRun* makeRun() { return GameRun::create(nullptr); }

class ActorsEnvTest : public ActorSandboxTest {
protected:
    ActorsEnvTest() : ActorSandboxTest(99) {}

    void SetUp() override {
        if (!std::filesystem::exists(std::string(JW_SOURCE_DIR) + "/res/enemy/enemy-01/enemy-01.ExportJson"))
            GTEST_SKIP() << "no generated content in res/";
        ASSERT_NO_FATAL_FAILURE(openSandbox("jw_actors_", {"res", "resui", "tests/actors_base/fixtures"}));
        auto& lib = engine::ArmatureLibrary::instance();
        for (const char* base : {"actor/actor", "enemy/enemy-01/enemy-01", "hero/wukong/wukong",
                                 "arm/d3ice/d3ice", "arm/dajitxanimation/dajitxanimation",
                                 "arm/screenanimation/screenanimation", "arm/shuziAnimation/shuziAnimation"})
            ASSERT_TRUE(lib.loadResources(base)) << base;
        resetBattleState();
    }
};
