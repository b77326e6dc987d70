// Drop rolls, pick-ups, the battle's pick-up record and the experience share.

#include <algorithm>

#include "../heroes_battle/heroes_env.h"
#include "battle/SpriteDropGoods.h"
#include "battle/SpriteEnemy.h"
#include "data/SpriteEquip.h"
#include "data/Task.h"
#include "engine/armature/armature_library.h"
#include "map/ObjItem.h"

namespace {

// Follows a drop from the roll that makes it to the profile that keeps it: coins, boxes and goods
// enter the run's object vector, a hero picks them up, and GameEpheData holds the gains until
// savedToDatabase moves them into GameData. The sharing of experience among heroes is checked at
// the end. Tests steer the odds by editing the shared ReadData rows and GameVariable, or by
// queueing the random draws. Such values and the object vector last beyond one drop, so loops
// reset what they count.
class DropsTest : public HeroEnvTest {
protected:
    std::vector<SpriteDropGoods*> drops() {
        std::vector<SpriteDropGoods*> out;
        // Other objects share this vector, so the class id is checked before the cast. The
        // vector's order is kept, and the coin comparison relies on it.
        for (SpriteBase* o : run_->getObjVector())
            if (o->getClassId() == SpriteBase::kClassDrop) out.push_back(static_cast<SpriteDropGoods*>(o));
        return out;
    }
    std::vector<int> coinValues() {
        std::vector<int> v;
        for (SpriteDropGoods* d : drops()) {
            // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
            // function that returns one.
            EXPECT_EQ(d->getType(), SpriteDropGoods::kTypeMoney);
            v.push_back(d->getIdOrVal());
        }
        return v;
    }
};

TEST_F(DropsTest, MoneySplitsIntoCoins) {
    struct Case {
        int money;
        std::vector<int> coins;
    };
    const Case cases[] = {{0, {}}, {9, {5, 1, 1, 1, 1}}, {27, {10, 10, 5, 1, 1}}, {10, {10}}};
    GameVariable::getInstance()->setMoneyPro(1.f);
    for (const Case& c : cases) {
        run_->getObjVector().clear();
        GameVariable::getInstance()->setMoneyNum(c.money);
        // Coins are paid out largest first from 10, 5 and 1: 27 gives 10, 10, 5, 1, 1, and 9 gives
        // one 5 and four 1s. An amount of 0 makes no coin.
        run_->dropMoney({500.f, 300.f});
        EXPECT_EQ(coinValues(), c.coins) << c.money;
    }
    run_->getObjVector().clear();
    GameVariable::getInstance()->setMoneyNum(9);
    // The amount of 9 made five coins above, so an empty field here is due to the chance alone.
    GameVariable::getInstance()->setMoneyPro(0.f);
    run_->dropMoney({500.f, 300.f});
    EXPECT_TRUE(drops().empty()) << "a chance of 0 never drops";
}

TEST_F(DropsTest, BoxesStopAtTheLevelsCap) {
    GlobalsData::_curLevel = 0;
    Drop* row = ReadData::getInstance()->getDrop(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(ReadData::getInstance()->getBox(row->xiangzi), nullptr);
    // With a chance of 1 the box roll cannot fail, which leaves the cap as the only limit.
    row->lv1 = 1.f;
    for (int cap : {0, 2}) {
        run_->getObjVector().clear();
        // The count is kept by the run and not derived from the vector, so clearing the vector
        // would not reopen the cap.
        run_->setDropEquipCount(0);
        row->equipnum = cap;
        // Six tries against a cap of 2 leave two boxes; a cap of 0 leaves none.
        for (int i = 0; i < 6; ++i) run_->dropEquip({500.f, 300.f});
        EXPECT_EQ(int(drops().size()), cap);
        EXPECT_EQ(run_->getDropEquipCount(), cap);
        for (SpriteDropGoods* d : drops()) {
            EXPECT_EQ(d->getType(), SpriteDropGoods::kTypeBox);
            EXPECT_EQ(d->getIdOrVal(), row->xiangzi);
            EXPECT_NE(d->getEquipItem(), nullptr);
            // dropEquip adds and tags the box itself, whereas tests that call
            // SpriteDropGoods::create have to add the drop on their own.
            EXPECT_EQ(d->getParent(), run_);
            EXPECT_EQ(d->getTag(), GameRun::kTagDrop);
        }
    }
}

TEST_F(DropsTest, GradeChainStopsAtTheFirstFailure) {
    GlobalsData::_curLevel = 0;
    Drop* row = ReadData::getInstance()->getDrop(0);
    ASSERT_NE(row, nullptr);
    row->lv2 = 0.5f;  // 50: a draw of 50 still wins, 51 does not
    row->lv3 = 0.5f;
    row->lv4 = 0.5f;
    row->lv5 = 0.5f;
    struct Case {
        std::vector<long> draws;
        int grade;
    };
    // Draws: item pick, then the grade rolls, then the arc.
    const Case cases[] = {{{0, 99}, 0}, {{0, 50, 99}, 1}, {{0, 10, 20, 30, 99}, 3}, {{0, 1, 1, 1, 1}, 4}};
    for (const Case& c : cases) {
        // The first draw picks the item and each further one is a grade roll against 50. With 0,
        // 50, 99 the 50 wins and the 99 fails, so the grade is 1. With four wins the grade is 4,
        // the top of the chain from lv2 to lv5.
        useRandom(c.draws);
        SpriteDropGoods* d =
            SpriteDropGoods::create(run_, SpriteDropGoods::kTypeBox, row->xiangzi, {0.f, 300.f});
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->getEquipItem(), nullptr);
        EXPECT_EQ(d->getEquipItem()->getGradeLevel(), c.grade);
    }
}

TEST_F(DropsTest, UnknownBoxOrGoodsDoesNotBringTheBattleDown) {
    SpriteDropGoods* box = SpriteDropGoods::create(run_, SpriteDropGoods::kTypeBox, 99999, {0.f, 300.f});
    ASSERT_NE(box, nullptr);
    // An id without a row still yields a drop, but its item is null, so code that reads the item
    // has to check for that.
    EXPECT_EQ(box->getEquipItem(), nullptr);
    SpriteDropGoods* goods = SpriteDropGoods::create(run_, SpriteDropGoods::kTypeGoods, 99999, {0.f, 300.f});
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->getGoodsItem(), nullptr);
    // A coin has no row to look up; the number is its value, and 7 works although dropMoney pays
    // in 10, 5 and 1.
    SpriteDropGoods* coin = SpriteDropGoods::create(run_, SpriteDropGoods::kTypeMoney, 7, {0.f, 300.f});
    ASSERT_NE(coin, nullptr);
}

TEST_F(DropsTest, ArcEndsOnTheGroundLine) {
    useRandom({350, 150});  // drift 350 % 400 - 200 = 150, rise 200 + 150
    SpriteDropGoods* d = SpriteDropGoods::create(run_, SpriteDropGoods::kTypeMoney, 5, {400.f, 260.f});
    run_->addChild(d);
    // 200 steps of 0.02 make 4 seconds, enough for the arc to finish.
    for (int i = 0; i < 200; ++i) engine::Director::instance().mainLoopStep(0.02f);
    EXPECT_NEAR(d->getPositionY(), 160.f, 0.01f);
    // The start at 400 plus the drift of 150 gives 550. The height ends at 160 whatever the start
    // and rise were.
    EXPECT_NEAR(d->getPositionX(), 550.f, 0.01f);
}

TEST_F(DropsTest, EndlessEnemiesDropMoneyOnly) {
    // The enemy's armature has to be loaded before SpriteEnemy::create can build on it.
    ASSERT_TRUE(engine::ArmatureLibrary::instance().loadResources("enemy/enemy-01/enemy-01"));
    GlobalsData::_curLevel = 0;
    Drop* row = ReadData::getInstance()->getDrop(0);
    ASSERT_NE(row, nullptr);
    // This chance and those below are all 1 and the cap is 10, so a kind that is missing was held
    // back by the fighting type and not by luck.
    row->lv1 = 1.f;
    row->equipnum = 10;
    row->goodspro = 1.f;
    GameVariable::getInstance()->setMoneyNum(1);
    GameVariable::getInstance()->setMoneyPro(1.f);
    addHero(0, 100.f, true);
    HeroTestEnemy* blow = HeroTestEnemy::make(1e7f, 380.f);
    // The attacker is a test enemy that carries the hero's class id, so no real hero has to
    // strike.
    blow->setClassId(SpriteBase::kClassHero);
    for (int type : {0, 2}) {
        GlobalsData::_curFightingType = type;
        run_->getObjVector().clear();
        run_->setDropEquipCount(0);
        ObjItem* rec = ObjItem::create();
        rec->setClassId(SpriteBase::kClassEnemy);
        rec->setType(0);
        rec->setPX(400.f);
        rec->setLv(1);
        rec->setView(300.f);
        SpriteEnemy* e = SpriteEnemy::create(nullptr, rec);
        ASSERT_NE(e, nullptr);
        run_->addChild(e);
        e->setVisible(true);
        e->setIsActivate(true);
        e->hurtBy(blow, 1.f, 0);
        // Drops come from a death; if the enemy survived, the list below would say nothing about
        // the fighting type.
        ASSERT_LE(e->getPro()[SpriteBase::kProHP], 0.f);
        std::vector<int> kinds;
        for (SpriteDropGoods* d : drops()) kinds.push_back(d->getType());
        // Sorted so that the order of dropping does not matter. The expected list must then follow
        // the rising values of the kind constants.
        std::sort(kinds.begin(), kinds.end());
        if (type == 2) {
            EXPECT_EQ(kinds, (std::vector<int>{SpriteDropGoods::kTypeMoney}));
        } else {
            EXPECT_EQ(kinds, (std::vector<int>{SpriteDropGoods::kTypeBox, SpriteDropGoods::kTypeGoods,
                                               SpriteDropGoods::kTypeMoney}));
        }
    }
}

TEST_F(DropsTest, HeroCollectsWithinThirtyPoints) {
    addHero(0, 100.f, true);
    struct Case {
        float x;
        bool taken;
    };
    // The hero stands at 100. Distances of 29 are taken and 30 are not, on both sides, so the
    // limit itself is outside.
    for (const Case& c : {Case{129.f, true}, Case{130.f, false}, Case{71.f, true}, Case{70.f, false}}) {
        // Starts a new record for each case; otherwise the 5 from an earlier coin would still be
        // counted.
        GameEpheData::endInstance();
        SpriteDropGoods* d = SpriteDropGoods::create(run_, SpriteDropGoods::kTypeMoney, 5, {c.x, 160.f});
        // create starts the throwing arc; stopping it keeps the coin at the x under test.
        d->stopAllActions();
        run_->addChild(d, 0, GameRun::kTagDrop);
        run_->getObjVector().pushBack(d);
        d->logicUpdate(0.02f);
        EXPECT_EQ(!d->getIsLogin(), c.taken) << c.x;
        EXPECT_EQ(GameEpheData::getInstance()->getEpheMoney(), c.taken ? 5 : 0) << c.x;
        // A taken coin leaves its parent at once but is queued in the remove vector, so that an
        // update running over the object vector does not lose an element under it.
        EXPECT_EQ(run_->getRemoveVector().contains(d), c.taken);
        EXPECT_EQ(d->getParent() == nullptr, c.taken);
        if (c.taken) {
            const auto& tasks = GameEpheData::getInstance()->getEqheTasks();
            ASSERT_EQ(tasks.count(4), 1u);
            // Picking up money also feeds task 4 with the coin's value.
            EXPECT_EQ(tasks.at(4).amount, 5);
        }
    }
}

TEST_F(DropsTest, CollectedBoxAndDrawingGoods) {
    addHero(0, 100.f, true);
    GlobalsData::_curLevel = 0;
    Drop* row = ReadData::getInstance()->getDrop(0);
    ASSERT_NE(row, nullptr);
    SpriteDropGoods* box =
        SpriteDropGoods::create(run_, SpriteDropGoods::kTypeBox, row->xiangzi, {100.f, 300.f});
    run_->addChild(box);
    ASSERT_NE(box->getEquipItem(), nullptr);
    // Read before the pick-up, so the check does not depend on the box keeping its item.
    const int equipId = box->getEquipItem()->getObjId();
    box->pickup();
    ASSERT_EQ(GameEpheData::getInstance()->getEqheEquips().size(), 1u);
    EXPECT_EQ(GameEpheData::getInstance()->getEqheEquips()[0].id, equipId);

    // The flag must start unset, or the check after the pick-up would prove nothing.
    ASSERT_FALSE(GameData::getInstance()->getRefDrawIsDrop(2));
    SpriteDropGoods* drawing = SpriteDropGoods::create(run_, SpriteDropGoods::kTypeGoods, 11, {100.f, 300.f});
    run_->addChild(drawing);
    drawing->pickup();
    EXPECT_TRUE(GameData::getInstance()->getRefDrawIsDrop(2));
    // Goods 11 unlocks drawing 2 and is still counted as ordinary goods.
    EXPECT_EQ(GameEpheData::getInstance()->getEqheGoods().at(11).count, 1);
}

TEST_F(DropsTest, PickupRecordMergesAndSavesOnce) {
    GameData* data = GameData::getInstance();
    // The profile may already hold money and items, so the checks below compare with these
    // starting values.
    const int money = data->getMoneyNum();
    const size_t bag = data->getEquipList().size();
    GameEpheData* ephe = GameEpheData::getInstance();
    ephe->addEpheMoney(30);
    ephe->addEpheMoney(12);
    ephe->addEqheGoods(3, 2);
    ephe->addEqheGoods(3, 5);
    // A null item is ignored: the record ends up with one piece of equipment, not two.
    ephe->addEqheEquip(nullptr);
    ephe->addEqheEquip(SpriteEquip::create(ReadData::getInstance()->getEquip(1), 2, 1, 1.2f));
    // The last argument chooses between replacing and adding. With false, 30 and then 12 leave 12;
    // with true, 1 and 1 make 2.
    ephe->addEqheTask(1, 30, false);
    ephe->addEqheTask(1, 12, false);
    ephe->addEqheTask(5, 1, true);
    ephe->addEqheTask(5, 1, true);
    EXPECT_EQ(ephe->getEpheMoney(), 42);
    ASSERT_EQ(ephe->getEqheGoods().size(), 1u);
    EXPECT_EQ(ephe->getEqheGoods().at(3).count, 7);
    EXPECT_EQ(ephe->getEqheEquips().size(), 1u);
    EXPECT_EQ(ephe->getEqheTasks().at(1).amount, 12);
    EXPECT_EQ(ephe->getEqheTasks().at(5).amount, 2);

    int goodsBefore = 0;
    // Sums over all entries with this id, so the result holds whether the profile merges goods or
    // keeps them in separate entries.
    for (const auto& [k, g] : data->getGoodsList())
        if (g->getObjId() == 3) goodsBefore += g->getNum();

    ephe->savedToDatabase();
    // Saving also ends the record, which is what keeps a second save from paying out twice.
    EXPECT_FALSE(GameEpheData::hasInstance());
    EXPECT_EQ(data->getMoneyNum(), money + 42);
    EXPECT_EQ(data->getEquipList().size(), bag + 1);
    int goodsAfter = 0;
    for (const auto& [k, g] : data->getGoodsList())
        if (g->getObjId() == 3) goodsAfter += g->getNum();
    EXPECT_EQ(goodsAfter, goodsBefore + 7);

    // Winning, then leaving the battle scene: the second save finds nothing.
    GameEpheData::getInstance()->savedToDatabase();
    EXPECT_EQ(data->getMoneyNum(), money + 42);
    EXPECT_EQ(data->getEquipList().size(), bag + 1);
}

TEST_F(DropsTest, ExperienceIsSharedAmongHeroesOnStage) {
    GlobalsData::_curLevel = 0;
    SceneData* row = ReadData::getInstance()->getSceneData(0);
    ASSERT_NE(row, nullptr);
    row->exp = 100;
    SpriteHero* a = addHero(0, 100.f, true);
    SpriteHero* b = addHero(1, 50.f, false);
    HeroTestEnemy* victim = HeroTestEnemy::make(1.f, 300.f);
    run_->addHeroExp(victim);
    // Two heroes on stage split the 100, 50 each.
    EXPECT_FLOAT_EQ(a->getCurExp(), 50.f);
    EXPECT_FLOAT_EQ(b->getCurExp(), 50.f);
    b->setIsLogin(false);
    run_->addHeroExp(victim);
    // With b off the stage, a gets the whole 100 on top of the 50, and b keeps what it had.
    EXPECT_FLOAT_EQ(a->getCurExp(), 150.f);
    EXPECT_FLOAT_EQ(b->getCurExp(), 50.f);
    a->setIsLogin(false);
    // Nobody is on stage and the victim is null: no share is paid and nothing may crash, which
    // also covers a split among 0 heroes.
    run_->addHeroExp(nullptr);
    EXPECT_FLOAT_EQ(a->getCurExp(), 150.f);
    // The prologue (-1) reads the fallback row.
    GlobalsData::_curLevel = -1;
    // Level -1 has no row of its own, so row 100 stands in: 150 + 7 = 157 shows that its value was
    // used.
    SceneData* fallback = ReadData::getInstance()->getSceneData(100);
    ASSERT_NE(fallback, nullptr);
    fallback->exp = 7;
    a->setIsLogin(true);
    run_->addHeroExp(victim);
    EXPECT_FLOAT_EQ(a->getCurExp(), 157.f);
}

}  // namespace
