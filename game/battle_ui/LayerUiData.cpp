/*
 * Builds the battle HUD from its layout, keeps it in step with the fight and turns its buttons and
 * joystick into orders for the current hero. initView() gathers the widgets and hooks up the
 * handlers; logicUpdate() then polls heroes, money, boss, enemy and waves, while refreshData()
 * redoes the pictures that depend on which hero is in control. Touches and key presses end in the
 * same handlers, which let the script system go first. A hero swap runs in two halves,
 * exchangeHero() and fyExchangeHero(), under the static flag isActionSkillUIing. The pause button
 * pushes a separate scene with LayerStop on it.
 */
#include "battle_ui/LayerUiData.h"

#include <cmath>

#include "app/GameNames.h"
#include "app/GameScene.h"
#include "app/globals_data.h"
#include "audio/Audio.h"
#include "battle/GameRun.h"
#include "battle/Joystick.h"
#include "battle/SpriteBase.h"
#include "battle/SpriteBoss.h"
#include "battle/SpriteHero.h"
#include "battle_ui/BattleSummary.h"
#include "battle_ui/LayerCard.h"
#include "battle_ui/LayerFail.h"
#include "battle_ui/LayerStop.h"
#include "battle_ui/LayerSucceed.h"
#include "data/GameData.h"
#include "data/Tools.h"
#include "data/UIAction.h"
#include "engine/armature/armature.h"
#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/layer_color.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widgets.h"
#include "script/Script.h"
#if __has_include("battle/GameEpheData.h")
#include "battle/GameEpheData.h"
#define JW_UI_HAVE_EPHE 1
#endif

using engine::Vec2;
namespace ui = engine::ui;

bool LayerUiData::isActionSkillUIing = false;

namespace {
constexpr int kMoveActionTag = 0x5e11;  // the enemy panel's slide

// Most HUD texts are offered at each update but seldom change; comparing first avoids setting the
// same string again. A missing text is skipped.
void setTextIfChanged(ui::Text* text, const std::string& value) {
    if (text && text->getString() != value) text->setString(value);
}

// The outline size doubles as the mark that the outline has been set, so repeated calls do
// nothing.
void outlineOnce(ui::Text* text) {
    if (text && text->getOutlineSize() != 1) text->enableOutline({0, 0, 0, 255}, 1);
}

// Cuts the fraction off instead of rounding: 99.9 shows as 99, and 0.6 hit points show as 0
// although the hero is still alive.
std::string num(float value) { return Tools::intToString(static_cast<int>(value)); }

// A picture shown as an image view, so that it can be swapped later.
ui::ImageView* makeIcon(const std::string& picture) {
    auto* icon = ui::ImageView::create();
    if (!icon->loadTexture(picture)) engine::logWarning("HUD: missing picture %s", picture.c_str());
    return icon;
}

void loadIcon(ui::ImageView* icon, const std::string& picture) {
    if (icon && icon->getPicture() != picture) icon->loadTexture(picture);
}

// Builds a new list at each call and gives an empty one without a scene or a run. The cast is
// unchecked, so the run's hero vector must hold nothing but SpriteHero objects.
std::vector<SpriteHero*> heroesOf(GameScene* scene) {
    std::vector<SpriteHero*> out;
    GameRun* run = scene ? scene->getGameRun() : nullptr;
    if (!run) return out;
    for (SpriteBase* h : run->getHeroVector()) out.push_back(static_cast<SpriteHero*>(h));
    return out;
}
}  // namespace

LayerUiData* LayerUiData::create(GameScene* scene) {
    auto* layer = new LayerUiData(scene);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerUiData::~LayerUiData() {
    // Pairs with BattleSummary::begin() in init(), which depends on the same condition.
    if (_scene) BattleSummary::end();
}

bool LayerUiData::init() {
    if (!LayerBase::init()) return false;
    // No touch listener of its own: the buttons and the joystick listen.
    initData();
    initView();
    // Reached even if the layout could not be loaded, so a battle without a HUD still gets its
    // summary.
    if (_scene) BattleSummary::begin(GlobalsData::_curLevel, GlobalsData::_curFightingType);
    return true;
}

// The flag is static and outlives a layer. A HUD removed in the middle of a swap would leave it
// raised and block the swap button of the next one.
void LayerUiData::initData() { isActionSkillUIing = false; }

ui::Widget* LayerUiData::rootChild(int tag) const {
    engine::Node* root = getRootNode();
    return root ? dynamic_cast<ui::Widget*>(root->getChildByTag(tag)) : nullptr;
}

engine::Node* LayerUiData::getArrow() const { return getChildByTag(kTagArrow); }

void LayerUiData::initView() {
    ui::Widget* root = ui::LayoutReader::load("uiwaibu.csb");
    if (!root) return;  // logged by the reader; the battle runs without a HUD
    setRootNode(root);
    addChild(root);

    // Buttons 6..15: a widget keeps only the last handler set, so jump (8)
    // ends up with the movement handler.
    for (int tag = kTagMoveLeft; tag <= kTagAttackSpare; ++tag) {
        auto* button = dynamic_cast<ui::Button*>(root->getChildByTag(tag));
        if (!button) continue;
        if (tag == kTagMoveLeft || tag == kTagMoveRight) {
            button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchMoveEvent(s, t); });
        } else {
            button->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchAttEvent(s, t); });
            if (tag == kTagJump)
                button->addTouchEventListener(
                    [this](engine::Ref* s, TouchEventType t) { touchMoveEvent(s, t); });
        }
        if (tag >= kTagSkill0 && tag < kTagSkill0 + 4) {
            _skillBtn[tag - kTagSkill0] = button;
            // The swap animation moves the skill buttons off screen and needs these positions to
            // bring them back.
            _skillHome[tag - kTagSkill0] = button->getPosition();
        }
        if (tag == kTagAttack) _attackBtn = button;
    }
    // The swap button lives deeper in the tree; its handler is the attack one.
    if (auto* swap = dynamic_cast<ui::Widget*>(Tools::findNodeByTag(root, kTagSwap))) {
        // Hidden until logicUpdate() finds a second hero.
        swap->setVisible(false);
        if (!swap->hasTouchEventListener())
            swap->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { touchAttEvent(s, t); });
    }
    if (auto* pause = rootChild(kTagPause)) {
        pause->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { stopEvent(s, t); });
        // pressButton() refuses hidden widgets, so hiding the button also shuts off the pause key
        // during the prologue.
        if (GameData::getInstance()->getIsShiWan()) pause->setVisible(false);
    }

    // Hero panels: the layout's panel is the big slot; a half-size copy 120
    // points lower is the small slot.
    if (auto* panel = dynamic_cast<ui::Layout*>(root->getChildByTag(kTagHeroPanel))) {
        panel->setVisible(false);
        const engine::Size size = panel->getContentSize();
        const Vec2 anchor = panel->getAnchorPoint();
        Vec2 pos = panel->getPosition();
        // Same place on screen with the anchor on the left edge.
        pos.x -= size.width * anchor.x;
        // With a size of 400 by 100, an anchor of (0.5, 0) and a position of (300, 500), the new
        // position is (100, 550). Anchored there, the panel shrinks towards its left edge when
        // iconExchange() scales it.
        pos.y += size.height * (0.5f - anchor.y);
        panel->setAnchorPoint({0.f, 0.5f});
        panel->setPosition(pos);
        if (engine::Node* head = panel->getChildByTag(kTagHeroHead))
            head->setPositionX(head->getContentSize().width * head->getScaleX() / 2.f);
        _heroPanel[0] = panel;
        // The two arrays are indexed differently: _heroPanel[i] stays with hero i, while
        // _heroPanelHome[0] is the big slot and [1] the small one, whichever panel is in it.
        _heroPanelHome[0] = pos;
        // Copied only after the anchor and the head have been adjusted, so that both panels share
        // one geometry and differ only in scale and place.
        auto* copy = dynamic_cast<ui::Layout*>(panel->clone());
        if (copy) {
            copy->setScale(0.5f);
            copy->setPosition({pos.x, pos.y - kSmallPanelDrop});
            copy->setVisible(false);
            root->addChild(copy, panel->getLocalZOrder());
            _heroPanel[1] = copy;
            _heroPanelHome[1] = copy->getPosition();
        }
    } else {
        engine::logError("uiwaibu.csb: hero panel (tag 16) missing");
    }

    for (int i = 0; i < 4; ++i) {
        ui::Button* button = _skillBtn[i];
        if (!button) continue;
        const engine::Size size = button->getContentSize();
        const Vec2 centre(size.width / 2.f, size.height / 2.f);
        auto* overlay = ui::RadialProgress::create("image/1skills.png");
        if (overlay) {
            overlay->setPosition(centre);
            overlay->setPercentage(0.f);
            // The layers on a skill button are the icon at 2, the cooldown overlay at 10 and the
            // number at 15, so the overlay darkens the icon but not the number.
            button->addChild(overlay, 10);
            _skillCD[i] = overlay;
        }
        auto* text = ui::Text::create("", "maobi.TTF", 18);
        text->enableOutline({0, 0, 0, 255}, 1);
        // The text area covers the whole button, which lets the two centre alignments below keep
        // numbers of any length in the middle.
        text->setTextAreaSize(size);
        text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
        text->setTextVerticalAlignment(engine::TextVAlignment::Center);
        text->setPosition(centre);
        text->setVisible(false);
        button->addChild(text, 15);
        _skillCDText[i] = text;
    }

    initBossInfo();
    initEnemyInfo();
    initWaveNum();

    auto* thumb = Tools::findNodeByTag(root, kTagThumb);
    if (thumb) {
        _joystick = Joystick::create(_scene, thumb, nullptr);
        if (_joystick) {
            _joystick->setDieRadius(300.f);
            _joystick->setFailRadius(10.f);
            root->addChild(_joystick, 20);
            // Both receivers are in place before onRun() starts the joystick. They capture this
            // layer, which holds the joystick in its own tree.
            _joystick->moveReceiver = [this](JoystickEnum d) { joystickMove(d); };
            _joystick->buttonReceiver = [this](int tag, bool pressed) { pressButton(tag, pressed); };
            _joystick->onRun();
        }
    } else {
        engine::logError("uiwaibu.csb: joystick thumb (tag 139) missing");
    }
}

void LayerUiData::initBossInfo() {
    _bossPanel = dynamic_cast<ui::Layout*>(rootChild(kTagBossPanel));
    if (!_bossPanel) {
        engine::logError("uiwaibu.csb: boss panel (tag 312) missing");
        return;
    }
    // This place serves the enemy panel too: it moves here while no boss is shown.
    _bossPanelHome = _bossPanel->getPosition();
    _bossPanel->setVisible(false);
    const engine::Size size = _bossPanel->getContentSize();
    // Only a first picture; refshBossData() swaps it for the one of the current boss by looking up
    // the tag.
    auto* icon = makeIcon("bossicon/0.png");
    icon->setPosition({size.width - 67.f, size.height / 2.f});
    _bossPanel->addChild(icon, 10, kTagBossIcon);
}

void LayerUiData::initEnemyInfo() {
    _enemyPanel = dynamic_cast<ui::Layout*>(rootChild(kTagEnemyPanel));
    if (!_enemyPanel) {
        engine::logError("uiwaibu.csb: enemy panel (tag 1063) missing");
        return;
    }
    _enemyPanel->setVisible(false);
    _enemyPanelHome = _enemyPanel->getPosition();
    const engine::Size size = _enemyPanel->getContentSize();
    auto* icon = makeIcon("bossicon/6.png");
    // Puts the icon flush with the right edge: in a panel 300 wide, an icon 60 wide is centred at
    // 270.
    icon->setPosition({size.width - icon->getContentSize().width / 2.f, size.height / 2.f});
    _enemyPanel->addChild(icon, 10, kTagEnemyIcon);
}

void LayerUiData::initWaveNum() {
    engine::Node* root = getRootNode();
    _waveText = dynamic_cast<ui::Text*>(Tools::findNodeByTag(root, kTagWaveText));
    _waveBar = dynamic_cast<ui::LoadingBar*>(Tools::findNodeByTag(root, kTagWaveBar));
    _endlessBox = Tools::findNodeByTag(root, kTagEndlessBox);
    if (_endlessBox) _endlessBox->setVisible(GlobalsData::_curFightingType == 2);
}

// ---------------------------------------------------------------- refresh

void LayerUiData::refreshHeroData(ui::Layout* panel, SpriteHero* hero) {
    if (!panel || !hero) return;
    panel->setVisible(true);
    auto* hpText = panel->getChildByTag<ui::Text*>(kTagHeroHpText);
    auto* hpMax = panel->getChildByTag<ui::Text*>(kTagHeroHpMaxText);
    auto* level = panel->getChildByTag<ui::Text*>(kTagHeroLevel);
    auto* name = panel->getChildByTag<ui::Text*>(kTagHeroName);
    outlineOnce(hpText);
    outlineOnce(hpMax);
    outlineOnce(level);
    outlineOnce(name);
    if (name && name->getLocalZOrder() != 12) name->setLocalZOrder(12);

    // The values are read by index: 0 is the level, 1 the hit points, 2 their maximum and 10 the
    // experience that fills the bar.
    const float* pro = hero->getPro();
    const float hp = pro[1];
    const float hpMaxV = pro[2];
    // A maximum of 0 shows an empty bar instead of dividing by it; 150 of 600 hit points give 25.
    if (auto* bar = panel->getChildByTag<ui::LoadingBar*>(kTagHeroHpBar))
        bar->setPercent(hpMaxV > 0.f ? hp * 100.f / hpMaxV : 0.f);
    setTextIfChanged(hpText, num(hp));
    setTextIfChanged(hpMax, "/" + num(hpMaxV));
    if (auto* bar = panel->getChildByTag<ui::LoadingBar*>(kTagHeroExpBar))
        bar->setPercent(pro[10] > 0.f ? hero->getCurExp() * 100.f / pro[10] : 0.f);
    setTextIfChanged(level, word("dengji") + ":" + num(pro[0]));
    const int id = hero->getObjId();
    // The id picks an entry of a name table, so one outside 0 to 2 leaves the name as it was.
    if (id >= 0 && id < 3) setTextIfChanged(name, word(SpriteHero::_ddname[id]));

    // This runs at each update, so the lookup by tag keeps the badge to one per panel.
    if (SpriteHero::bonusAttrPer > 0.f && !panel->getChildByTag(kTagReviveBadge)) {
        auto* badge = makeIcon("image/add50.png");
        badge->setPosition({420.f, 70.f});
        panel->addChild(badge, 10, kTagReviveBadge);
    }
}

std::string LayerUiData::coolDownText(float seconds) {
    const int whole = static_cast<int>(seconds);
    // The part after the point counts sixtieths of a second, not decimals, and is not padded: 2.5
    // s reads "2.30" and 1.25 s reads "1.15".
    const int part = static_cast<int>(seconds * 60.f) % 60;
    return Tools::intToString(whole) + "." + Tools::intToString(part);
}

void LayerUiData::refreshSkillCDData(SpriteHero* hero) {
    if (!hero) return;
    for (int i = 0; i < 4; ++i) {
        if (!_skillCD[i]) continue;
        const float t = hero->getSkillTime(i);
        // The overlay shows the share of the cooldown still left: 3 s of 12 give 25, and it is
        // empty once the skill is ready.
        _skillCD[i]->setPercentage(t * 100.f / SpriteHero::_maxSkillTime[i]);
        ui::Text* text = _skillCDText[i];
        if (!text) continue;
        if (t > 0.f) {
            text->setVisible(true);
            setTextIfChanged(text, coolDownText(t));
        } else {
            text->setVisible(false);
        }
    }
}

// Looks a text up once and then serves it from the cache, since the refresh asks for the same
// words at each update. The reference points into the cache, so do not keep it across
// refreshData(), which clears it.
const std::string& LayerUiData::word(const std::string& key) {
    auto it = _words.find(key);
    if (it == _words.end()) it = _words.emplace(key, Tools::getUTF8String(key)).first;
    return it->second;
}

void LayerUiData::refreshData() {
    // Drops the cached words so that they are fetched anew; this happens even without a layout.
    _words.clear();
    if (!getRootNode()) return;
    const std::vector<SpriteHero*> heroes = heroesOf(_scene);
    for (size_t i = 0; i < heroes.size() && i < 2; ++i) {
        SpriteHero* hero = heroes[i];
        ui::Layout* panel = _heroPanel[i];
        if (!panel) continue;
        const int id = hero->getObjId();
        if (auto* head = panel->getChildByTag<ui::ImageView*>(kTagHeroHead);
            head && id >= 0 && id < kHeroCount)
            head->loadTexture(_headName[id]);
        refreshHeroData(panel, hero);
        // The four skill buttons are shared by the heroes, so only the one under control may drive
        // the cooldowns.
        if (hero->getIsControl()) refreshSkillCDData(hero);
    }
    GameRun* run = _scene ? _scene->getGameRun() : nullptr;
    SpriteHero* cur = run ? run->getCurHero() : nullptr;
    if (!cur) return;
    for (int i = 1; i <= 4; ++i) {
        ui::Button* button = _skillBtn[i - 1];
        if (!button) continue;
        // The old icon goes first, or each refresh would stack another one with the same tag on
        // the button.
        if (engine::Node* old = button->getChildByTag(kTagSkillIconBase + i)) button->removeChild(old);
        const std::string picture =
            "kvoldui/" + Tools::intToString(cur->getObjId() + 1) + "skill" + Tools::intToString(i) + ".png";
        auto* icon = makeIcon(picture);
        const engine::Size size = button->getContentSize();
        icon->setPosition({size.width / 2.f, size.height / 2.f});
        button->addChild(icon, 2, kTagSkillIconBase + i);
    }
}

bool LayerUiData::logicUpdate(float dt) {
    // Lets the script system see the HUD (tutorials point at its buttons).
    LayerBase::logicUpdate(dt);
    engine::Node* root = getRootNode();
    if (!root) return true;
    const std::vector<SpriteHero*> heroes = heroesOf(_scene);
    for (size_t i = 0; i < heroes.size() && i < 2; ++i) {
        refreshHeroData(_heroPanel[i], heroes[i]);
        if (heroes[i]->getIsControl()) refreshSkillCDData(heroes[i]);
    }
    if (engine::Node* box = root->getChildByTag(kTagGoldBox)) {
        if (auto* gold = dynamic_cast<ui::Text*>(box->getChildByTag(kTagGoldText))) {
            // The gold shown is the stored money plus, where GameEpheData is built in, the amount
            // it holds.
            int money = GameData::getInstance()->getMoneyNum();
#ifdef JW_UI_HAVE_EPHE
            money += GameEpheData::getInstance()->getEpheMoney();
#endif
            setTextIfChanged(gold, Tools::intToString(money));
        }
    }
    // The order matters: adjustBossEnemyUI() relies on the boss panel's visibility and on the
    // enemy panel's remaining time, which the two calls before it bring up to date.
    refshBossData();
    updateEnemyInfo(dt);
    adjustBossEnemyUI();
    waveUpdate(dt);
    // While a script is running, the button's visibility is left as it is; otherwise it follows
    // the number of heroes.
    if (engine::Node* swap = Tools::findNodeByTag(root, kTagSwap); swap && !Script::isInScriptRunning())
        swap->setVisible(heroes.size() >= 2);
    return true;
}

// ---------------------------------------------------------------- boss and enemy

void LayerUiData::setTargBoss(SpriteBoss* boss) { _boss = boss; }

void LayerUiData::refshBossData() {
    if (!_bossPanel) return;
    // A boss without hit points is let go together with its panel. Showing one again takes a new
    // call of setTargBoss().
    if (!_boss || _boss->getPro()[1] <= 0.f) {
        _bossPanel->setVisible(false);
        _boss = nullptr;
        return;
    }
    _bossPanel->setVisible(true);
    const float* pro = _boss->getPro();
    if (auto* bar = _bossPanel->getChildByTag<ui::LoadingBar*>(kTagBossHpBar))
        bar->setPercent(pro[2] > 0.f ? pro[1] * 100.f / pro[2] : 0.f);
    setTextIfChanged(_bossPanel->getChildByTag<ui::Text*>(kTagBossHpText), num(pro[1]) + "/" + num(pro[2]));
    const std::string id = Tools::intToString(_boss->getObjId());
    // loadIcon() compares the picture name first, so the texture is loaded only when the boss
    // changes.
    loadIcon(_bossPanel->getChildByTag<ui::ImageView*>(kTagBossIcon), "bossicon/" + id + ".png");
    if (auto* name = _bossPanel->getChildByTag<ui::Text*>(kTagBossName)) {
        setTextIfChanged(name, word("bossname" + id));
        if (name->getLocalZOrder() != 11) name->setLocalZOrder(11);
    }
}

void LayerUiData::setEnemyInfo(SpriteBase* enemy) {
    if (!_enemyPanel || !enemy) return;
    // Each call starts the display time afresh, so the panel stays up as long as calls keep
    // coming. Nothing else updates its numbers: they are those of the latest call.
    ShowEnemyTime = kEnemyShowTime;
    _enemyPanel->setVisible(true);
    if (auto* name = _enemyPanel->getChildByTag<ui::Text*>(kTagEnemyName)) {
        setTextIfChanged(name, enemy->getChName());
        if (name->getLocalZOrder() != 11) name->setLocalZOrder(11);
    }
    const float* pro = enemy->getPro();
    setTextIfChanged(_enemyPanel->getChildByTag<ui::Text*>(kTagEnemyHpText), num(pro[1]) + "/" + num(pro[2]));
    if (auto* bar = _enemyPanel->getChildByTag<ui::LoadingBar*>(kTagEnemyHpBar))
        bar->setPercent(pro[2] > 0.f ? pro[1] * 100.f / pro[2] : 0.f);
    loadIcon(_enemyPanel->getChildByTag<ui::ImageView*>(kTagEnemyIcon),
             "bossicon/" + Tools::intToString(enemy->getHeadImageIndex()) + ".png");
}

void LayerUiData::updateEnemyInfo(float dt) {
    if (ShowEnemyTime <= 0.f) return;
    ShowEnemyTime -= dt;
    // The time is set to exactly 0 when it runs out, so the check above skips the work until
    // setEnemyInfo() starts it again.
    if (ShowEnemyTime <= 0.f) {
        ShowEnemyTime = 0.f;
        if (_enemyPanel) _enemyPanel->setVisible(false);
    }
}

void LayerUiData::adjustBossEnemyUI() {
    IsExistBoss = _boss && _bossPanel && _bossPanel->isVisible();
    // IsAdJustUi remembers which place the panel was last sent to: true for its own, false for the
    // boss panel's. A move is needed only when that no longer matches the presence of a boss, and
    // it waits until the enemy panel is on show.
    if (!(ShowEnemyTime > 0.f) || IsExistBoss == IsAdJustUi || !_enemyPanel) return;
    IsAdJustUi = !IsAdJustUi;
    // With a boss on screen the enemy panel keeps its own place; without one it takes over the
    // boss panel's.
    const Vec2 target = IsExistBoss ? _enemyPanelHome : _bossPanelHome;
    const Vec2 at = _enemyPanel->getPosition();
    if (at.x == target.x && at.y == target.y) return;
    // A slide still running the other way gives way to this one.
    _enemyPanel->stopActionByTag(kMoveActionTag);
    // Only the vertical distance sets the time, which keeps the speed constant: 90 points at a
    // speed of 300 would take 0.3 s.
    auto* move = engine::MoveTo::create(std::fabs(target.y - at.y) / kEnemyPanelSpeed, target);
    move->setTag(kMoveActionTag);
    _enemyPanel->runAction(move);
}

void LayerUiData::waveUpdate(float) {
    setTextIfChanged(_waveText, Tools::intToString(GameScene::_activateWaveCount) + "/" +
                                    Tools::intToString(GameScene::_sumWaveNum));
    // A level without waves shows an empty bar.
    if (_waveBar)
        _waveBar->setPercent(GameScene::_sumWaveNum > 0
                                 ? float(GameScene::_activateWaveCount * 100 / GameScene::_sumWaveNum)
                                 : 0.f);
    if (GlobalsData::_curFightingType == 2 && _endlessBox) {
        if (auto* text = dynamic_cast<ui::Text*>(Tools::findNodeByTag(_endlessBox, kTagEndlessText)))
            setTextIfChanged(text, Tools::intToString(GameScene::_endlessWaveCount));
    }
}

// ---------------------------------------------------------------- arrow

void LayerUiData::showArrows(int direction, bool show) {
    engine::Node* arrow = getChildByTag(kTagArrow);
    if (!show) {
        if (!arrow) return;
        // Stops a fade-in still under way, so that it does not work against the fade-out.
        arrow->stopAllActions();
        arrow->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
        return;
    }
    auto* armature = dynamic_cast<engine::Armature*>(arrow);
    if (!armature) {
        armature = engine::Armature::create("arrowAnimation");
        // The armature data may not be loaded yet, so it is loaded after a failed attempt and
        // creation is tried once more.
        if (!armature && Tools::loadArmature("arm/arrowAnimation/arrowAnimation"))
            armature = engine::Armature::create("arrowAnimation");
        if (!armature) return;  // logged by the armature library
        addChild(armature, 10, kTagArrow);
    }
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    // Direction 0 points left from a quarter of the width; any other value points right from three
    // quarters.
    if (direction == 0) {
        armature->setPosition({0.25f * vs.width, 0.5f * vs.height});
        armature->play("0left");
    } else {
        armature->setPosition({0.75f * vs.width, 0.5f * vs.height});
        armature->play("1right");
    }
    // An arrow that is still fading out is reused, and its pending removal has to be cancelled
    // here, or it would vanish soon after being shown again.
    armature->stopAllActions();
    armature->runAction(engine::FadeIn::create(0.2f));
}

// ---------------------------------------------------------------- hero swap

void LayerUiData::exchangeHero() {
    // Raised before anything moves: touchAttEvent() ignores further swap presses while it is set.
    isActionSkillUIing = true;
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    for (ui::Button* button : _skillBtn)
        if (button) button->runAction(engine::MoveTo::create(kSwapMoveTime, {vs.width + 30.f, -30.f}));
    if (_attackBtn) _attackBtn->runAction(engine::FadeOut::create(kSwapMoveTime));
    // The second half starts after exactly the time the buttons need to leave, so their icons are
    // changed out of sight.
    scheduleOnce([this](float dt) { fyExchangeHero(dt); }, kSwapMoveTime, "fyExchangeHero");
}

void LayerUiData::fyExchangeHero(float) {
    if (_attackBtn)
        _attackBtn->runAction(
            engine::Sequence::create(engine::FadeIn::create(kSwapMoveTime),
                                     engine::CallFunc::create([] { isActionSkillUIing = false; })));
    else
        isActionSkillUIing = false;
    // The run must swap first: iconExchange() and refreshData() both ask it for the current hero.
    if (GameRun* run = _scene ? _scene->getGameRun() : nullptr) run->exchangeHero();
    iconExchange();
    refreshData();
    for (int i = 0; i < 4; ++i) {
        if (!_skillBtn[i]) continue;
        _skillBtn[i]->runAction(
            engine::Sequence::create(engine::MoveTo::create(kSwapMoveTime, _skillHome[i]),
                                     engine::CallFunc::create([] { isActionSkillUIing = false; })));
    }
}

void LayerUiData::iconExchange() {
    const std::vector<SpriteHero*> heroes = heroesOf(_scene);
    if (heroes.size() < 2) return;
    // Two heroes in the list mean that there is a scene, since heroesOf() returns none without
    // one.
    GameRun* run = _scene->getGameRun();
    SpriteHero* cur = run ? run->getCurHero() : nullptr;
    for (size_t i = 0; i < heroes.size() && i < 2; ++i) {
        ui::Layout* panel = _heroPanel[i];
        if (!panel) continue;
        const float y = panel->getPositionY();
        Vec2 slot;
        float scale, seconds;
        if (heroes[i] == cur) {
            slot = _heroPanelHome[0];
            scale = 1.f;
            // 0.2 s for each 100 points of height: the usual 120 points between the slots take
            // 0.24 s. The current hero's panel moves up, the other one down.
            seconds = (slot.y - y) / 100.f * 0.2f;
        } else {
            slot = _heroPanelHome[1];
            scale = 0.5f;
            seconds = (y - slot.y) / 100.f * 0.2f;
        }
        // A panel that is already beyond its slot would get a negative time; 0 puts it in place at
        // once.
        if (seconds < 0.f) seconds = 0.f;
        panel->runAction(engine::Spawn::create(engine::MoveTo::create(seconds, slot),
                                               engine::ScaleTo::create(seconds, scale)));
    }
}

// ---------------------------------------------------------------- pause and page buttons

engine::Scene* LayerUiData::getTwoScene() {
    const engine::Size vs = engine::Director::instance().getVisibleSize();
    auto* scene = engine::Scene::create();
    scene->setName("PauseScene");
    auto* layer = engine::Layer::create();
    scene->addChild(layer);
    // A snapshot of the battle under the dimmer. Logic-only runs have no
    // renderer and get the dimmer alone.
    if (engine::Node* battle = getParent()) {
        if (auto* snapshot = engine::RenderTexture::create(int(vs.width), int(vs.height))) {
            snapshot->beginWithClear({0, 0, 0, 255});
            snapshot->renderNode(battle);
            snapshot->end();
            snapshot->setPosition({vs.width / 2.f, vs.height / 2.f});
            layer->addChild(snapshot);
        }
    }
    // Added after the snapshot so that it darkens it.
    layer->addChild(engine::LayerColor::create({0, 0, 0, 100}, vs.width, vs.height));
    return scene;
}

void LayerUiData::pauseView() {
    engine::Scene* scene = getTwoScene();
    LayerStop* stop = LayerStop::create(_scene);
    if (stop) {
        scene->addChild(stop, 10);
        // The opening runs the closing scales of LayerStop backwards: from 0.4 up to 1.1, then
        // back to 1.
        stop->setScale(0.4f);
        stop->runAction(
            engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, 1.1f)),
                                     engine::ScaleTo::create(0.1f, 1.0f)));
    }
    engine::Director::instance().pushScene(scene);
}

void LayerUiData::setShowAllBtn(bool show) {
    if (engine::Node* root = getRootNode()) UIAction::aroundMove(root, 200.f, show);
}

// ---------------------------------------------------------------- controls

void LayerUiData::joystickMove(int direction) {
    // Under the failure, result and card layers the stick only lets go.
    if (direction != 0 && isCoveredByModal()) direction = 0;
    GameRun* run = _scene ? _scene->getGameRun() : nullptr;
    HeroControls::joystickMove(direction, run ? run->getCurHero() : nullptr);
}

void LayerUiData::touchMoveEvent(engine::Ref* sender, TouchEventType type) {
    if (isScriptTeach(sender, type)) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    GameRun* run = _scene ? _scene->getGameRun() : nullptr;
    HeroControls::buttonEvent(node->getTag(), type, run ? run->getCurHero() : nullptr);
}

void LayerUiData::touchAttEvent(engine::Ref* sender, TouchEventType type) {
    if (isScriptTeach(sender, type)) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int tag = node->getTag();
    // A swap never reaches HeroControls. The press starts it, unless one is already running, and
    // the release resets the attack order to 0.
    if (tag == kTagSwap) {
        if (type == TouchEventType::Began) {
            if (!isActionSkillUIing) exchangeHero();
        } else if (type == TouchEventType::Ended) {
            GameRun::setAttOrder(0);
        }
        return;
    }
    GameRun* run = _scene ? _scene->getGameRun() : nullptr;
    HeroControls::buttonEvent(tag, type, run ? run->getCurHero() : nullptr);
}

void LayerUiData::stopEvent(engine::Ref* sender, TouchEventType type) {
    if (isScriptTeach(sender, type)) return;
    if (type == TouchEventType::Began) {
        // The press only gives the sound; the pause scene opens on release.
        Audio::getInstance()->playUISound(0);
    } else if (type == TouchEventType::Ended) {
        pauseView();
    }
}

bool LayerUiData::isCoveredByModal() const {
    if (!_scene) return false;
    // A layer that exists but is hidden does not count as covering the HUD.
    auto shown = [](engine::Node* n) { return n && n->isVisible(); };
    return shown(_scene->getLayerFail()) || shown(_scene->getLayerSucceed()) || shown(_scene->getCardLayer());
}

// Lets a key act as a HUD button by calling the handler a touch would reach, so the script check
// applies to keys as well. Returns false if the button cannot be pressed, and true once the event
// has been handed on, whatever the handler makes of it.
bool LayerUiData::pressButton(int tag, bool pressed) {
    engine::Node* root = getRootNode();
    if (!root) return false;
    // The failure, result and card layers swallow touches over the HUD; key
    // presses of the same buttons stop there too. A release still goes
    // through so that no order stays held.
    if (pressed && isCoveredByModal()) return false;
    // A direct child of the root wins over a deeper node with the same tag; the full search is for
    // nested buttons such as the swap button.
    engine::Node* node = root->getChildByTag(tag);
    if (!node) node = Tools::findNodeByTag(root, tag);
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget) return false;
    // A hidden or disabled button cannot be pressed by a finger either.
    for (engine::Node* n = widget; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!widget->isEnabled()) return false;
    const TouchEventType type = pressed ? TouchEventType::Began : TouchEventType::Ended;
    // The routing mirrors the listeners set in initView(), including jump with the movement
    // buttons. Change both together, or a key and a finger would do different things.
    if (tag == kTagPause)
        stopEvent(widget, type);
    else if (tag == kTagMoveLeft || tag == kTagMoveRight || tag == kTagJump)
        touchMoveEvent(widget, type);
    else
        touchAttEvent(widget, type);
    return true;
}
