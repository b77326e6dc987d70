// The result layer's evaluation, progress recording, roll-up and reward
// boxes, and the card layer's rules.

#include "battle_ui/LayerCard.h"
#include "battle_ui/LayerSucceed.h"
#include "data/SpriteEquip.h"
#include "data/Task.h"
#include "data/Tools.h"
#include "engine/ui/widgets.h"
#include "tests/battle_ui_hud/ui_env.h"

namespace ui = engine::ui;
using Stats = LayerSucceed::RunStats;

// Checks the result layer first through its static rules (score, grade, boxes, level progress,
// cards due), then through whole battles in which a test fills GameScene's static statistics and
// calls setShowLayerSucceed. That call evaluates and stores the result at once, so statistics and
// stored grades must be set before it, while the row roll-up and the boxes need further frames.
// The card tests open a battle the same way and turn cards directly on the layer. Levels are held
// in GameData as 0 for locked, 50 for open and 100 for cleared, with difficulty 0 for normal and 1
// for hard.
TEST(Evaluation, ScoreTableBoundaries) {
    // Everything else at its best (5 points each), so the total shows the
    // statistic under test.
    const Stats best{30.f, 100.f, 60, 0};
    // The distance from 20 is what the one changed statistic lost. At 60.1 s the total is 18, so
    // time gave 3 points instead of 5, and at 150.1 s it gave none. The pairs on either side of a
    // limit show that the limit itself belongs to the better band: 60.0 s still scores 5, and so
    // does 90 % of the hit points.
    const struct {
        Stats s;
        int score;
    } cases[] = {
        {{60.0f, 100.f, 60, 0}, 20},  {{60.1f, 100.f, 60, 0}, 18},  {{90.0f, 100.f, 60, 0}, 18},
        {{90.1f, 100.f, 60, 0}, 17},  {{120.0f, 100.f, 60, 0}, 17}, {{150.0f, 100.f, 60, 0}, 16},
        {{150.1f, 100.f, 60, 0}, 15}, {{30.f, 90.f, 60, 0}, 20},    {{30.f, 89.9f, 60, 0}, 18},
        {{30.f, 80.f, 60, 0}, 18},    {{30.f, 70.f, 60, 0}, 17},    {{30.f, 50.f, 60, 0}, 16},
        {{30.f, 49.9f, 60, 0}, 15},   {{30.f, 100.f, 59, 0}, 19},   {{30.f, 100.f, 40, 0}, 19},
        {{30.f, 100.f, 39, 0}, 18},   {{30.f, 100.f, 0, 0}, 18},    {{30.f, 100.f, 60, 1}, 18},
        {{30.f, 100.f, 60, 2}, 17},   {{30.f, 100.f, 60, 3}, 16},   {{30.f, 100.f, 60, 4}, 15},
    };
    EXPECT_EQ(LayerSucceed::evalScore(best, false), 20);
    for (const auto& c : cases)
        EXPECT_EQ(LayerSucceed::evalScore(c.s, false), c.score)
            << "t=" << c.s.time << " hp=" << c.s.hpPer << " chain=" << c.s.chain << " deaths=" << c.s.deaths;
    // The worst run still has the chain's 3 points.
    EXPECT_EQ(LayerSucceed::evalScore({500.f, 0.f, 0, 9}, false), 3);
    // The prologue's end is always 20.
    EXPECT_EQ(LayerSucceed::evalScore({500.f, 0.f, 0, 9}, true), 20);
}

TEST(Evaluation, GradesFromScores) {
    EXPECT_EQ(LayerSucceed::gradeForScore(LayerSucceed::evalScore({59.f, 100.f, 60, 0}, false)), 4);
    // A chain of 5 falls in the lowest chain band, which still gives 3 points: 5 + 5 + 3 + 5 = 18,
    // one grade below the top.
    EXPECT_EQ(LayerSucceed::evalScore({59.f, 100.f, 5, 0}, false), 18);
    EXPECT_EQ(LayerSucceed::gradeForScore(18), 3);
    // The pairs sit on both edges of the grade bands: up to 4, 5 to 9, 10 to 15, 16 to 19, and 20
    // alone. The list starts at 3 because the chain's minimum makes that the lowest total a run
    // can reach.
    const int grades[][2] = {{3, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {15, 2}, {16, 3}, {19, 3}, {20, 4}};
    for (const auto& g : grades) EXPECT_EQ(LayerSucceed::gradeForScore(g[0]), g[1]) << g[0];
}

// Boxes are added in a fixed order (coin, equipment, yuanbao), so box i is shown exactly when i is
// below the count. Grade 3 has 2 boxes: indexes 0 and 1 show, index 2 does not.
TEST(Evaluation, HardModeBoxesPerGrade) {
    const struct {
        int grade, boxes;
        bool coin, equip, yuanbao;
    } cases[] = {{0, 0, false, false, false},
                 {1, 0, false, false, false},
                 {2, 1, true, false, false},
                 {3, 2, true, true, false},
                 {4, 3, true, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayerSucceed::awardBoxes(c.grade), c.boxes) << c.grade;
        EXPECT_EQ(LayerSucceed::boxShown(c.grade, 0), c.coin) << c.grade;
        EXPECT_EQ(LayerSucceed::boxShown(c.grade, 1), c.equip) << c.grade;
        EXPECT_EQ(LayerSucceed::boxShown(c.grade, 2), c.yuanbao) << c.grade;
    }
}

class ResultsTest : public BattleUiTest {
protected:
    GameData* data() { return GameData::getInstance(); }
    // Flattens both difficulties into 72 values, normal levels first, so level l of difficulty d
    // sits at index d * 36 + l. Comparing two such lists catches a change to a level the test did
    // not think of.
    std::vector<int> allStates() {
        std::vector<int> out;
        for (int d = 0; d < 2; ++d)
            for (int l = 0; l < 36; ++l) out.push_back(data()->getLevelPass(d, l));
        return out;
    }
};

// A hard level needs two things cleared: the same level on normal and the hard level before it.
// Either may come last, so recording a normal level and recording a hard one must both look for a
// hard level to open. Here hard 1 opens from the hard side, after normal 1 was already cleared.
TEST_F(ResultsTest, ClearingANormalLevelOpensTheNextAndItsHardVersion) {
    data()->saveLevelPass(0, 0, 50);
    LayerSucceed::recordLevelPass(0, 0);
    EXPECT_EQ(data()->getLevelPass(0, 0), 100);
    EXPECT_EQ(data()->getLevelPass(0, 1), 50);
    EXPECT_EQ(data()->getLevelPass(1, 0), 50) << "hard 0 opens with normal 0";
    LayerSucceed::recordLevelPass(0, 1);
    EXPECT_EQ(data()->getLevelPass(1, 1), 0) << "hard 1 waits for hard 0";
    LayerSucceed::recordLevelPass(1, 0);
    EXPECT_EQ(data()->getLevelPass(1, 0), 100);
    EXPECT_EQ(data()->getLevelPass(1, 1), 50) << "hard 1 opens: normal 1 is cleared";
    LayerSucceed::recordLevelPass(1, 1);
    EXPECT_EQ(data()->getLevelPass(1, 2), 0) << "hard 2 waits for normal 2";
}

TEST_F(ResultsTest, Level35OpensNothing) {
    // Written before the first snapshot, so this preparation does not show up as a difference.
    data()->saveLevelPass(0, 35, 50);
    std::vector<int> before = allStates();
    LayerSucceed::recordLevelPass(0, 35);
    std::vector<int> after = allStates();
    // Index 35 is normal level 35, since the normal levels fill indexes 0 to 35.
    before[35] = 100;  // only level 35 itself changes (hard 35 waits for hard 34)
    EXPECT_EQ(after, before);
}

// Opening a level means storing 50, which would lower a neighbour that already stands at 100.
// Recording normal 2 reaches normal 3 and hard 2, and recording hard 2 reaches hard 3, so all of
// these are set to cleared beforehand.
TEST_F(ResultsTest, ReplayingAnEarlierLevelNeverLowersAClearedOne) {
    for (int l = 0; l <= 4; ++l) data()->saveLevelPass(0, l, 100);
    data()->saveLevelPass(1, 2, 100);
    data()->saveLevelPass(1, 3, 100);
    LayerSucceed::recordLevelPass(0, 2);
    LayerSucceed::recordLevelPass(1, 2);
    EXPECT_EQ(data()->getLevelPass(0, 3), 100);
    EXPECT_EQ(data()->getLevelPass(1, 2), 100);
    EXPECT_EQ(data()->getLevelPass(1, 3), 100);
}

TEST_F(ResultsTest, TaskZeroCountsLevelsClearedForTheFirstTimeInOrder) {
    TaskDB* task = data()->getTaskDB(0);
    ASSERT_NE(task, nullptr);
    // The counter's own value is used as the level to clear. If it starts at 0, clearing level 0
    // moves it to 1, and clearing level 0 again no longer matches it and leaves it at 1.
    const int start = task->nextnum;
    LayerSucceed::recordLevelPass(0, start);
    EXPECT_EQ(data()->getTaskDB(0)->nextnum, start + 1);
    LayerSucceed::recordLevelPass(0, start);  // a replay of the level just counted
    EXPECT_EQ(data()->getTaskDB(0)->nextnum, start + 1);
}

TEST(Cards, DueByTheHostSwitches) {
    // This test has no fixture and the switches are statics, so it restores the defaults itself,
    // before and after.
    GlobalsData::resetToDefaults();
    GlobalsData::_isChannel = true;
    const int normalYes[] = {3, 6, 7, 8, 9, 10, 12};
    // Level -1 is the prologue, which gets no cards.
    const int normalNo[] = {0, 1, 2, 4, 5, 11, 17, -1};
    for (int l : normalYes) EXPECT_TRUE(LayerSucceed::isCardDue(0, l)) << l;
    for (int l : normalNo) EXPECT_FALSE(LayerSucceed::isCardDue(0, l)) << l;
    const int hardYes[] = {1, 3, 5, 7, 9, 11};
    const int hardNo[] = {0, 2, 4, 6, 8};
    for (int l : hardYes) EXPECT_TRUE(LayerSucceed::isCardDue(1, l)) << l;
    for (int l : hardNo) EXPECT_FALSE(LayerSucceed::isCardDue(1, l)) << l;
    // Level 3 is due on both other difficulties, so the refusal can come only from the mode.
    EXPECT_FALSE(LayerSucceed::isCardDue(2, 3)) << "never in the endless mode";
    GlobalsData::resetToDefaults();
}

TEST_F(ResultsTest, WithoutTheChannelSwitchTheCardsComeOnceOnLevelOne) {
    GlobalsData::_isChannel = false;
    GlobalsData::_isWowOrYDDX = false;
    // Asking is not free of effects here: the call that answers true also sets the flag in
    // GameData, and the next call then answers false. Level 2 is asked first to show that a
    // refusal does not use up the one showing. A caller must therefore ask once and keep the
    // answer.
    EXPECT_FALSE(LayerSucceed::isCardDue(0, 2));
    EXPECT_TRUE(LayerSucceed::isCardDue(0, 1));
    EXPECT_TRUE(data()->getIsShowFPJL());
    EXPECT_FALSE(LayerSucceed::isCardDue(0, 1)) << "once only";
}

TEST_F(ResultsTest, ThePrologueEndsInADoubleSAndRecordsNoProgress) {
    ASSERT_TRUE(data()->getIsShiWan()) << "a fresh save has the prologue pending";
    ASSERT_NE(openBattle(-1, 0), nullptr);
    step(3);
    const std::vector<int> before = allStates();
    // By the ordinary table this run earns 0 + 0 + 3 + 0 = 3 points and grade 0, so a grade of 4
    // can come only from the prologue's fixed 20.
    GameScene::gameTime = 500.f;
    GameScene::_hpper = 0.1f;
    GameScene::_MaxLianJi = 2;
    GameScene::_SwingCount = 5;
    battle_->setShowLayerSucceed(true);
    LayerSucceed* result = battle_->getLayerSucceed();
    EXPECT_TRUE(result->getIsShiWanEnd());
    EXPECT_EQ(result->getEvalLev(), 4);
    EXPECT_FALSE(data()->getIsShiWan()) << "the prologue is no longer pending";
    EXPECT_EQ(allStates(), before);
    // The sequence runs to its end and shows two S pictures.
    stepSeconds(12.f);
    EXPECT_FALSE(result->getIsActionIng());
    engine::Node* holder = ui::findNodeByTag(result->getRootNode(), LayerSucceed::kTagGradeHolder);
    ASSERT_NE(holder, nullptr);
    ASSERT_FALSE(holder->getChildren().empty());
    // The holder's last child is the grade's own node, and the pictures are that node's children;
    // two of them make the double S.
    EXPECT_EQ(holder->getChildren().back()->getChildren().size(), 2u);
    ASSERT_FALSE(BattleSummary::entries().empty());
    EXPECT_EQ(BattleSummary::entries().back().result, "win");
    EXPECT_EQ(BattleSummary::entries().back().grade, 4);
}

TEST_F(ResultsTest, AResultRollsUpEachRowThenRecordsTheBestGrade) {
    data()->saveIsShiWan(false);
    ASSERT_NE(openBattle(0, 0), nullptr);
    step(3);
    // Stored before the layer is shown, because showing it compares and saves the grade
    // immediately.
    data()->saveEval(0, 0, 1);
    GameScene::gameTime = 0.f;
    GameScene::_hpper = 0.f;
    GameScene::_MaxLianJi = 7;
    GameScene::_SwingCount = 0;
    battle_->setShowLayerSucceed(true);
    LayerSucceed* result = battle_->getLayerSucceed();
    // 5 (time) + 0 (hp) + 3 (chain) + 5 (deaths) = 13: grade 2, better than 1.
    EXPECT_EQ(result->getEvalLev(), 2);
    EXPECT_EQ(data()->getEval(0, 0), 2);
    EXPECT_EQ(data()->getLevelPass(0, 0), 100);
    EXPECT_EQ(data()->getLevelPass(0, 1), 50);
    // Row texts are tagged by row number from kTagRowText. Row 2 is the chain, and the same number
    // is used by getBodyDataIndex while that row is being counted.
    auto* chainText = ui::findByTag<ui::Text>(result->getRootNode(), LayerSucceed::kTagRowText + 2);
    ASSERT_NE(chainText, nullptr);
    const std::string ci = Tools::getUTF8String("ci");
    std::vector<std::string> seen;
    // The end of the chain row is seen by the index moving on to 3. The limit of 400 frames turns
    // a stuck sequence into a failure instead of an endless loop.
    for (int i = 0; i < 400 && !(result->getBodyDataIndex() == 3); ++i) {
        step();
        // A text is collected only while the row is rolling and only when it differs from the last
        // one, so a number that stays for several frames counts once. The final 7 is missing from
        // the list because the row has stopped rolling when it appears.
        if (result->getBodyDataIndex() == 2 && result->isRolling() &&
            (seen.empty() || seen.back() != chainText->getString()))
            seen.push_back(chainText->getString());
    }
    // From 0, counted one a frame: 1, 2, ... 6 while rolling, then the final 7.
    std::vector<std::string> expected;
    for (int n = 0; n <= 6; ++n) expected.push_back(std::to_string(n) + ci);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(chainText->getString(), "7" + ci);
    stepSeconds(6.f);
    EXPECT_FALSE(result->getIsActionIng());
    EXPECT_TRUE(ui::findNodeByTag(result->getRootNode(), LayerSucceed::kTagContinue)->isVisible());
    // Grade 2 would earn a coin box in hard mode, so the hidden box shows that the difficulty
    // decides here.
    EXPECT_FALSE(ui::findNodeByTag(result->getRootNode(), LayerSucceed::kTagBoxCoin)->isVisible())
        << "no boxes on the normal difficulty";
    // A worse run later keeps the stored grade.
    GameScene::_MaxLianJi = 0;
    // With the hit points still at 0 the new total is 0 + 0 + 3 + 0 = 3, which is grade 0.
    GameScene::gameTime = 400.f;
    GameScene::_SwingCount = 9;
    // Evaluates again on the same layer from the current statics. The layer takes the new grade,
    // while the save keeps the better one.
    result->showSucceedAction();
    EXPECT_EQ(result->getEvalLev(), 0);
    EXPECT_EQ(data()->getEval(0, 0), 2);
}

TEST_F(ResultsTest, HardModeBoxesOpenOnceAndPay) {
    data()->saveIsShiWan(false);
    data()->saveLevelPass(1, 0, 50);
    ASSERT_NE(openBattle(0, 0, -1, 1), nullptr);
    step(3);
    GameScene::gameTime = 30.f;
    // The battle keeps hit points as a fraction, whereas the score table works in percent: 1
    // stands for 100 and gives the full 5 points.
    GameScene::_hpper = 1.f;
    GameScene::_MaxLianJi = 60;
    GameScene::_SwingCount = 0;
    battle_->setShowLayerSucceed(true);
    LayerSucceed* result = battle_->getLayerSucceed();
    ASSERT_EQ(result->getEvalLev(), 4);
    stepSeconds(14.f);
    EXPECT_EQ(result->getAwardNum(), 3);
    engine::Node* root = result->getRootNode();
    for (int tag : {LayerSucceed::kTagBoxCoin, LayerSucceed::kTagBoxEquip, LayerSucceed::kTagBoxYuanBao})
        EXPECT_TRUE(ui::findNodeByTag(root, tag)->isVisible()) << tag;
    // Read after the sequence has run, so the difference below is the coin box's payment alone.
    const int gold = data()->getMoneyNum();
    auto* coin = ui::findByTag<ui::Widget>(root, LayerSucceed::kTagBoxCoin);
    result->touchEvent(coin, ui::TouchEventType::Ended);
    EXPECT_TRUE(result->isBoxOpened(0));
    EXPECT_GT(result->getCoinNum(), 0);
    EXPECT_EQ(data()->getMoneyNum(), gold + result->getCoinNum());
    EXPECT_FALSE(coin->isEnabled());
    // The handler is called directly, so the disabled widget does not hold the touch back. The
    // handler itself has to refuse a box that is already open, or the coins would be paid twice.
    result->touchEvent(coin, ui::TouchEventType::Ended);  // opened boxes stay shut
    EXPECT_EQ(data()->getMoneyNum(), gold + result->getCoinNum());
    auto* equip = ui::findByTag<ui::Widget>(root, LayerSucceed::kTagBoxEquip);
    result->touchEvent(equip, ui::TouchEventType::Ended);
    ASSERT_NE(result->getBoxEquip(), nullptr);
    EXPECT_GE(result->getBoxEquip()->getGradeLevel(), 0);
    EXPECT_LE(result->getBoxEquip()->getGradeLevel(), 4);
}

class CardTest : public BattleUiTest {
protected:
    // Returns null when the battle does not open. GoogleTest's ASSERT macros work only in
    // functions returning void, so the check is left to the calling test. It must run before data_
    // is used.
    LayerCard* open() {
        GlobalsData::_isChannel = true;
        data_ = GameData::getInstance();
        data_->saveIsShiWan(false);
        // Normal level 3 is one of the levels where cards are due with the channel switch on.
        if (!openBattle(3, 0)) return nullptr;
        step(3);
        battle_->setShowLayerCard(true);
        return battle_->getCardLayer();
    }
    // The length is passed separately because an array parameter is only a pointer, and the tables
    // differ in size: 28 entries in B, 18 in A and C.
    static bool inTable(const int* t, int n, int v) {
        for (int i = 0; i < n; ++i)
            if (t[i] == v) return true;
        return false;
    }
    GameData* data_ = nullptr;
};

TEST_F(CardTest, TheFirstCardGivesGradeOneEquipmentTheOthersAreOnlyShown) {
    LayerCard* cards = open();
    ASSERT_NE(cards, nullptr);
    const int gold = data_->getMoneyNum();
    cards->turnCommonCard(2);
    const LayerCard::Card& first = cards->getCard(2);
    EXPECT_EQ(first.kind, LayerCard::kEquip);
    EXPECT_EQ(first.grade, 1);
    EXPECT_TRUE(inTable(LayerCard::kTableB, 28, first.value));
    EXPECT_TRUE(first.taken);
    int equip = 0, yuanbao = 0, goldCards = 0;
    for (int i = 0; i < LayerCard::kCommonCount; ++i) {
        const LayerCard::Card& c = cards->getCard(i);
        EXPECT_TRUE(c.turned) << i;
        // The chosen card was checked above and is left out of the counts, which is why 1 is added
        // to the equipment count below.
        if (i == 2) continue;
        EXPECT_FALSE(c.taken) << "revealed, not given: " << i;
        if (c.kind == LayerCard::kEquip) {
            ++equip;
            EXPECT_EQ(c.grade, 2);
            EXPECT_TRUE(inTable(LayerCard::kTableC, 18, c.value));
        }
        if (c.kind == LayerCard::kGold) {
            ++goldCards;
            EXPECT_EQ(c.value, 2000);
        }
        if (c.kind == LayerCard::kYuanBao) {
            ++yuanbao;
            EXPECT_EQ(c.value, 250);
        }
    }
    EXPECT_LE(goldCards, 1) << "gold only while no gold card is out";
    EXPECT_LE(yuanbao, 1) << "yuanbao only while none is out";
    EXPECT_LE(equip + 1, 3) << "equipment only while at most two are out before it";
    // Revealing a gold card must not pay it; the money comes with taking.
    EXPECT_EQ(data_->getMoneyNum(), gold);

    // Take all gives the rest.
    int expectGold = gold;
    // At most one gold card can be out, so the expected sum is either unchanged or 2000 higher.
    for (int i = 0; i < LayerCard::kCommonCount; ++i)
        if (cards->getCard(i).kind == LayerCard::kGold) expectGold += cards->getCard(i).value;
    cards->takeAll();
    // A card of kind kNone holds nothing to give and must stay untaken.
    for (int i = 0; i < LayerCard::kCommonCount; ++i)
        EXPECT_EQ(cards->getCard(i).taken, cards->getCard(i).kind != LayerCard::kNone) << i;
    EXPECT_EQ(data_->getMoneyNum(), expectGold);
    EXPECT_FALSE(ui::findNodeByTag(cards->getRootNode(), LayerCard::kTagTakeAll0)->isVisible());
}

TEST_F(CardTest, TheBonusCardGivesGradeThreeAndTreatsTheFirstCommonCardAsFirst) {
    LayerCard* cards = open();
    ASSERT_NE(cards, nullptr);
    cards->turnBonusCard();
    const LayerCard::Card& bonus = cards->getCard(LayerCard::kBonusIndex);
    EXPECT_EQ(bonus.kind, LayerCard::kEquip);
    EXPECT_EQ(bonus.grade, 3);
    EXPECT_TRUE(inTable(LayerCard::kTableA, 18, bonus.value));
    EXPECT_TRUE(bonus.taken);
    // No common card has been turned by hand, so card 0 takes the part of the first card: grade 1
    // and given, not just revealed.
    EXPECT_EQ(cards->getCard(0).kind, LayerCard::kEquip);
    EXPECT_EQ(cards->getCard(0).grade, 1);
    EXPECT_TRUE(cards->getCard(0).taken);
    for (int i = 0; i < LayerCard::kCommonCount; ++i) EXPECT_TRUE(cards->getCard(i).turned) << i;
    // Turning again changes nothing.
    const LayerCard::Card copy = cards->getCard(LayerCard::kBonusIndex);
    // `copy` is held by value. A reference such as `bonus` could follow the layer's card, and the
    // comparison would then pass whatever the second turn did.
    cards->turnBonusCard();
    EXPECT_EQ(cards->getCard(LayerCard::kBonusIndex).value, copy.value);
}
