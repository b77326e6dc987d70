/*
 * Builds a static title card once, in init(): a fill over the visible area, a band across its
 * middle and an outlined label on top, then starts the title music. The z-orders 0, 1 and 2 keep
 * the three layers in that order.
 */
#include "app/PlaceholderScene.h"

#include "app/Create.h"
#include "audio/Audio.h"
#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/render/label.h"

namespace {

// A rectangle of one colour covering the node's content size.
class FillNode : public engine::Node {
public:
    explicit FillNode(engine::Color4B color) : color_(color) {}
    // Each corner is transformed on its own, so the fill follows the node's rotation and scale as
    // well as its position.
    void draw(engine::Renderer& renderer, const engine::Affine& transform) override {
        engine::Size s = getContentSize();
        renderer.fillPolygon({transform.apply({0, 0}), transform.apply({s.width, 0}),
                              transform.apply({s.width, s.height}), transform.apply({0, s.height})},
                             color_);
    }

private:
    engine::Color4B color_;
};

}  // namespace

PlaceholderScene* PlaceholderScene::create() { return createWithInit<PlaceholderScene>(); }

bool PlaceholderScene::init() {
    if (!SceneBase::init()) return false;
    setName("PlaceholderScene");
    engine::Size size = engine::Director::instance().getVisibleSize();

    auto* background = new FillNode({96, 24, 16, 255});
    background->autorelease();
    background->setContentSize(size);
    addChild(background, 0, kBackgroundTag);

    auto* band = new FillNode({176, 120, 40, 255});
    band->autorelease();
    band->setContentSize({size.width, 160});
    // Half the band's 160 is taken off to centre it: at a height of 640 it runs from 240 to 400.
    band->setPosition(0, size.height / 2 - 80);
    addChild(band, 1);

    // Without a label the scene still opens, just without its text.
    if (auto* title = engine::Label::create("西游 · Journey to the West", 56)) {
        title->setTextColor({255, 240, 200, 255});
        title->enableOutline({40, 10, 0, 255}, 2);
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(size.width / 2, size.height / 2);
        addChild(title, 2, kTitleTag);
    }
    // The title's music, as the title screen will play it.
    Audio::getInstance()->playAllBGM();
    return true;
}
