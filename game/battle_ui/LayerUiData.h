#pragma once
// The battle HUD: hero panels, the controlled hero's skill buttons with their
// cool-down overlays, attack and jump buttons, the boss panel, the panel of
// the enemy hit last, the wave counter (and the endless wave count), the gold
// carried, a blinking direction arrow and the pause button. It creates the
// joystick, binds the buttons to the control handlers, animates the swap of
// the two heroes and opens the pause screen.
//
// It has no touch listener and no update of its own: the battle scene calls
// logicUpdate() once a frame and refreshData() once the level is loaded.
//
// Layout "uiwaibu.csb". Buttons and panels are direct children of the root;
// the swap button (14), the joystick thumb (139), the wave widgets (10680,
// 10681) and the endless box (10780) are searched for through the whole tree.

#include <map>
#include <string>

#include "app/LayerBase.h"
#include "engine/core/math.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
class Layout;
class LoadingBar;
class RadialProgress;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class GameScene;
class Joystick;
class SpriteBase;
class SpriteBoss;
class SpriteHero;

class LayerUiData : public LayerBase {
public:
    // Layout tags.
    static constexpr int kTagMoveLeft = 6;
    static constexpr int kTagMoveRight = 7;
    static constexpr int kTagJump = 8;
    static constexpr int kTagAttack = 9;
    static constexpr int kTagSkill0 = 10;  // .. 13
    static constexpr int kTagSwap = 14;
    static constexpr int kTagAttackSpare = 15;
    static constexpr int kTagHeroPanel = 16;
    static constexpr int kTagHeroHpBar = 17;
    static constexpr int kTagHeroExpBar = 18;
    static constexpr int kTagHeroHpText = 68;
    static constexpr int kTagHeroHpMaxText = 69;
    static constexpr int kTagHeroHead = 359;
    static constexpr int kTagHeroLevel = 360;
    static constexpr int kTagHeroName = 448;
    static constexpr int kTagThumb = 139;
    static constexpr int kTagBossPanel = 312;
    static constexpr int kTagBossHpBar = 313;
    static constexpr int kTagBossHpText = 314;
    static constexpr int kTagBossName = 316;
    static constexpr int kTagPause = 362;
    static constexpr int kTagGoldBox = 984;
    static constexpr int kTagGoldText = 187;
    static constexpr int kTagEnemyPanel = 1063;
    static constexpr int kTagEnemyHpBar = 1064;
    static constexpr int kTagEnemyHpText = 1065;
    static constexpr int kTagEnemyName = 1067;
    static constexpr int kTagWaveText = 10680;
    static constexpr int kTagWaveBar = 10681;
    static constexpr int kTagEndlessBox = 10780;
    static constexpr int kTagEndlessText = 10781;
    // Children the HUD adds.
    static constexpr int kTagSkillIconBase = 2541;  // + 1..4
    static constexpr int kTagBossIcon = 1148;
    static constexpr int kTagEnemyIcon = 1168;
    static constexpr int kTagReviveBadge = 25462;
    static constexpr int kTagArrow = 5684;

    static constexpr float kEnemyShowTime = 2.f;
    static constexpr float kEnemyPanelSpeed = 360.f;  // points per second
    static constexpr float kSmallPanelDrop = 120.f;
    static constexpr float kSwapMoveTime = 0.3f;

    // A hero swap animation is running (from exchangeHero until the attack
    // button has faded back in and the skill buttons are home). The swap
    // button does nothing and scripts wait while it is set.
    static bool isActionSkillUIing;

    static LayerUiData* create(GameScene* scene);
    ~LayerUiData() override;

    bool init() override;
    void initData() override;
    void initView() override;
    bool logicUpdate(float dt) override;
    void refreshData() override;

    // ---- set-up parts ----
    void initBossInfo();
    void initEnemyInfo();
    void initWaveNum();

    // ---- per-frame parts ----
    void refreshHeroData(engine::ui::Layout* panel, SpriteHero* hero);
    void refreshSkillCDData(SpriteHero* hero);
    void refshBossData();
    void updateEnemyInfo(float dt);
    void adjustBossEnemyUI();
    void waveUpdate(float dt);

    // ---- called by the battle ----
    // The boss to show; called when a boss enters the fight.
    void setTargBoss(SpriteBoss* boss);
    // Shows the panel of an enemy just hurt for two seconds (values of the
    // moment of the hit).
    void setEnemyInfo(SpriteBase* enemy);
    // Direction 0 left, anything else right; show false hides the arrow.
    void showArrows(int direction, bool show);
    // Swaps the controlled hero with its animation (first half; the second
    // half runs 0.3 s later).
    void exchangeHero();
    void fyExchangeHero(float dt);
    void iconExchange();
    // The pause screen: a new scene with a snapshot of the battle and the
    // pause layer, pushed over the battle scene.
    void pauseView();
    engine::Scene* getTwoScene();
    // Flies every HUD widget near the screen edges out (false) or in (true).
    void setShowAllBtn(bool show);

    // ---- control handlers ----
    void joystickMove(int direction);
    void touchMoveEvent(engine::Ref* sender, TouchEventType type);
    void touchAttEvent(engine::Ref* sender, TouchEventType type);
    void stopEvent(engine::Ref* sender, TouchEventType type);
    // Runs the handler bound to the button with `tag` (Began when pressed,
    // else Ended), as a touch on it would: keys and the autoplay bot press
    // buttons through here so that the script gate applies to them too.
    // False when the layout has no such button.
    bool pressButton(int tag, bool pressed);
    // The failure, result or card layer is on show above the HUD.
    bool isCoveredByModal() const;

    // ---- accessors ----
    bool getIsAdJustUi() const { return IsAdJustUi; }
    void setIsAdJustUi(bool v) { IsAdJustUi = v; }
    bool getIsExistBoss() const { return IsExistBoss; }
    void setIsExistBoss(bool v) { IsExistBoss = v; }
    float getShowEnemyTime() const { return ShowEnemyTime; }
    void setShowEnemyTime(float v) { ShowEnemyTime = v; }
    GameScene* getScene() const { return _scene; }
    SpriteBoss* getTargBoss() const { return _boss; }
    Joystick* getJoystick() const { return _joystick; }
    engine::ui::Button* getSkillButton(int i) const { return (i >= 0 && i < 4) ? _skillBtn[i] : nullptr; }
    engine::ui::RadialProgress* getSkillOverlay(int i) const {
        return (i >= 0 && i < 4) ? _skillCD[i] : nullptr;
    }
    engine::ui::Text* getSkillCDText(int i) const { return (i >= 0 && i < 4) ? _skillCDText[i] : nullptr; }
    engine::Vec2 getSkillHome(int i) const { return (i >= 0 && i < 4) ? _skillHome[i] : engine::Vec2(); }
    engine::ui::Button* getAttackButton() const { return _attackBtn; }
    engine::ui::Layout* getHeroPanel(int i) const { return (i >= 0 && i < 2) ? _heroPanel[i] : nullptr; }
    engine::Vec2 getHeroPanelHome(int i) const {
        return (i >= 0 && i < 2) ? _heroPanelHome[i] : engine::Vec2();
    }
    engine::ui::Layout* getBossPanel() const { return _bossPanel; }
    engine::Vec2 getBossPanelHome() const { return _bossPanelHome; }
    engine::ui::Layout* getEnemyPanel() const { return _enemyPanel; }
    engine::Vec2 getEnemyPanelHome() const { return _enemyPanelHome; }
    engine::ui::Text* getWaveText() const { return _waveText; }
    engine::ui::LoadingBar* getWaveBar() const { return _waveBar; }
    engine::Node* getEndlessBox() const { return _endlessBox; }
    engine::Node* getArrow() const;

    // The cool-down text of `seconds` left: whole seconds, ".", then
    // (whole part of seconds * 60) mod 60 without leading zeros (6.5 -> "6.30").
    static std::string coolDownText(float seconds);

protected:
    explicit LayerUiData(GameScene* scene) : _scene(scene) {}
    engine::ui::Widget* rootChild(int tag) const;
    // A word of the text table for the HUD's every-frame refreshes, looked up
    // once and kept until the next full refresh (refreshData), which looks
    // the words up again.
    const std::string& word(const std::string& key);

    std::map<std::string, std::string> _words;

    bool IsAdJustUi = true;
    bool IsExistBoss = false;
    GameScene* _scene = nullptr;  // the battle scene (owns this layer)
    SpriteBoss* _boss = nullptr;  // not owned; dropped when its HP is gone
    engine::ui::Button* _skillBtn[4] = {};
    engine::ui::RadialProgress* _skillCD[4] = {};
    engine::ui::Text* _skillCDText[4] = {};
    engine::Vec2 _skillHome[4];
    engine::ui::Button* _attackBtn = nullptr;
    engine::ui::Layout* _heroPanel[2] = {};
    engine::Vec2 _heroPanelHome[2];
    engine::ui::Layout* _bossPanel = nullptr;
    engine::ui::Text* _waveText = nullptr;
    engine::ui::LoadingBar* _waveBar = nullptr;
    engine::Node* _endlessBox = nullptr;
    engine::Vec2 _bossPanelHome;
    Joystick* _joystick = nullptr;
    engine::ui::Layout* _enemyPanel = nullptr;
    float ShowEnemyTime = 0.f;
    engine::Vec2 _enemyPanelHome;
};
