/*
 * Records a won battle and plays its result screen as a chain of timed steps. showSucceedAction()
 * stores the progress and starts the first statistics row; logicUpdate() counts a row up through
 * rollStep(), which starts the next one or, after the last, showGrade(). On the hard difficulty
 * showRewards() comes next, and showClosing() ends the chain by bringing in the continue button.
 * The callbacks that link the steps run on the layer itself when a layout node is missing, so a
 * gap in the layout does not stall the chain. Progress is stored before the animation, a box's
 * contents only when it is opened.
 */
#include "battle_ui/LayerSucceed.h"

#include "app/GameScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle/GameRun.h"
#include "battle_ui/BattleSummary.h"
#include "data/GameData.h"
#include "data/GameRandom.h"
#include "data/ReadData.h"
#include "data/SpriteEquip.h"
#include "data/Task.h"
#include "data/Tools.h"
#include "engine/armature/armature.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"
#include "platform/TDSendData.h"
#if __has_include("battle/GameEpheData.h")
#include "battle/GameEpheData.h"
#define JW_SUCCEED_HAVE_EPHE 1
#endif

using engine::Vec2;
namespace ui = engine::ui;

namespace {
// Indexed by grades 0 to 3. Grade 4 has no entry of its own: showGrade() shows the last picture
// twice for it.
const char* const kGradePictures[4] = {"image/_scorec.png", "image/_scoreb.png", "image/_scorea.png",
                                       "image/_scores.png"};
constexpr int kRewardArmatureTag = 7301;
constexpr int kGradePictureTag = 7302;

engine::Size visible() { return engine::Director::instance().getVisibleSize(); }

// The level's drop row: levels above 35 (the prologue's -1 included, as an
// unsigned number) share row 1000.
Drop* dropRowOf(int level) {
    const unsigned u = static_cast<unsigned>(level);
    return ReadData::getInstance()->getDrop(u > 35u ? 1000 : level);
}
}  // namespace

LayerSucceed* LayerSucceed::create(GameScene* scene) {
    auto* layer = new LayerSucceed(scene);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerSucceed::~LayerSucceed() = default;

bool LayerSucceed::init() {
    if (!LayerBase::init()) return false;
    initData();
    initView();
    return true;
}

void LayerSucceed::initData() {
    for (bool& o : _opened) o = false;
    _boxEquip = nullptr;
}

engine::Node* LayerSucceed::node(int tag) const {
    engine::Node* root = getRootNode();
    return root ? ui::findNodeByTag(root, tag) : nullptr;
}

void LayerSucceed::initView() {
    const engine::Size vs = visible();
    // The dimmer is twice the visible size and shifted back by half of it, so it reaches half a
    // screen past each edge: at a width of 960 it spans -480 to 1440. It is added before the
    // layout so that it draws behind it.
    auto* dim = engine::LayerColor::create({0, 0, 0, 100}, vs.width * 2, vs.height * 2);
    dim->setPosition({-vs.width / 2, -vs.height / 2});
    addChild(dim);
    ui::Widget* root = ui::LayoutReader::load("10uisuccess.csb");
    if (!root) return;  // logged by the reader
    setRootNode(root);
    addChild(root);
    for (int tag : {kTagBoxCoin, kTagBoxEquip, kTagBoxYuanBao, kTagContinue}) {
        if (auto* button = ui::findByTag<ui::Widget>(root, tag))
            button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchEvent(s, t); });
    }
    // The sequence moves nodes off screen and slides them back, so their layout positions must be
    // taken here, before anything moves. Only direct children of the root are recorded; a node
    // that the sequence is to move has to be one of them.
    for (engine::Node* child : root->getChildren()) _home[child->getTag()] = child->getPosition();
}

// ---------------------------------------------------------------- evaluation

int LayerSucceed::evalScore(const RunStats& s, bool shiWanEnd) {
    // The end of the prologue gets the full score whatever the statistics say, which
    // gradeForScore() turns into grade 4.
    if (shiWanEnd) return 20;
    // Each statistic adds at most 5. A run of 75 seconds with 85 percent hit points, a chain of 45
    // and one death scores 3 + 3 + 4 + 3 = 13, which is grade 2.
    int score = 0;
    if (s.time <= 60.f)
        score += 5;
    else if (s.time <= 90.f)
        score += 3;
    else if (s.time <= 120.f)
        score += 2;
    else if (s.time <= 150.f)
        score += 1;
    if (s.hpPer >= 90.f)
        score += 5;
    else if (s.hpPer >= 80.f)
        score += 3;
    else if (s.hpPer >= 70.f)
        score += 2;
    else if (s.hpPer >= 50.f)
        score += 1;
    // The chain is the one statistic that never scores 0: even without a hit it gives 3, so the
    // sum lies between 3 and 20.
    if (s.chain >= 60)
        score += 5;
    else if (s.chain >= 40)
        score += 4;
    else
        score += 3;
    if (s.deaths <= 0)
        score += 5;
    else if (s.deaths == 1)
        score += 3;
    else if (s.deaths == 2)
        score += 2;
    else if (s.deaths == 3)
        score += 1;
    return score;
}

int LayerSucceed::gradeForScore(int score) {
    // 20 is reached only with the top score in all four statistics; a single step down in one of
    // them already means grade 3 or less.
    if (score >= 20) return 4;
    if (score >= 16) return 3;
    if (score >= 10) return 2;
    if (score >= 5) return 1;
    return 0;
}

int LayerSucceed::getEvalScroe() const { return evalScore(_final, IsShiWanEnd); }
int LayerSucceed::getEvalLevNum() const { return gradeForScore(getEvalScroe()); }

int LayerSucceed::awardBoxes(int grade) { return grade >= 2 ? grade - 1 : 0; }
// Grade 2 offers box 0, grade 3 boxes 0 and 1, grade 4 all three. The number of boxes has to match
// awardBoxes(), whose result is shown as the count.
bool LayerSucceed::boxShown(int grade, int box) { return grade - box - 2 >= 0; }

int LayerSucceed::rollGradeChain(float lv2, float lv3, float lv4, float lv5) {
    const float chain[4] = {lv2, lv3, lv4, lv5};
    int grade = 0;
    for (float p : chain) {
        // A chance of 0.25 is rolled as 25 out of 100; fractions of a percent are cut off. Each
        // roll is reached only if those before it succeeded, so a high lv5 has no effect when lv2
        // fails.
        if (!Tools::isHappened(static_cast<int>(p * 100.f), 100)) break;
        ++grade;
    }
    return grade;
}

// ---------------------------------------------------------------- progress

void LayerSucceed::recordLevelPass(int d, int level) {
    GameData* data = GameData::getInstance();
    // The task check comes before the difficulty check, so a win in the endless mode can complete
    // the task too.
    if (TaskDB* task0 = data->getTaskDB(0); task0 && level >= task0->nextnum)
        Task::getInstance()->completeTask(0, 1);
    if (d != 0 && d != 1) {
        // The endless mode has no level states of its own.
        engine::logWarning("result: no level progress for fighting type %d", d);
        return;
    }
    if (level < 0) return;
    // A stored state of 100 means cleared and 50 means open. The comparisons with 50 below keep an
    // already cleared level from falling back to open when an earlier one is won again.
    data->saveLevelPass(d, level, 100);
    if (d == 0) {
        // The last level that can be opened is 35, so nothing follows a win there.
        if (level <= 34 && data->getLevelPass(0, level + 1) < 50) data->saveLevelPass(0, level + 1, 50);
        // A hard level needs its own normal level and the hard level before it cleared; hard level
        // 0 needs only the normal one. Either win can come last, so this branch and the one below
        // each check the other half. Winning normal level 5 opens hard level 5 if hard level 4 is
        // at 100.
        if (data->getLevelPass(1, level) < 50 && (level == 0 || data->getLevelPass(1, level - 1) == 100))
            data->saveLevelPass(1, level, 50);
    } else {
        if (level <= 34 && data->getLevelPass(0, level + 1) == 100 && data->getLevelPass(1, level + 1) < 50)
            data->saveLevelPass(1, level + 1, 50);
    }
}

void LayerSucceed::recordProgress() {
    GameData* data = GameData::getInstance();
    const int d = GlobalsData::_curFightingType;
    const int level = GlobalsData::_curLevel;
    // The end of the prologue only clears its flag; it changes no level state and stores no grade.
    if (IsShiWanEnd)
        data->saveIsShiWan(false);
    else
        recordLevelPass(d, level);

    _final.time = GameScene::gameTime;
    // The scene keeps the hit points as a fraction, while the evaluation thresholds are in
    // percent: 0.85 becomes 85.
    _final.hpPer = GameScene::_hpper * 100.f;
    _final.chain = GameScene::_MaxLianJi;
    _final.deaths = GameScene::_SwingCount;
    // The grade is worked out from _final, so the four values above must be filled in first.
    EvalLev = getEvalLevNum();
    if (!IsShiWanEnd) {
        // A grade is stored only if it beats the one already held, so replaying a level badly does
        // not lower it. The endless mode and negative levels have no stored grade.
        if ((d == 0 || d == 1) && level >= 0 && EvalLev > data->getEval(d, level))
            data->saveEval(d, level, EvalLev);
#ifdef JW_SUCCEED_HAVE_EPHE
        GameEpheData::getInstance()->savedToDatabase();
#endif
        data->saveSystemVariates();
    }
    // These counters are what the rows display while rolling up; they start from 0, and the
    // targets stay in _final.
    GameTime = 0.f;
    HpPer = 0.f;
    LianJiCount = 0;
    SwingCount = 0;
}

// ---------------------------------------------------------------- sequence

void LayerSucceed::showSucceedAction() {
    setIsActionIng(true);
    _leaving = false;
    _rolling = false;
    TDSendData::getInstance()->onLevelCompleted(GlobalsData::_curLevel);
    engine::Node* root = getRootNode();
    if (root)
        for (engine::Node* child : root->getChildren()) child->setVisible(false);
    // Must be read before recordProgress(), which clears the stored flag. The later steps use this
    // copy.
    IsShiWanEnd = GameData::getInstance()->getIsShiWan();
    recordProgress();
    // Needs the grade that recordProgress() has just set.
    BattleSummary::win(EvalLev);
    if (_scene && _scene->getGameRun()) _scene->getGameRun()->saveData();
    if (!root) {
        // Nothing to show: the player still gets the continue path.
        setIsActionIng(false);
        return;
    }
    const engine::Size vs = visible();

    if (engine::Node* title = node(kTagTitle)) {
        title->setVisible(true);
        const Vec2 home = _home[kTagTitle];
        // The title starts in the middle of the screen at triple size. Its position counts in its
        // parent's coordinates, so the screen centre is converted first.
        title->setPosition(title->getParent()->convertToNodeSpace({vs.width / 2, vs.height / 2}));
        title->setScale(3.f);
        title->runAction(
            engine::Sequence::create(engine::EaseBackInOut::create(engine::ScaleTo::create(0.2f, 1.f)),
                                     engine::DelayTime::create(0.5f),
                                     engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, home))));
    }
    if (engine::Node* body = node(kTagBody)) {
        body->setVisible(true);
        body->setOpacity(0);
        body->runAction(engine::EaseBounceIn::create(engine::FadeIn::create(2.f)));
    }
    startRow(0);
}

std::string LayerSucceed::rowText(int row, float value) const {
    const std::string n = Tools::intToString(static_cast<int>(value));
    switch (row) {
        case 0:
            return n + "s";
        case 1:
            return n + "%";
        default:
            return n + Tools::getUTF8String("ci");
    }
}

void LayerSucceed::startRow(int row) {
    BodyDataIndex = row;
    const float w = visible().width;
    engine::Node* last = nullptr;
    for (int tag : {kTagRowA + row, kTagRowB + row, kTagRowText + row}) {
        engine::Node* n = node(tag);
        if (!n) continue;
        const Vec2 home = _home[tag];
        n->setVisible(true);
        // The row's nodes start one screen width to the left and slide home together in 0.5 s.
        n->setPosition({home.x - w, home.y});
        n->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(0.5f, home)));
        last = n;
    }
    if (auto* text = dynamic_cast<ui::Text*>(node(kTagRowText + row))) text->setString(rowText(row, 0.f));
    // Counting starts only after the slide. The delay runs beside the move on the last node found
    // and has the same length, so the two must be changed together.
    auto begin = engine::CallFunc::create([this] { _rolling = true; });
    if (last)
        last->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), begin));
    else
        runAction(begin);
}

void LayerSucceed::rollStep() {
    const int row = BodyDataIndex;
    float value = 0.f, target = 0.f;
    switch (row) {
        case 0:
            // A tenth of the target per update, whatever dt is, so the row takes about ten updates
            // for a short run and a long one alike.
            GameTime += _final.time / 10.f;
            value = GameTime;
            target = _final.time;
            break;
        case 1:
            HpPer += _final.hpPer / 10.f;
            value = HpPer;
            target = _final.hpPer;
            break;
        case 2: {
            // Whole steps of a tenth, but at least 1, or a chain below 10 would never advance. A
            // chain of 47 moves by 4 and passes its target on the twelfth step, at 48.
            int step = _final.chain / 10;
            if (step < 1) step = 1;
            LianJiCount += step;
            value = float(LianJiCount);
            target = float(_final.chain);
            break;
        }
        default:
            SwingCount += 1;
            value = float(SwingCount);
            target = float(_final.deaths);
            break;
    }
    auto* text = dynamic_cast<ui::Text*>(node(kTagRowText + row));
    // The target is written instead of the running value, which hides an overshoot such as 48 for
    // 47. With a target of 0 the first step already ends the row and shows 0.
    if (value >= target) {
        if (text) text->setString(rowText(row, target));
        // Counting pauses here; the callback in startRow() turns it on again once the next row is
        // in place.
        _rolling = false;
        if (row + 1 < kRowCount)
            startRow(row + 1);
        else
            showGrade();
    } else if (text) {
        text->setString(rowText(row, value));
    }
}

bool LayerSucceed::logicUpdate(float dt) {
    LayerBase::logicUpdate(dt);
    if (_rolling && isVisible()) rollStep();
    return true;
}

void LayerSucceed::showGrade() {
    const engine::Size vs = visible();
    engine::Node* holder = node(kTagGradeHolder);
    // Runs after the grade has landed. Only the hard difficulty goes through the reward boxes; the
    // others wait 0.3 s and close.
    auto next = engine::CallFunc::create([this] {
        if (GlobalsData::_curFightingType == 1)
            showRewards();
        else
            runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                               engine::CallFunc::create([this] { showClosing(); })));
    });
    if (!holder) {
        runAction(next);
        return;
    }
    const Vec2 home = _home[kTagGradeHolder];
    holder->setVisible(true);
    holder->setPosition({home.x - vs.width / 2, home.y});
    holder->runAction(engine::MoveTo::create(0.3f, home));
    // Clears the pictures of an earlier showing so that two grades are not stacked on the holder.
    holder->removeChildByTag(kGradePictureTag);
    auto* group = engine::Node::create();
    holder->addChild(group, 1, kGradePictureTag);
    // Grade 4 must take this path, since the picture table ends at index 3.
    const bool doubleS = EvalLev >= 4 || IsShiWanEnd;
    const int pictures = doubleS ? 2 : 1;
    const char* file = kGradePictures[doubleS ? 3 : (EvalLev < 0 ? 0 : EvalLev)];
    for (int i = 0; i < pictures; ++i) {
        auto* picture = engine::Sprite::create(file);
        if (!picture) {
            engine::logWarning("result: missing picture %s", file);
            continue;
        }
        // Half a width to either side puts the two pictures edge to edge around the centre: at a
        // width of 100 they sit at -50 and 50.
        if (pictures == 2) picture->setPositionX((i == 0 ? -0.5f : 0.5f) * picture->getContentSize().width);
        group->addChild(picture);
    }
    group->setScale(3.f);
    group->runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.5f)), next));
}

void LayerSucceed::showRewards() {
    const engine::Size vs = visible();
    AwardNum = awardBoxes(EvalLev);
    if (engine::Node* panel = node(kTagCountPanel)) {
        const Vec2 home = _home[kTagCountPanel];
        panel->setVisible(true);
        panel->setPosition({home.x - vs.width / 2, home.y});
        panel->runAction(engine::MoveTo::create(0.3f, home));
    }
    if (auto* count = dynamic_cast<ui::Text*>(node(kTagCountText)))
        count->setString(Tools::intToString(AwardNum));
    auto boxes = engine::CallFunc::create([this] {
        const engine::Size size = visible();
        const int boxTags[3] = {kTagBoxCoin, kTagBoxEquip, kTagBoxYuanBao};
        const int holderTags[3] = {kTagHolder0, kTagHolder1, kTagHolder2};
        for (int i = 0; i < 3; ++i) {
            if (!boxShown(EvalLev, i)) continue;
            for (int tag : {holderTags[i], boxTags[i]}) {
                engine::Node* n = node(tag);
                if (!n) continue;
                const Vec2 home = _home[tag];
                n->setVisible(true);
                n->setPosition({home.x + size.width / 2, home.y});
                // A box and its holder move together, and each further pair takes 0.1 s longer:
                // 0.3, 0.4 and 0.5 s. The 0.5 s wait below lets the slowest arrive before the
                // closing nodes come in.
                n->runAction(
                    engine::EaseBackIn::create(engine::MoveTo::create(0.3f + 0.1f * float(i), home)));
            }
        }
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] { showClosing(); })));
    });
    runAction(engine::Sequence::create(engine::DelayTime::create(0.6f), boxes));
}

void LayerSucceed::showClosing() {
    const engine::Size vs = visible();
    const bool hard = GlobalsData::_curFightingType == 1;
    engine::Node* last = nullptr;
    for (int tag : {kTagClose0, kTagClose1, kTagContinue}) {
        // Outside the hard difficulty only the continue button comes in.
        if (!hard && tag != kTagContinue) continue;
        engine::Node* n = node(tag);
        if (!n) continue;
        const Vec2 home = _home[tag];
        n->setVisible(true);
        n->setPosition({home.x, home.y - vs.height / 2});
        n->runAction(engine::MoveTo::create(0.3f, home));
        last = n;
    }
    // The action flag raised in showSucceedAction() is lowered only here, or by its early return
    // without a layout.
    auto done = engine::CallFunc::create([this] { setIsActionIng(false); });
    if (last)
        last->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), done));
    else
        runAction(done);
}

// ---------------------------------------------------------------- buttons

bool LayerSucceed::isCardDue(int d, int level) {
    if (GlobalsData::_isChannel) {
        // On normal, level 3 and then every level from 6 on except the last of each six: 6 to 10
        // yes, 11 no, 12 to 16 yes, 17 no.
        if (d == 0) return level == 3 || (level > 5 && level % 6 != 5);
        // In effect the odd levels: 1, 3, 5, 7 and so on.
        if (d == 1) return level >= 0 && (level % 6 == 1 || level % 6 == 3 || level % 6 == 5);
        return false;
    }
    const int once = GlobalsData::_isWowOrYDDX ? 4 : 1;
    GameData* data = GameData::getInstance();
    if (level != once || data->getIsShowFPJL()) return false;
    // The answer is yes only once per save, and asking uses it up, so call this only when the
    // result is acted on.
    data->saveIsShowFPJL(true);
    return true;
}

void LayerSucceed::touchEvent(engine::Ref* sender, TouchEventType type) {
    if (isScriptTeach(sender, type)) return;
    auto* n = dynamic_cast<engine::Node*>(sender);
    if (!n) return;
    if (type == TouchEventType::Began) {
        Audio::getInstance()->playUISound(0);
        return;
    }
    if (type != TouchEventType::Ended) return;
    switch (n->getTag()) {
        case kTagBoxCoin:
            openBox(0);
            break;
        case kTagBoxEquip:
            openBox(1);
            break;
        case kTagBoxYuanBao:
            openBox(2);
            break;
        case kTagContinue: {
            // A second press must not get through: isCardDue() may already have set its flag,
            // would then answer no, and the hub would be scheduled on top of the card layer.
            if (_leaving) return;
            _leaving = true;
            GameData::getInstance()->saveSystemVariates();
            if (isCardDue(GlobalsData::_curFightingType, GlobalsData::_curLevel)) {
                if (_scene) _scene->setShowLayerCard(true);
            } else if (_scene) {
                // The call is scheduled on the battle scene and captures only that scene, so it
                // does not depend on this layer still being there.
                GameScene* scene = _scene;
                scene->scheduleOnce([scene](float dt) { scene->gotoGameUI(dt); }, 0.f, "gotoGameUI");
            }
            break;
        }
        default:
            break;
    }
}

void LayerSucceed::openBox(int box) {
    if (box < 0 || box > 2 || _opened[box]) return;
    // Checked again here, so a press on a box that the grade does not offer gives nothing.
    if (GlobalsData::_curFightingType != 1 || !boxShown(EvalLev, box)) return;
    Drop* row = dropRowOf(GlobalsData::_curLevel);
    if (!row) {
        engine::logError("EquipDownData.json: no drop row for level %d", GlobalsData::_curLevel);
        return;
    }
    const int boxTags[3] = {kTagBoxCoin, kTagBoxEquip, kTagBoxYuanBao};
    engine::Node* button = node(boxTags[box]);
    GameData* data = GameData::getInstance();
    engine::Node* picture = nullptr;
    if (box == 0 || box == 2) {
        int amount;
        if (box == 0) {
            CoinNum = row->total3money;
            amount = CoinNum;
            data->saveMoneyNum(CoinNum);
        } else {
            YuanBaoNum = row->total1yuanbao;
            amount = YuanBaoNum;
            data->saveYuanBaoNum(YuanBaoNum);
        }
        engine::Armature* arm = engine::Armature::create("uianmation");
        // The first attempt fails when the armature data is not loaded yet; it is then loaded and
        // tried once more. If that fails too, a plain node carries the number, so the amount is
        // still shown.
        if (!arm && Tools::loadArmature("uianmation/uianmation"))
            arm = engine::Armature::create("uianmation");
        engine::Node* shown = arm ? static_cast<engine::Node*>(arm) : engine::Node::create();
        if (arm) arm->play(box == 0 ? "JQ" : "YB");
        auto* text = ui::Text::create(Tools::intToString(amount), "maobi.TTF", 32);
        text->setTextColor({255, 255, 0, 255});
        text->setAnchorPoint({0.5f, 0.5f});
        text->setPosition({20.f, 0.f});
        shown->addChild(text);
        picture = shown;
    } else {
        // The equipment comes through two lookups: the level's drop row names a second row, and
        // that row names the box with the item ids and holds the grade chances.
        Drop* second = ReadData::getInstance()->getDrop(row->total2id);
        Box* items = second ? ReadData::getInstance()->getBox(second->xiangzi) : nullptr;
        if (!second || !items || items->bianhao.empty()) {
            engine::logError("EquipDownData.json/BoxData.json: no equipment box behind drop row %d", row->id);
            return;
        }
        // The list was checked for being empty above, so the modulo has a divisor; the cast to
        // size_t keeps the index from being negative.
        const int id = items->bianhao[size_t(gamerandom::next()) % items->bianhao.size()];
        const int grade = rollGradeChain(second->lv2, second->lv3, second->lv4, second->lv5);
        Equip* templ = ReadData::getInstance()->getEquip(id);
        SpriteEquip* item = templ ? SpriteEquip::create(templ, 0, grade, 1.f) : nullptr;
        if (!item) {
            engine::logError("EquipsData.json: no equipment %d", id);
            return;
        }
        // Holding the item here keeps it alive for getBoxEquip().
        _boxEquip = item;
        data->saveEquipList(item);
        engine::Node* icon = item->getIcon();
        picture = icon ? icon : engine::Node::create();
    }
    // Marked only after the reward is stored. The error returns above leave the box closed, so it
    // can be pressed again.
    _opened[box] = true;
    // Every box opened so far is greyed and takes no more presses.
    for (int i = 0; i < 3; ++i) {
        if (!_opened[i]) continue;
        if (auto* b = dynamic_cast<ui::Widget*>(node(boxTags[i]))) {
            b->setBright(false);
            b->setEnabled(false);
        }
    }
    if (button && picture) {
        picture->setTag(kRewardArmatureTag);
        // A node can have only one parent, and an item's icon may already have one.
        if (picture->getParent()) picture->removeFromParent();
        engine::Node* root = getRootNode();
        root->addChild(picture, 50);
        // The picture and the box button share the layout root as parent, so the button's position
        // can be used as it is.
        picture->setPosition(button->getPosition());
        flyReward(picture);
    }
}

void LayerSucceed::flyReward(engine::Node* picture) {
    // Without the count panel the picture stays where it is and simply fades.
    Vec2 target = picture->getPosition();
    if (engine::Node* panel = node(kTagCountPanel)) target = panel->getPosition();
    picture->runAction(engine::Sequence::create(
        engine::MoveTo::create(1.f, target),
        engine::Spawn::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(0.5f)),
        engine::Hide::create()));
}
