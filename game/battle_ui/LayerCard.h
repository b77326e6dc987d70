#pragma once
// The flip-a-card reward after some results: five common cards and a bonus
// card, face down. The first common card turned always gives a grade-1 piece
// of equipment; the others are then revealed (gold, yuanbao, better
// equipment or nothing) and can be taken all at once. The bonus card gives a
// grade-3 piece. While visible the layer swallows every touch.
//
// Layout "z29quanbuhuoqu.csb": common cards 560004..560008 (faces at the
// card's tag + 6), bonus card 560009 (face 560015), back 560000 / 570005,
// take all 560001 / 570004.

#include "app/LayerBase.h"

class GameScene;

class LayerCard : public LayerBase {
public:
    static constexpr int kTagCard0 = 560004;  // .. 560008
    static constexpr int kTagBonus = 560009;
    static constexpr int kFaceOffset = 6;
    static constexpr int kTagBack0 = 560000;
    static constexpr int kTagBack1 = 570005;
    static constexpr int kTagTakeAll0 = 560001;
    static constexpr int kTagTakeAll1 = 570004;
    static constexpr int kCommonCount = 5;
    static constexpr int kBonusIndex = 5;
    static constexpr int kFaceTag = 7401;  // what is drawn on a face

    // Kinds of a card.
    static constexpr int kNone = -1;
    static constexpr int kGold = 0;
    static constexpr int kYuanBao = 1;
    static constexpr int kEquip = 2;

    static constexpr int kGoldAmount = 2000;
    static constexpr int kYuanBaoAmount = 250;

    // Equipment ids: A the bonus card, B the first card, C the later cards.
    static const int kTableA[18];
    static const int kTableB[28];
    static const int kTableC[18];

    struct Card {
        bool turned = false;
        bool taken = false;
        int kind = kNone;
        int value = 0;  // gold or yuanbao amount, or equipment id
        int grade = 0;
    };

    static LayerCard* create(GameScene* scene);

    bool init() override;
    void initData() override;
    void initView() override;
    bool logicUpdate(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void touchEvent(engine::Ref* sender, TouchEventType type);

    // The card actions behind the buttons (contents are decided at once, in
    // card order; the turning is shown afterwards).
    void turnCommonCard(int index);
    void turnBonusCard();
    void takeAll();

    const Card& getCard(int index) const { return _cards[index]; }
    bool isLeaving() const { return _leaving; }

protected:
    explicit LayerCard(GameScene* scene) : _scene(scene) {}
    // Decides a common card: the first one turned, or a later one by the
    // counts of the cards decided so far.
    void decideCommon(int index, bool first);
    void revealRest();
    void give(Card& card);
    void drawFace(int index);
    void showTurn(int index, float delay);
    bool anyCommonTurned() const;

    GameScene* _scene = nullptr;  // not owned
    Card _cards[6];
    bool _leaving = false;
};
