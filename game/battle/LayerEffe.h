#pragma once
// The battle's screen-fixed effects above the battle controller: the
// hit-chain counter, the critical-hit flash, the damage-total counter, and
// the caption of a hero's skill. It also ends a chain: when the counter's
// movement runs out without a new hit, the chain's length may become the
// level's longest and both counters start again at 0.

#include <array>

#include "app/LayerBase.h"
#include "engine/core/event.h"

class Effe;
class GameScene;
class SpriteBase;

class LayerEffe : public LayerBase {
public:
    static constexpr int kTagChainAnchor = 100;
    static constexpr int kTagDamageAnchor = 101;
    static constexpr int kTagCaptionFirst = 41600;
    static constexpr int kCaptionCount = 4;
    // Debug key of the desktop hosts: hit-box outlines on and off.
    static constexpr engine::KeyCode kDebugRectKey = engine::KeyCode::F3;

    static LayerEffe* create(GameScene* scene);
    bool init() override;
    void initData() override {}
    void initView() override;
    void refreshData() override {}
    void breakData() override {}
    bool logicUpdate(float dt) override;

    // flag false plays the loop effect of `kind`; true does nothing.
    void callEffe(int kind, bool flag);
    void callLoopEffe(int kind);
    // The caption armatures of a hero's skill (movements 4·skill .. 4·skill+3).
    void showHSkillWord(SpriteBase* hero, int skillIndex);

    int getScreenEffeCount() const { return ScreenEffeCount; }
    void setScreenEffeCount(int v) { ScreenEffeCount = v; }
    int getSkillWordCount() const { return SkillWordCount; }
    void setSkillWordCount(int v) { SkillWordCount = v; }

    Effe* getEffe(int kind) const { return (kind >= 0 && kind < 4) ? _effe[size_t(kind)] : nullptr; }
    engine::Node* getChainNumber() const { return _chainNumber; }
    engine::Node* getDamageNumber() const { return _damageNumber; }
    engine::Node* getCaptionNode(int i) const;

protected:
    explicit LayerEffe(GameScene* scene) : _scene(scene) {}
    ~LayerEffe() override;

    GameScene* _scene = nullptr;
    engine::Node* _root = nullptr;          // layout "uiscreentx.csb", child
    engine::Node* _chainAnchor = nullptr;   // in _root
    engine::Node* _damageAnchor = nullptr;  // in _root
    std::array<Effe*, 4> _effe{};           // children, made on first use
    engine::Node* _chainNumber = nullptr;   // child of effect 0
    engine::Node* _damageNumber = nullptr;  // child of effect 3
    int ScreenEffeCount = 0;
    int SkillWordCount = 0;

private:
    void registerDebugKey();
    Effe* makeEffe(int kind, engine::Vec2 pos);
    engine::Vec2 anchorPos(engine::Node* anchor) const;
};
