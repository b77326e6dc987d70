// The loading scene: the load list, progress in whole percent, armatures
// without pictures, a level map that cannot be read, and a level opened all
// the way into the battle scene.

#include "app/LoadingScene.h"
#include "engine/tilemap/tile_map.h"
#include "map/LayerMap.h"
#include "spine_env.h"

namespace {

// Tests the loading scene from the list it builds to the battle scene it ends in. The list tests
// call buildLoadList directly, 1 for the hub and 0 for a battle, and compare paths in order; a
// battle list depends on the map layer in GameScene::_maplayer and on the chosen heroes and
// fighting type in GlobalsData, so these are set first. The last two tests go through createScene,
// once with a map that cannot be read and once with real resources stepped frame by frame through
// the director.
const char* kWaves = R"(<?xml version="1.0"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="64" height="18" tilewidth="40" tileheight="40" infinite="0">
 <objectgroup name="zsanim">
  <object x="0" y="0" width="10" height="10"><properties>
    <property name="0type" type="int" value="1"/><property name="3filename" value="jar"/></properties></object>
  <object x="0" y="0" width="10" height="10"><properties>
    <property name="0type" type="int" value="0"/><property name="3name" value="c0_pine.png"/></properties></object>
  <object x="0" y="0" width="10" height="10"><properties>
    <property name="0type" type="int" value="2"/><property name="3filename" value="nosuchpiece"/></properties></object>
 </objectgroup>
 <objectgroup name="enemy">
  <object x="0" y="0" width="10" height="10"><properties>
    <property name="2id" type="int" value="9"/><property name="2num" type="int" value="1"/>
    <property name="3id" type="int" value="-1"/><property name="4id" type="int" value="0"/></properties></object>
  <object x="0" y="0" width="10" height="10"><properties>
    <property name="2id" type="int" value="9"/><property name="3id" type="int" value="77"/>
    <property name="4id" type="int" value="-1"/></properties></object>
 </objectgroup>
 <objectgroup name="boss">
  <object x="0" y="0" width="10" height="10"><properties><property name="0type" type="int" value="2"/></properties></object>
 </objectgroup>
</map>)";

// Keeps order and repeats, since both are part of what the list tests compare.
std::vector<std::string> paths(const std::vector<pathType>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.path);
    return out;
}

// The entries that must close a battle list, in this order, after the hero's own.
const std::vector<std::string> kTail = {"arm/d3ice/d3ice", "plist/uisound", "arm/iconAnimation/iconAnimation",
                                        "arm/goodsAnimation/goodsAnimation", "arm/TX/TX"};

}  // namespace

class LoadingTest : public SpineEnvTest {
protected:
    // The static map pointer holds one reference taken during the test. It is given back here and
    // cleared, so the next test does not start with a dangling layer.
    void TearDown() override {
        if (GameScene::_maplayer) GameScene::_maplayer->release();
        GameScene::_maplayer = nullptr;
        SpineEnvTest::TearDown();
    }
};

TEST_F(LoadingTest, HubListHasFifteenEntriesAndCountsInWholePercent) {
    auto list = LoadingScene::buildLoadList(1);
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list[0].path, "cganimation/cganimation");
    EXPECT_EQ(list[9].path, "hero/tangseng/tangseng");
    int sheets = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : list) sheets += e.type == pathType::kPlistImage;
    EXPECT_EQ(sheets, 1);
    // Percentages are cut down, not rounded: 1 of 15 is 6.67 and gives 6, 7 of 15 is 46.67 and
    // gives 46, and only 15 of 15 gives 100.
    const int expected[] = {6, 13, 20, 26, 33, 40, 46, 53, 60, 66, 73, 80, 86, 93, 100};
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(LoadingScene::percentOf(i, 15), expected[i - 1]) << i;
}

TEST_F(LoadingTest, BattleListFollowsTheMapRecordOrderWithoutDeduplication) {
    auto* tmx = engine::tilemap::TileMap::createWithXml(kWaves, "tg1/waves.tmx");
    ASSERT_NE(tmx, nullptr);
    GameScene::_maplayer = LayerMap::createWithTileMap(tmx);
    // Balances the release in TearDown; without it the layer would be released once too often.
    GameScene::_maplayer->retain();
    // With both ids at -1 the call below has to pick a hero itself, and it writes that choice back
    // to _heroIDP01, which is checked after the list.
    GlobalsData::_heroIDP01 = -1;
    GlobalsData::_heroIDP02 = -1;
    auto list = LoadingScene::buildLoadList(0);
    // Names come from the id plus one: enemy id 9 gives enemy-010, id 0 gives enemy-01, and boss
    // type 2 gives BOSS-3. An id of -1 adds no entry.
    std::vector<std::string> expected = {
        "enemy/enemy-010/enemy-010",
        "enemy/enemy-01/enemy-01",    // first wave: ids 9 and 0
        "enemy/enemy-010/enemy-010",  // second wave: 9 again; 77 has no armature
        "boss/BOSS-3/BOSS-3",
        "decoanim/jar/jar",  // the picture and the missing animation add nothing
        "arm/dajitxanimation/dajitxanimation",
        "arm/shuziAnimation/shuziAnimation",
        "arm/shuziAnimation/hitshuziAnimation",
        "arm/screenanimation/screenanimation",
        "arm/arrowAnimation/arrowAnimation",
        "arm/1hskillword/1hskillword",
        "hero/wukong/wukong"};
    expected.insert(expected.end(), kTail.begin(), kTail.end());
    EXPECT_EQ(paths(list), expected);
    // Nobody chosen: hero 0 leads.
    EXPECT_EQ(GlobalsData::_heroIDP01, 0);

    // Fighting type 2 adds the transfer gate's armature right after the arrows. Each hero then
    // brings a skill-word entry numbered id plus one, followed by its own armature, player one
    // first: id 2 gives 3hskillword, then id 1 gives 2hskillword.
    GlobalsData::_curFightingType = 2;
    GlobalsData::_heroIDP01 = 2;
    GlobalsData::_heroIDP02 = 1;
    auto endless = paths(LoadingScene::buildLoadList(0));
    auto at = std::find(endless.begin(), endless.end(), "arm/transfergateAnimation/transfergateAnimation");
    // Has to stop the test on a miss, because the lines below read the neighbours of this
    // position.
    ASSERT_NE(at, endless.end());
    EXPECT_EQ(*(at - 1), "arm/arrowAnimation/arrowAnimation");
    EXPECT_EQ(*(at + 1), "arm/3hskillword/3hskillword");
    EXPECT_EQ(*(at + 2), "hero/tangseng/tangseng");
    EXPECT_EQ(*(at + 3), "arm/2hskillword/2hskillword");
    EXPECT_EQ(*(at + 4), "hero/longnv/longnv");
    // Same map and heroes, only the fighting type changes, so the missing gate entry in the second
    // list is due to that alone.
    GlobalsData::_curFightingType = 0;
    EXPECT_EQ(std::count(endless.begin(), endless.end(), "arm/transfergateAnimation/transfergateAnimation"),
              1);
    auto normal = paths(LoadingScene::buildLoadList(0));
    EXPECT_EQ(std::count(normal.begin(), normal.end(), "arm/transfergateAnimation/transfergateAnimation"), 0);
}

TEST_F(LoadingTest, UnreadableLevelMapKeepsTheCurrentSceneAndItsMap) {
    GlobalsData::_curLevel = 4;
    // A layer already in place, so the test can tell whether the failed call replaced or dropped
    // it.
    GameScene::_maplayer = LayerMap::create(0, 0);
    ASSERT_NE(GameScene::_maplayer, nullptr);
    GameScene::_maplayer->retain();
    LayerMap* before = GameScene::_maplayer;
    // Pointing the file system at a folder that does not exist makes the map for level 4
    // unreadable.
    engine::FileSystem::instance().setSearchPaths({"/nonexistent/"});
    engine::Scene* running = engine::Director::instance().getRunningScene();
    EXPECT_EQ(LoadingScene::createScene(0), nullptr);
    EXPECT_EQ(GameScene::_maplayer, before);
    EXPECT_EQ(engine::Director::instance().getRunningScene(), running);
    bool named = false;
    // One matching line among the logged errors is enough; the error has to name the map's path.
    for (const auto& e : errors_) named |= e.find("tg1/04.tmx") != std::string::npos;
    EXPECT_TRUE(named);
}

// The whole road: the real level 0 map, the real armatures through the
// engine's asynchronous loaders, one entry in flight, and the battle scene
// at the end.
TEST_F(LoadingTest, LevelZeroLoadsIntoTheBattleScene) {
    GlobalsData::_curLevel = 0;
    GlobalsData::_heroIDP01 = 0;
    LoadingScene* loading = LoadingScene::createScene(0);
    ASSERT_NE(loading, nullptr);
    // Keeps the loading scene alive after the director has moved on to the battle scene, since its
    // counters are still read then.
    engine::RefPtr<LoadingScene> hold(loading);
    auto& director = engine::Director::instance();
    director.runWithScene(loading);
    const int total = int(loading->getLoadList().size());
    ASSERT_GT(total, 10);
    int lastFinished = 0;
    // The cap on frames turns a stalled load into a failed check instead of an endless loop.
    for (int i = 0; i < 3000 && loading->getFinished() < total; ++i) {
        director.mainLoopStep(0.02f);
        // Started may run ahead of finished by one at most: the next entry waits until the current
        // one is done.
        EXPECT_LE(loading->getStarted() - loading->getFinished(), 1);
        EXPECT_GE(loading->getFinished(), lastFinished);
        lastFinished = loading->getFinished();
        // The 0.02 s steps are simulated and pass much faster in real time, so a short sleep gives
        // the asynchronous loaders time to work.
        if (loading->getFinished() < total) usleep(1000);
    }
    EXPECT_EQ(loading->getFinished(), total);
    // The switch of scenes may come some frames after the last entry has finished, so the running
    // scene is polled.
    for (int i = 0; i < 100 && !dynamic_cast<GameScene*>(director.getRunningScene()); ++i)
        director.mainLoopStep(0.02f);
    auto* battle = dynamic_cast<GameScene*>(director.getRunningScene());
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getGameRun(), nullptr);
    EXPECT_EQ(battle->getGameRun()->getHeroVector().size(), 1u);
    EXPECT_GT(GameScene::_sumWaveNum, 0);
    EXPECT_EQ(GameScene::limitRect.size, GameScene::_maplayer->getMapContentSize());
    // Two more seconds of battle time, to see that the opened level keeps running without being
    // lost at once.
    for (int i = 0; i < 100; ++i) director.mainLoopStep(0.02f);
    EXPECT_FALSE(GameScene::_isFail);
}
