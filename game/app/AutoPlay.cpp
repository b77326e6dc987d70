/*
 * Plays the game by queuing touches instead of calling game logic. Each frame think() first lifts
 * the fingers that are due, notes a change of scene, runs the level flow if it is on, and then
 * picks menu, cartoon or battle handling by the type of the running scene. The helpers only append
 * to the caller's list, which reaches the game through postBotInput(). Members remember which
 * fingers are down and where, so that a later frame can lift them at the same point.
 */
#include "app/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/CGScene.h"
#include "app/GameScene.h"
#include "app/LoadingScene.h"
#include "app/MenuScene.h"
#include "app/PlaceholderScene.h"
#include "app/globals_data.h"
#include "battle/GameRun.h"
#include "battle/Joystick.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteBoss.h"
#include "battle/SpriteHero.h"
#include "battle/SpriteTransfer.h"
#include "battle_ui/LayerCard.h"
#include "battle_ui/LayerFail.h"
#include "battle_ui/LayerSucceed.h"
#include "battle_ui/LayerUiData.h"
#include "data/GameData.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/ui/widget.h"
#include "script/Script.h"

using engine::KeyCode;
using engine::Vec2;

namespace {
// Separate ids let the stick stay held while the button finger goes down and up.
constexpr int kTapId = 9;
constexpr int kStickId = 1;
constexpr int kButtonId = 2;
// How far from the stick's centre the finger pushes.
constexpr float kStickPush = 40.f;
// Frames a screen is left alone before the bot taps (a player reads it).
constexpr long kScreenPause = 25;
// Close enough to hit: the heroes' attack boxes reach about this far.
constexpr float kHitRange = 110.f;
// Skills are cast when the foe is within this distance.
constexpr float kSkillRange = 260.f;

// A node can be visible itself and still be hidden by a parent, so the whole chain up to the root
// is checked. A null node gives true, which is why callers test for null first.
bool shownInTree(engine::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Hit points left as a share of the full amount: 30 of 120 gives 0.25. A maximum of zero or less
// gives 0 instead of a division by zero.
float hpShare(SpriteBase* a) {
    const float* pro = a->getPro();
    return pro[2] > 0.f ? pro[1] / pro[2] : 0.f;
}
}  // namespace

// Touch kinds use the id and point and ignore the key; key kinds use only the key.
void postBotInput(const BotInput& b, engine::EventDispatcher& d) {
    switch (b.kind) {
        case BotInput::Kind::TouchDown:
            d.postTouchBegan(b.id, b.point);
            break;
        case BotInput::Kind::TouchMove:
            d.postTouchMoved(b.id, b.point);
            break;
        case BotInput::Kind::TouchUp:
            d.postTouchEnded(b.id, b.point);
            break;
        case BotInput::Kind::KeyDown:
            d.postKeyPressed(b.key);
            break;
        case BotInput::Kind::KeyUp:
            d.postKeyReleased(b.key);
            break;
    }
}

AutoPlay& AutoPlay::instance() {
    static AutoPlay bot;
    return bot;
}

void AutoPlay::setLevelFlow(bool on, int firstLevel, int lastLevel, int heroId) {
    flow_ = on;
    firstLevel_ = firstLevel;
    lastLevel_ = lastLevel;
    heroId_ = heroId;
}

// Keeps the on/off switches, the level range and the hero. Clearing scene_ makes the next think()
// treat the running scene as new, so the screen pause is waited out again.
void AutoPlay::reset() {
    tapUpFrame_ = -1;
    nextTapFrame_ = 0;
    sceneSeen_ = 0;
    scene_ = nullptr;
    stickDir_ = 0;
    buttonDown_ = false;
    stuckFrames_ = 0;
    attackTick_ = 0;
    flowWait_ = 0;
}

// Walks the range upwards, both ends included, and takes the first level whose pass value is not
// 100. With levels 0 to 5 and 0 and 1 at 100, it returns 2. The store is read afresh on each call,
// so a level left without being cleared comes up again.
int AutoPlay::nextFlowLevel() const {
    GameData* data = GameData::getInstance();
    for (int level = firstLevel_; level <= lastLevel_; ++level)
        if (data->getLevelPass(0, level) != 100) return level;
    return -2;
}

SpriteBase* AutoPlay::nearestFoe(GameScene* scene, SpriteBase* hero) {
    GameRun* run = scene ? scene->getGameRun() : nullptr;
    if (!run || !hero) return nullptr;
    SpriteBase* best = nullptr;
    float bestDist = 0.f;
    for (engine::Node* child : run->getChildren()) {
        auto* actor = dynamic_cast<SpriteBase*>(child);
        if (!actor || !actor->isVisible() || actor->isDead()) continue;
        const int cls = actor->getClassId();
        // Only class ids 1 and 4 can be fought. A boss (4) that is not yet activated is passed
        // over below, so the bot does not stop to hit it.
        if (cls != 1 && cls != 4) continue;
        if (actor->getPro()[1] <= 0.f) continue;
        if (cls == 4 && actor->getCurState() == SpriteBoss::kNonactivated) continue;
        // Only the horizontal distance counts, so a foe on a ledge overhead is near when its x is
        // close. On a tie the child found first stays, as the comparison is strict.
        const float d = std::fabs(actor->getPositionX() - hero->getPositionX());
        if (!best || d < bestDist) {
            best = actor;
            bestDist = d;
        }
    }
    return best;
}

void AutoPlay::steer(GameScene* scene, int dir, std::vector<BotInput>& out) {
    // Events are queued only when the direction changes: 0 to 1 lands the finger, 1 to -1 slides
    // it across, and a change to 0 lifts it. If the joystick is gone while the finger is down, the
    // finger is lifted and the new direction waits for a later call.
    if (dir == stickDir_) return;
    LayerUiData* hud = scene ? scene->getLayerUiData() : nullptr;
    Joystick* stick = hud ? hud->getJoystick() : nullptr;
    if (stickDir_ != 0) {
        if (dir == 0 || !stick) {
            out.push_back({BotInput::Kind::TouchUp, kStickId, stickPoint_, KeyCode::None});
            stickDir_ = 0;
            return;
        }
    }
    if (!stick || dir == 0) return;
    // The stick's own origin is taken as its centre. With that at (150, 120) and dir -1, the
    // finger goes to (110, 120).
    const Vec2 centre = stick->convertToWorldSpace({0.f, 0.f});
    const Vec2 point(std::round(centre.x + float(dir) * kStickPush), std::round(centre.y));
    // A finger already down slides across; otherwise it lands.
    out.push_back({stickDir_ != 0 ? BotInput::Kind::TouchMove : BotInput::Kind::TouchDown, kStickId, point,
                   KeyCode::None});
    stickPoint_ = point;
    stickDir_ = dir;
}

void AutoPlay::pressButton(GameScene* scene, int tag, long, std::vector<BotInput>& out) {
    // One button finger serves all HUD buttons, so a second press in the same frame is dropped.
    // The lift comes at the start of the next think().
    if (buttonDown_) return;
    LayerUiData* hud = scene ? scene->getLayerUiData() : nullptr;
    engine::Node* root = hud ? hud->getRootNode() : nullptr;
    engine::Node* button = root ? engine::ui::findNodeByTag(root, tag) : nullptr;
    if (!button || !shownInTree(button)) return;
    const engine::Size size = button->getContentSize();
    const Vec2 at = button->convertToWorldSpace({size.width / 2.f, size.height / 2.f});
    buttonPoint_ = {std::round(at.x), std::round(at.y)};
    out.push_back({BotInput::Kind::TouchDown, kButtonId, buttonPoint_, KeyCode::None});
    buttonDown_ = true;
    // Remembered for the release, where jump needs the stick lifted as well.
    buttonTag_ = tag;
}

// Lifts the stick finger only; the button and tap fingers are lifted at the start of think().
void AutoPlay::releaseAll(std::vector<BotInput>& out) {
    if (stickDir_ != 0) out.push_back({BotInput::Kind::TouchUp, kStickId, stickPoint_, KeyCode::None});
    stickDir_ = 0;
}

void AutoPlay::tapAt(Vec2 point, long frame, std::vector<BotInput>& out) {
    // A tap is refused while the last one is still down or the pause runs. A tap at frame 100 is
    // lifted from frame 101 on, and the next can land at frame 125.
    if (tapUpFrame_ >= 0 || frame < nextTapFrame_) return;
    point = {std::round(point.x), std::round(point.y)};
    out.push_back({BotInput::Kind::TouchDown, kTapId, point, KeyCode::None});
    tapPoint_ = point;
    tapUpFrame_ = frame + 1;
    nextTapFrame_ = frame + kScreenPause;
}

void AutoPlay::tapNode(engine::Node* node, long frame, std::vector<BotInput>& out) {
    if (!node || !shownInTree(node)) return;
    const engine::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace({size.width / 2.f, size.height / 2.f}), frame, out);
}

void AutoPlay::think(long frame, std::vector<BotInput>& out) {
    // Last frame's key presses are let go; a tap is lifted a frame after.
    if (enabled_) {
        // Lifts go into the list before any new press, so the same finger id can land again within
        // this frame.
        if (buttonDown_) {
            out.push_back({BotInput::Kind::TouchUp, kButtonId, buttonPoint_, KeyCode::None});
            buttonDown_ = false;
            // Letting go of jump clears the move order while the stick is
            // still held: lift the stick too, so it lands again and steers.
            if (buttonTag_ == LayerUiData::kTagJump) releaseAll(out);
        }
        // The >= still lifts the finger when the caller skips a frame number.
        if (tapUpFrame_ >= 0 && frame >= tapUpFrame_) {
            out.push_back({BotInput::Kind::TouchUp, kTapId, tapPoint_, KeyCode::None});
            tapUpFrame_ = -1;
        }
    }
    engine::Scene* running = engine::Director::instance().getRunningScene();
    // scene_ is only compared as an address and never followed, so it may outlive the scene it
    // came from. A new scene gets 25 frames without taps, and the stick finger, which belonged to
    // the old joystick, is lifted.
    if (running != scene_) {
        scene_ = running;
        sceneSeen_ = frame;
        nextTapFrame_ = frame + kScreenPause;
        if (enabled_) releaseAll(out);
        stuckFrames_ = 0;
    }
    // Runs before the enabled_ test, so the flow opens levels even when the bot makes no inputs.
    if (flow_) flow(frame);
    if (!enabled_ || !running) return;

    if (auto* menu = dynamic_cast<MenuScene*>(running)) {
        if (menu->isTouchReady()) tapAt({640.f, 360.f}, frame, out);
    } else if (auto* cg = dynamic_cast<CGScene*>(running)) {
        if (cg->getRoot()) tapNode(engine::ui::findNodeByTag(cg->getRoot(), CGScene::kTagSkip), frame, out);
    } else if (auto* battle = dynamic_cast<GameScene*>(running)) {
        this->battle(battle, frame, out);
    }
}

void AutoPlay::flow(long frame) {
    auto* running = engine::Director::instance().getRunningScene();
    if (!dynamic_cast<PlaceholderScene*>(running)) {
        flowWait_ = 0;
        return;
    }
    // Let the stand-in hub show for a moment, then go on.
    if (flowWait_ == 0) flowWait_ = frame + kScreenPause;
    // flowWait_ holds the frame to go on at, with 0 for not waiting. A hub first seen at frame 200
    // is left at frame 225.
    if (frame < flowWait_) return;
    // Cleared before the level is opened, so if the hub is still running next frame, a full new
    // wait starts before another try.
    flowWait_ = 0;
    const int level = nextFlowLevel();
    if (level == -2) {
        engine::logInfo("autoplay: levels %d..%d cleared", firstLevel_, lastLevel_);
        engine::Director::instance().end();
        return;
    }
    GlobalsData::_curLevel = level;
    GlobalsData::_curFightingType = 0;
    // What the hub does when it starts: the revive bonus is for one battle.
    SpriteHero::bonusAttrPer = 0.f;
    // heroId_ only replaces a negative id; a hero already set is kept.
    if (GlobalsData::_heroIDP01 < 0) GlobalsData::_heroIDP01 = heroId_;
    if (auto* next = LoadingScene::createScene(0)) engine::Director::instance().replaceScene(next, 0.f);
}

void AutoPlay::battle(GameScene* scene, long frame, std::vector<BotInput>& out) {
    // Screens over the battle first.
    if (LayerFail* fail = scene->getLayerFail(); fail && fail->isVisible()) {
        // The stick is let go as soon as a screen covers the battle. Each screen branch returns,
        // so no battle input is made underneath; the call adds nothing when the stick is already
        // up.
        releaseAll(out);
        if (fail->getRootNode())
            tapNode(engine::ui::findNodeByTag(fail->getRootNode(), LayerFail::kTagRevive), frame, out);
        return;
    }
    if (LayerCard* cards = scene->getCardLayer(); cards && cards->isVisible()) {
        releaseAll(out);
        engine::Node* root = cards->getRootNode();
        if (!root || cards->isLeaving()) return;
        bool anyTurned = false;
        // The card screen goes in stages read from its state on each call: turn the first card,
        // tap take-all while it is shown, then tap back. The pause in tapAt() spaces the stages
        // out.
        for (int i = 0; i < LayerCard::kCommonCount; ++i) anyTurned |= cards->getCard(i).turned;
        if (!anyTurned) {
            tapNode(engine::ui::findNodeByTag(root, LayerCard::kTagCard0), frame, out);
        } else if (engine::Node* all = engine::ui::findNodeByTag(root, LayerCard::kTagTakeAll0);
                   all && shownInTree(all)) {
            tapNode(all, frame, out);
        } else {
            tapNode(engine::ui::findNodeByTag(root, LayerCard::kTagBack0), frame, out);
        }
        return;
    }
    if (LayerSucceed* result = scene->getLayerSucceed(); result && result->isVisible()) {
        releaseAll(out);
        engine::Node* root = result->getRootNode();
        if (!root || result->getIsActionIng() || result->isLeaving()) return;
        const int boxes[3] = {LayerSucceed::kTagBoxCoin, LayerSucceed::kTagBoxEquip,
                              LayerSucceed::kTagBoxYuanBao};
        // Opens one box at a time in this order, passing over hidden and opened ones. The return
        // holds back the continue button until no shown box is left closed.
        for (int i = 0; i < 3; ++i) {
            engine::Node* box = engine::ui::findNodeByTag(root, boxes[i]);
            if (box && shownInTree(box) && !result->isBoxOpened(i)) {
                tapNode(box, frame, out);
                return;
            }
        }
        tapNode(engine::ui::findNodeByTag(root, LayerSucceed::kTagContinue), frame, out);
        return;
    }
    GameRun* run = scene->getGameRun();
    // Won: wait for the result, except in the endless mode, where the hero
    // walks into the gate to the next level.
    if (GameScene::_isWin && !(run && run->getTransfer())) {
        releaseAll(out);
        return;
    }

    LayerUiData* hud = scene->getLayerUiData();
    SpriteHero* hero = run ? run->getCurHero() : nullptr;
    if (!hero || !hud) return;
    if (Script::isInScriptRunning()) {
        // A dialogue waits for a tap; a tutorial for its button (the gate
        // lets through exactly the press it waits for).
        releaseAll(out);
        tapAt({640.f, 360.f}, frame, out);
        return;
    }

    // Swap when the leader is low and the other hero is better off.
    if (run->getHeroVector().size() >= 2 && !LayerUiData::isActionSkillUIing && hpShare(hero) < 0.3f) {
        // The 0.2 margin means a leader at 0.25 is swapped only for a hero above 0.45. It also
        // stops two worn heroes from being swapped back and forth.
        SpriteHero* other = run->getNextHero();
        if (other && hpShare(other) > hpShare(hero) + 0.2f) {
            pressButton(scene, LayerUiData::kTagSwap, frame, out);
            return;
        }
    }

    SpriteBase* foe = nearestFoe(scene, hero);
    const float x = hero->getPositionX();
    // Logging only, every 100th frame; no decision depends on it.
    if (std::getenv("JW_BOT_DEBUG") && frame % 100 == 0)
        engine::logInfo(
            "bot %ld: mo=%d stick=%d hero x=%.0f y=%.0f st=%d dir=%d hp=%.0f | foe %s x=%.0f y=%.0f st=%d "
            "hp=%.0f",
            frame, GameRun::getMoveOrder(), stickDir_, x, hero->getPositionY(), hero->getCurState(),
            hero->getDir(), hero->getPro()[1], foe ? foe->getChName().c_str() : "-",
            foe ? foe->getPositionX() : 0.f, foe ? foe->getPositionY() : 0.f, foe ? foe->getCurState() : -1,
            foe ? foe->getPro()[1] : 0.f);
    // Stays 0 when the foe is in reach and faced, so steer() lets the stick go and the hero stands
    // still to attack.
    int walk = 0;  // -1 left, 1 right
    if (foe) {
        const float dx = foe->getPositionX() - x;
        const int side = dx < 0.f ? -1 : 1;
        // With a foe 150 to the right, the hero walks right. At 80 while facing left, he is pushed
        // right to turn; at 80 while facing right, he attacks.
        if (std::fabs(dx) > kHitRange) {
            walk = side;
        } else if (hero->getDir() != side) {
            // Turn towards it: a one-frame push.
            walk = side;
        } else {
            // Counts only the frames spent in reach and facing the foe, and carries over from one
            // foe to the next, so it paces the presses below.
            ++attackTick_;
            // Skills whose cool-down is over, when something is close.
            bool cast = false;
            if (std::fabs(dx) < kSkillRange) {
                // Goes from the last skill to the first and only on every seventh tick. At tick 14
                // with skills 0 and 2 ready, skill 2 is pressed and the plain attack is left out;
                // at tick 15 no skill is tried.
                for (int i = 3; i >= 0 && !cast; --i) {
                    if (hero->getSkillTime(i) <= 0.f && attackTick_ % 7 == 0) {
                        // Needs the skill buttons' tags to follow kTagSkill0 without gaps, in the
                        // order getSkillTime() counts them.
                        pressButton(scene, LayerUiData::kTagSkill0 + i, frame, out);
                        cast = true;
                    }
                }
            }
            // Even ticks only, which leaves a tick between plain attacks in which the button is
            // up.
            if (!cast && attackTick_ % 2 == 0) pressButton(scene, LayerUiData::kTagAttack, frame, out);
        }
    } else if (SpriteTransfer* gate = run->getTransfer(); gate && gate->getCurState() == 2) {
        // Endless mode: the gate to the next level waits once the level is clear.
        const float dx = gate->getPositionX() - x;
        // The 10-unit dead zone keeps the hero from stepping back and forth across the gate.
        walk = std::fabs(dx) < 10.f ? 0 : (dx < 0.f ? -1 : 1);
    } else if (engine::Node* arrow = hud->getArrow()) {
        // 640 is half the 1280 design width: an arrow on the left half of the screen means go
        // left.
        walk = arrow->getPositionX() < 640.f ? -1 : 1;
    } else {
        walk = 1;
    }
    steer(scene, walk, out);

    // Jump when walking gets nowhere (a ledge, a crate in the way).
    if (walk != 0 && std::fabs(x - lastX_) < 0.5f)
        ++stuckFrames_;
    else
        stuckFrames_ = 0;
    // Stored after the comparison, so the next call measures the movement made in between.
    lastX_ = x;
    // The 41st frame in a row with less than 0.5 units of movement brings the jump. The count then
    // starts over, which gives the hero time to clear the obstacle before another try.
    if (stuckFrames_ > 40) {
        pressButton(scene, LayerUiData::kTagJump, frame, out);
        stuckFrames_ = 0;
    }
}
