#pragma once
// The result layer of a won level. It records the progress (level cleared,
// next level opened, best grade), rolls up four statistics of the run one
// after another, turns them into a grade (C, B, A, S or double S), offers up
// to three reward boxes on the hard difficulty and leads on to the card
// layer or back to the hub.
//
// Layout "10uisuccess.csb": 734 title, 733 body, rows i = 0..3 made of
// 736+i, 203+i and the number text 207+i, 735 grade holder, 100/101/102
// coin/equipment/yuanbao boxes, 196/198/200 box holders, 202 box-count
// panel with its number 743, closing nodes 742, 740 and the continue
// button 10.

#include <map>
#include <string>

#include "app/LayerBase.h"
#include "data/SpriteEquip.h"  // the box's item is held (RefPtr needs the whole type)
#include "engine/core/math.h"
#include "engine/core/ref.h"

class GameScene;

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class LayerSucceed : public LayerBase {
public:
    static constexpr int kTagTitle = 734;
    static constexpr int kTagBody = 733;
    static constexpr int kTagRowA = 736;     // + row
    static constexpr int kTagRowB = 203;     // + row
    static constexpr int kTagRowText = 207;  // + row
    static constexpr int kTagGradeHolder = 735;
    static constexpr int kTagBoxCoin = 100;
    static constexpr int kTagBoxEquip = 101;
    static constexpr int kTagBoxYuanBao = 102;
    static constexpr int kTagHolder0 = 196;
    static constexpr int kTagHolder1 = 198;
    static constexpr int kTagHolder2 = 200;
    static constexpr int kTagCountPanel = 202;
    static constexpr int kTagCountText = 743;
    static constexpr int kTagClose0 = 742;
    static constexpr int kTagClose1 = 740;
    static constexpr int kTagContinue = 10;
    static constexpr int kRowCount = 4;

    // Statistics of a run, as the evaluation reads them.
    struct RunStats {
        float time = 0.f;   // seconds
        float hpPer = 0.f;  // percent of hit points left
        int chain = 0;      // longest hit chain
        int deaths = 0;     // hero deaths
    };

    static LayerSucceed* create(GameScene* scene);
    ~LayerSucceed() override;

    bool init() override;
    void initData() override;
    void initView() override;
    bool logicUpdate(float dt) override;

    // Entry point: records the progress and plays the result sequence.
    void showSucceedAction();
    void touchEvent(engine::Ref* sender, TouchEventType type);

    // Sum of the four scores of the statistics taken (20 at the prologue's
    // end).
    int getEvalScroe() const;
    // Grade of getEvalScroe(): 4 from 20, 3 from 16, 2 from 10, 1 from 5,
    // else 0.
    int getEvalLevNum() const;
    static int evalScore(const RunStats& stats, bool shiWanEnd);
    static int gradeForScore(int score);
    // Reward boxes the hard difficulty gives for a grade (grade - 1 from 2).
    static int awardBoxes(int grade);
    // Box i (0 coin, 1 equipment, 2 yuanbao) is offered for this grade.
    static bool boxShown(int grade, int box);
    // Level states after clearing level `level` of difficulty `difficulty`
    // (task 0, cleared, the next levels opened); not for the prologue.
    static void recordLevelPass(int difficulty, int level);
    // Whether the card layer follows the result (host switches and the
    // save store's card flag; sets that flag when it says yes without the
    // channel switch).
    static bool isCardDue(int difficulty, int level);

    // Equipment grade from a drop row's chain: lv2 -> 1, lv3 -> 2, lv4 -> 3,
    // lv5 -> 4, stopping at the first failed roll.
    static int rollGradeChain(float lv2, float lv3, float lv4, float lv5);

    // ---- accessors ----
    int getBodyDataIndex() const { return BodyDataIndex; }
    void setBodyDataIndex(int v) { BodyDataIndex = v; }
    float getGameTime() const { return GameTime; }
    void setGameTime(float v) { GameTime = v; }
    float getHpPer() const { return HpPer; }
    void setHpPer(float v) { HpPer = v; }
    int getLianJiCount() const { return LianJiCount; }
    void setLianJiCount(int v) { LianJiCount = v; }
    int getSwingCount() const { return SwingCount; }
    void setSwingCount(int v) { SwingCount = v; }
    int getEvalLev() const { return EvalLev; }
    void setEvalLev(int v) { EvalLev = v; }
    int getAwardNum() const { return AwardNum; }
    void setAwardNum(int v) { AwardNum = v; }
    int getCoinNum() const { return CoinNum; }
    void setCoinNum(int v) { CoinNum = v; }
    int getYuanBaoNum() const { return YuanBaoNum; }
    void setYuanBaoNum(int v) { YuanBaoNum = v; }
    bool getIsShiWanEnd() const { return IsShiWanEnd; }
    void setIsShiWanEnd(bool v) { IsShiWanEnd = v; }
    bool isBoxOpened(int box) const { return box >= 0 && box < 3 && _opened[box]; }
    SpriteEquip* getBoxEquip() const { return _boxEquip.get(); }
    // The final values of the run (what the roll-up counts to).
    const RunStats& getRunStats() const { return _final; }
    // True while a statistics row is counting up.
    bool isRolling() const { return _rolling; }
    // The sequence is over and the continue button is pressed: the layer is
    // leaving (for the cards or the hub).
    bool isLeaving() const { return _leaving; }

protected:
    explicit LayerSucceed(GameScene* scene) : _scene(scene) {}
    void recordProgress();
    void startRow(int row);
    void rollStep();
    void showGrade();
    void showRewards();
    void showClosing();
    void openBox(int box);
    void flyReward(engine::Node* picture);
    std::string rowText(int row, float value) const;
    engine::Node* node(int tag) const;

    GameScene* _scene = nullptr;  // not owned
    int BodyDataIndex = 0;
    float GameTime = 0.f;
    float HpPer = 0.f;
    int LianJiCount = 0;
    int SwingCount = 0;
    int EvalLev = 0;
    int AwardNum = 0;
    int CoinNum = 0;
    int YuanBaoNum = 0;
    bool IsShiWanEnd = false;
    bool _opened[3] = {};
    engine::RefPtr<SpriteEquip> _boxEquip;
    RunStats _final;
    bool _rolling = false;
    bool _leaving = false;
    // Where the layout put each node the sequence moves, by tag.
    std::map<int, engine::Vec2> _home;
};
