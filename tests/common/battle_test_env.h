#pragma once
// What the battle test environments share: a scratch directory that is the
// only place a test writes to, the file system pointed at the source tree, a
// fresh settings store, the battle statics back at their defaults, a
// scripted random source and a stand-in actor that records the blows it
// takes. Header only: this folder holds no test of its own.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/SpriteBase.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/TextTable.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_library.h"
#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/kv_store.h"
#include "engine/core/ref.h"
#include "script/Script.h"

namespace testenv {

// A fresh directory "/tmp/<prefix>XXXXXX/" (with the slash); empty when it
// cannot be made.
inline std::string makeScratchDir(const std::string& prefix) {
    std::string path = "/tmp/" + prefix + "XXXXXX";
    if (!mkdtemp(path.data())) return "";
    return path + "/";
}

// Reads from the source tree and `searchPaths` below it, writes into `dir`
// and keeps the settings in a fresh store there.
inline void openSourceTree(const std::string& dir, const std::vector<std::string>& searchPaths) {
    auto& fs = engine::FileSystem::instance();
    fs.setDefaultPath(std::string(JW_SOURCE_DIR) + "/");
    fs.setSearchPaths(searchPaths);
    fs.setWritablePath(dir);
    engine::KeyValueStore::instance().load(dir + "settings.json");
}

// Stops writing into `dir` and removes it.
inline void closeScratchDir(const std::string& dir) {
    engine::FileSystem::instance().setWritablePath("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Drops the save store and the static tables (each test reads its own) and
// what they held.
inline void releaseGameData() {
    GameData::destroyInstance();
    ReadData::destroyInstance();
    engine::AutoreleasePool::instance().drain();
}

// The battle statics a battle leaves behind, back at their start values.
inline void resetBattleGlobals() {
    GameRun::_blankscreenframesum = 0;
    GameScene::_isWin = false;
    GameScene::_isFail = false;
    GameScene::_zhanCount = 0;
    GameScene::_shanghaiCount = 0;
    GameScene::_MaxLianJi = 0;
    GameScene::_endlessWaveCount = 0;
    GameScene::limitRect = engine::Rect();
}

// The game's random source returns these numbers in turn, then `fill`
// forever.
inline void useRandom(std::vector<long> seq, long fill) {
    auto q = std::make_shared<std::deque<long>>(seq.begin(), seq.end());
    gamerandom::setSourceForTesting([q, fill] {
        if (q->empty()) return fill;
        long v = q->front();
        q->pop_front();
        return v;
    });
}

// Steps an armature by whole frames of its 60 Hz timeline.
inline void stepFrames(engine::Armature* arm, int n) {
    for (int i = 0; i < n; ++i) arm->update(1.f / 60.f);
}

}  // namespace testenv

// A fighting actor of any class with a full attribute block that records
// the blows it takes.
class RecordingActor : public SpriteBase {
public:
    void hurtBy(SpriteBase* attacker, float multiplier, int kind) override {
        hurts.push_back({attacker, multiplier, kind});
    }
    using SpriteBase::hurtBy;

    struct Hurt {
        SpriteBase* attacker;
        float multiplier;
        int kind;
    };
    std::array<float, kProCount> proData{};
    std::vector<Hurt> hurts;

protected:
    // An auto-released T of class `classId`, activated, wearing the loaded
    // armature `armatureName` (none when empty).
    template <class T>
    static T* makeAs(int classId, const std::string& armatureName) {
        auto* a = new T();
        a->init();
        a->autorelease();
        a->pro_ = a->proData.data();
        a->setClassId(classId);
        a->setIsActivate(true);
        if (!armatureName.empty()) a->addArmature(armatureName);
        return a;
    }
};

// The fixture of the actor tests: a scratch directory, the source tree with
// the fixture's search paths, the static tables read afresh, the director
// and the battle state back at their start, and a scripted random source.
class ActorSandboxTest : public ::testing::Test {
protected:
    // `randomFill` is what the random source gives once a script given to
    // useRandom has run out.
    explicit ActorSandboxTest(long randomFill) : randomFill_(randomFill) {}

    // The common start of SetUp. A fatal failure when the scratch directory
    // cannot be made.
    void openSandbox(const std::string& prefix, const std::vector<std::string>& searchPaths) {
        setenv("JW_SILENT_AUDIO", "1", 1);
        dir_ = testenv::makeScratchDir(prefix);
        ASSERT_FALSE(dir_.empty());
        ReadData::destroyInstance();
        texttable::clearCache();
        testenv::openSourceTree(dir_, searchPaths);
        engine::Director::instance().reset();
    }
    // The common end of SetUp: globals, scripts and the random source.
    void resetBattleState() {
        GlobalsData::resetToDefaults();
        testenv::resetBattleGlobals();
        Script::setInScriptRunning(false);
        useRandom({});
    }
    void TearDown() override {
        gamerandom::setSourceForTesting({});
        engine::AutoreleasePool::instance().drain();
        GameData::destroyInstance();
        engine::Director::instance().reset();
        if (!dir_.empty()) testenv::closeScratchDir(dir_);
    }

    static void resetBattleGlobals() { testenv::resetBattleGlobals(); }

    // The random source returns these numbers in turn, then the fixture's
    // fill (or `fill`) forever.
    void useRandom(std::vector<long> seq) { testenv::useRandom(std::move(seq), randomFill_); }
    void useRandom(std::vector<long> seq, long fill) { testenv::useRandom(std::move(seq), fill); }
    void useRandomSource(std::function<long()> source) { gamerandom::setSourceForTesting(std::move(source)); }

    // Steps an armature by whole frames of its 60 Hz timeline.
    static void frames(engine::Armature* arm, int n) { testenv::stepFrames(arm, n); }

    std::string dir_;

private:
    long randomFill_;
};
