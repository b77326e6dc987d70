// Draws held back until the end of a frame: the hidden ones are skipped, the
// rest may be regrouped by state, and neither may change a pixel. Also: a
// texture that goes away while draws using it are held back is drawn first.

#include "engine/render/draw_queue.h"

#include <memory>

#include "engine/core/scene.h"
#include "engine/render/clipping_node.h"
#include "engine/render/layer_color.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace engine;
using rt::Snapshot;

namespace {

using Draw = DrawQueue::Draw;
const PixelRect kScreen{0, 0, 640, 360};

// Builds a copy draw clipped to the whole screen. Only with `replaces` does it get a `covers`
// area; without one it stands for a blended draw, which can be hidden but hides nothing.
Draw picture(SDL_Texture* texture, PixelRect bounds, bool replaces = false) {
    Draw d;
    d.kind = DrawQueue::Kind::Copy;
    d.texture = texture;
    d.clip = kScreen;
    d.bounds = bounds;
    if (replaces) d.covers = bounds;
    return d;
}

// Made-up addresses that serve only as distinct identities: 1 gives 0x1000 and 2 gives 0x2000.
// They must never be dereferenced or passed to SDL, and n = 0 would give a null pointer.
SDL_Texture* fakeTexture(int n) { return reinterpret_cast<SDL_Texture*>(uintptr_t(0x1000 * n)); }

// Which of the queued draws (by index) a later replacing draw hides.
TEST(DrawQueueCull, LaterReplacingDrawsHideWhatTheyCoverWhole) {
    SDL_Texture* a = fakeTexture(1);
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        std::vector<bool> hidden;
    };
    // It claims to cover the whole screen, but its clip lets it touch only the first 100 by 100
    // pixels. It therefore hides the picture at (10, 10) and not the one at (200, 10).
    Draw clippedCover = picture(a, kScreen, true);
    clippedCover.clip = PixelRect{0, 0, 100, 100};
    // Tiles spanning 0 to 320 and 320 to 640 hide the strip together, although neither does so
    // alone. With spans of 0 to 300 and 301 to 640, the single open column 300 is enough to keep
    // the strip. A picture ending at 90 + 20 = 110 reaches past a cover that ends at 100 and stays
    // as well.
    const std::vector<Case> cases = {
        {"a full-screen cover hides what is under it, not what comes after",
         {picture(a, {10, 10, 50, 50}), picture(a, kScreen, true), picture(a, {10, 10, 50, 50})},
         {true, false, false}},
        {"a draw reaching past the cover stays",
         {picture(a, {90, 90, 20, 20}), picture(a, {0, 0, 100, 100}, true)},
         {false, false}},
        {"a blended draw hides nothing", {picture(a, {10, 10, 5, 5}), picture(a, kScreen)}, {false, false}},
        {"a cover counts only within its clip",
         {picture(a, {10, 10, 20, 20}), picture(a, {200, 10, 20, 20}), clippedCover},
         {true, false, false}},
        {"a row of tiles hides what lies under the whole row",
         {picture(a, {0, 300, 640, 60}), picture(a, {0, 300, 320, 60}, true),
          picture(a, {320, 300, 320, 60}, true)},
         {true, false, false}},
        {"a column of bands too",
         {picture(a, {5, 0, 10, 360}), picture(a, {0, 0, 20, 200}, true),
          picture(a, {0, 200, 20, 160}, true)},
         {true, false, false}},
        {"two covers with a gap between hide nothing across the gap",
         {picture(a, {0, 300, 640, 60}), picture(a, {0, 300, 300, 60}, true),
          picture(a, {301, 300, 339, 60}, true)},
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawQueue q;
        // A rejected draw would shift the indexes that the expected flags refer to, so each add
        // must succeed.
        for (const Draw& d : c.draws) ASSERT_TRUE(q.add(d));
        q.cull();
        // Culling only sets flags; the draws stay in the queue at their old positions.
        ASSERT_EQ(q.draws().size(), c.hidden.size());
        for (size_t i = 0; i < c.hidden.size(); ++i)
            EXPECT_EQ(q.draws()[i].hidden, c.hidden[i]) << "draw " << i;
        int expectedHidden = 0;
        for (bool h : c.hidden) expectedHidden += h;
        EXPECT_EQ(q.takeHiddenCount(), expectedHidden);
        q.clear();
    }
}

// A draw that starts at 700 is right of the 640 pixel screen, and one spanning 10 to 60 misses a
// clip that starts at 100. The draw spanning 630 to 680 is accepted, but only 10 of its columns
// remain.
TEST(DrawQueueCull, DrawsOutsideTheirClipAreNotQueued) {
    DrawQueue q;
    EXPECT_FALSE(q.add(picture(fakeTexture(1), {700, 10, 50, 50})));
    Draw clipped = picture(fakeTexture(1), {10, 10, 50, 50});
    clipped.clip = PixelRect{100, 100, 10, 10};
    EXPECT_FALSE(q.add(clipped));
    EXPECT_TRUE(q.add(picture(fakeTexture(1), {630, 10, 50, 50})));
    EXPECT_EQ(q.draws().size(), 1u);
    EXPECT_EQ(q.draws()[0].bounds, (PixelRect{630, 10, 10, 50}));  // cut to the clip
}

// What a copy may touch and what it surely replaces, on either renderer: the
// software one cuts position and size to whole pixels towards zero.
TEST(DrawQueueCull, CoverIsOnlyThePixelsEveryRendererFills) {
    struct Case {
        SDL_FRect r;
        PixelRect inner;
    };
    // The inner area is what both ways of rounding fill. For 0.5 to 10.5 the software renderer
    // fills pixels 0 to 9, while pixel 0 is only half inside the true rectangle, so 1 to 9 remain.
    // In the last row the true right edge is 9.9, so pixel 9 is not wholly inside and the area
    // ends after pixel 8.
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0, 10, 10}},
        {{0.5f, 0.5f, 10, 10}, {1, 1, 9, 9}},
        {{0.9f, 0, 10.2f, 10}, {1, 0, 9, 10}},  // software fills 0..10: pixel 10 is not surely filled
        {{-0.5f, -0.5f, 10.4f, 10.4f}, {0, 0, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r.x);
        EXPECT_EQ(DrawQueue::innerPixels(c.r), c.inner);
        // The outer area errs the other way: for 0.9 to 11.1 it must reach at least from 0 to 12.
        // A cover taken too small or bounds taken too large only cost a missed saving, whereas the
        // opposite errors would lose pixels.
        const PixelRect outer = DrawQueue::outerPixels(c.r);
        EXPECT_TRUE(outer.contains(c.inner));
        EXPECT_LE(outer.x, int(std::floor(c.r.x)));
        EXPECT_GE(outer.x + outer.w, int(std::ceil(c.r.x + c.r.w)));
    }
}

TEST(DrawQueueOrder, DrawsJoinTheirStateOnlyPastDrawsTheyDoNotOverlap) {
    SDL_Texture* a = fakeTexture(1);
    SDL_Texture* b = fakeTexture(2);
    struct Case {
        const char* name;
        std::vector<Draw> draws;
        std::vector<uint32_t> grouped;
    };
    // A clear ignores clipping, so `clipped` is off and no clip is set. Its bounds are the whole
    // screen, so it overlaps every later draw and none can move ahead of it.
    Draw clear;
    clear.kind = DrawQueue::Kind::Clear;
    clear.clipped = false;
    clear.bounds = kScreen;
    // Same texture as the first draw and well away from the one between, so the differing clip is
    // all that keeps it from joining the first.
    Draw otherClip = picture(a, {300, 10, 10, 10});
    otherClip.clip = PixelRect{0, 0, 320, 360};
    // The expected lists hold queue indexes in drawing order. In the first case draw 2 spans x 100
    // to 110, clear of draw 1 at 50 to 60, so it may move up beside draw 0, which shares its
    // texture. In the second it spans 55 to 65, overlaps draw 1 and has to stay above it.
    const std::vector<Case> cases = {
        {"apart: the third joins the first",
         {picture(a, {0, 0, 10, 10}), picture(b, {50, 0, 10, 10}), picture(a, {100, 0, 10, 10})},
         {0, 2, 1}},
        {"overlapping the one between: stays behind it",
         {picture(a, {0, 0, 10, 10}), picture(b, {50, 0, 10, 10}), picture(a, {55, 5, 10, 10})},
         {0, 1, 2}},
        {"a clear stays first", {clear, picture(a, {0, 0, 10, 10}), picture(b, {50, 0, 10, 10})}, {0, 1, 2}},
        {"another clip is another state",
         {picture(a, {0, 0, 10, 10}), picture(b, {50, 0, 10, 10}), otherClip},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawQueue q;
        for (const Draw& d : c.draws) ASSERT_TRUE(q.add(d));
        EXPECT_EQ(q.order(true), c.grouped);
        // Without grouping the draws keep the order in which they were added.
        EXPECT_EQ(q.order(false), (std::vector<uint32_t>{0, 1, 2}));
        q.clear();
    }
}

class DrawQueueRenderTest : public rt::RenderTest {
protected:
    // Scenery under a black veil, ground tiles over a backdrop, actors in
    // between, turned pictures, a clipped panel and a half-transparent layer
    // on top: everything the queue may skip or move.
    RefPtr<Node> busyScene(bool veil) {
        const std::string backdrop = rt::writePng(dir, "backdrop.png", 640, 360, [](int x, int y) {
            return Color4B(uint8_t(x / 3), uint8_t(y / 2), 90, 255);
        });
        const std::string tile = rt::writeSolidPng(dir, "tile.png", 160, 80, Color4B(120, 80, 40, 255));
        // A disc of radius 30 in a 60 by 90 picture: the corners are clear, so it can't count as a
        // cover for its whole rectangle.
        const std::string actor = rt::writePng(dir, "actor.png", 60, 90, [](int x, int y) {
            return (x - 30) * (x - 30) + (y - 45) * (y - 45) < 900 ? Color4B(250, 220, 30, 255)
                                                                   : Color4B(0, 0, 0, 0);
        });
        const std::string icon = rt::writeSolidPng(dir, "icon.png", 40, 40, Color4B(30, 200, 60, 255));
        RefPtr<Node> root(Node::create());
        auto fromCorner = [&root](const std::string& file, float x) {
            Sprite* s = Sprite::create(file);
            s->setAnchorPoint({0, 0});
            s->setPosition(x, 0);
            s->setScale(2);
            root->addChild(s);
        };
        // Each backdrop is 1280 wide after scaling, so they start at -500, 780 and 2060: two show
        // and the third is off the 1280 wide screen.
        for (int i = 0; i < 3; ++i) fromCorner(backdrop, float(i * 1280 - 500));
        // Tiles are 320 wide after scaling and start at -300, 20, 340, 660, 980 and so on. The
        // first five show; from 1300 onwards they are outside.
        for (int i = 0; i < 10; ++i) fromCorner(tile, float(i * 320 - 300));
        // The position in the tree matters: the opaque layer hides only what was added before it,
        // so the actors and icons stay visible.
        if (veil) root->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
        // Two textures alternate. Each icon sits 20 right of and 40 above its own actor and
        // overlaps it, so it must stay on top, while the actors 140 apart may be grouped past
        // their neighbours' icons.
        for (int i = 0; i < 8; ++i) {
            Sprite* a = Sprite::create(actor);
            a->setPosition(float(100 + i * 140), float(200 + (i % 3) * 60));
            a->setRotation(float(i * 25));
            root->addChild(a);
            Sprite* b = Sprite::create(icon);
            b->setPosition(float(120 + i * 140), float(240 + (i % 3) * 60));
            root->addChild(b);
        }
        ClippingNode* clip = ClippingNode::create();
        clip->setClipRect(Rect(900, 500, 300, 150));
        root->addChild(clip);
        // The panel spans x 900 to 1200. The doubled icons are 80 wide, so the first (840 to 920)
        // and the last (1140 to 1220) are cut by its edges, and regrouping must not draw them
        // under another clip.
        for (int i = 0; i < 4; ++i) {
            Sprite* b = Sprite::create(icon);
            b->setPosition(float(880 + i * 100), 560);
            b->setScale(2);
            clip->addChild(b);
        }
        // Seen through a big picture's clear corner and through the shade.
        Sprite* under = Sprite::create(icon);
        under->setPosition(560, 80);
        root->addChild(under);
        // The bounds of this picture enclose the icon, but its disc has a radius of 90 and the
        // icon's lower-left corner (540, 60) is 100 from the centre (600, 140). Dropping the icon
        // because it lies within the bounds would change pixels.
        Sprite* big = Sprite::create(actor);
        big->setPosition(600, 140);
        big->setScale(3);
        root->addChild(big);
        Sprite* shaded = Sprite::create(icon);
        shaded->setPosition(300, 500);
        root->addChild(shaded);
        LayerColor* shade = LayerColor::create(Color4B(255, 255, 255, 255), 400, 200);
        shade->setPosition(200, 400);
        shade->setOpacity(100);
        root->addChild(shade);
        return root;
    }

    // Draws the same tree directly and then through the queue, and requires equal red, green and
    // blue everywhere. The direct frame comes first as the reference and must report no hidden
    // draws.
    void expectSamePixels(SdlRenderer& r, bool veil) {
        RefPtr<Node> root = busyScene(veil);
        r.setHoldBackDraws(false);
        rt::drawFrameOn(r, root.get(), Color4B(9, 9, 9, 255));
        Snapshot direct(r);
        EXPECT_EQ(r.hiddenDrawsLastFrame(), 0);
        r.setHoldBackDraws(true);
        rt::drawFrameOn(r, root.get(), Color4B(9, 9, 9, 255));
        Snapshot held(r);
        if (veil) {
            // Two backdrops and five tiles are on screen below the veil, which makes 7; a lower
            // count means the veil did not hide them all.
            EXPECT_GE(r.hiddenDrawsLastFrame(), 7);  // the backdrops and tiles on screen, under the veil
        }
        ASSERT_TRUE(direct.ok() && held.ok());
        int differing = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const Color4B a = direct.pixel(x, y), b = held.pixel(x, y);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_EQ(differing, 0);
    }
};

TEST_F(DrawQueueRenderTest, SkippingAndRegroupingChangeNoPixel) {
    for (bool veil : {false, true}) {
        SCOPED_TRACE(veil ? "with the black veil" : "without it");
        expectSamePixels(*renderer, veil);
    }
    std::unique_ptr<SdlRenderer> gpu(SdlRenderer::createOffscreenAccelerated(640, 360));
    if (!gpu) GTEST_SKIP() << "no accelerated offscreen renderer here";
    for (bool veil : {false, true}) {
        SCOPED_TRACE(veil ? "accelerated, with the black veil" : "accelerated, without it");
        expectSamePixels(*gpu, veil);
    }
    AutoreleasePool::instance().drain();
}

// A render target drawn, then drawn into, then drawn again in one frame:
// the first copy shows what it held before, the second what it holds after.
TEST_F(DrawQueueRenderTest, ARenderTargetUpdatedMidFrameShowsItsContentInTurn) {
    // The target is filled with red before the frame starts and with blue in the middle of it, and
    // is drawn once after each filling. If the first copy waited until the end of the frame, it
    // would read the new content and both places would be blue.
    auto check = [](SdlRenderer& r) {
        RefPtr<RenderTexture> target(RenderTexture::create(100, 100));
        ASSERT_TRUE(target);
        target->beginWithClear(r, Color4B(220, 0, 0, 255));
        target->end(r);
        target->setPosition(300, 360);
        r.beginFrame(Color4B(0, 0, 0, 255));
        target->visit(r, Affine::identity());
        target->beginWithClear(r, Color4B(0, 0, 220, 255));
        target->end(r);
        // The target is 100 wide and moves by 600, so the second copy can't cover the first and
        // each can be checked separately.
        target->setPosition(900, 360);
        target->visit(r, Affine::identity());
        r.endFrame();
        Snapshot s(r);
        EXPECT_COLOR_NEAR(s.at({300, 360}), Color4B(220, 0, 0, 255));
        EXPECT_COLOR_NEAR(s.at({900, 360}), Color4B(0, 0, 220, 255));
    };
    check(*renderer);
    std::unique_ptr<SdlRenderer> gpu(SdlRenderer::createOffscreenAccelerated(640, 360));
    if (!gpu) GTEST_SKIP() << "no accelerated offscreen renderer here";
    {
        SCOPED_TRACE("accelerated");
        check(*gpu);
    }
    AutoreleasePool::instance().drain();
}

// A texture released while a draw of it is still held back (a label turning
// to new text in the middle of a frame) is drawn before it goes.
TEST_F(DrawQueueRenderTest, ATextureThatGoesMidFrameIsDrawnFirst) {
    const std::string file = rt::writeSolidPng(dir, "gone.png", 64, 64, Color4B(200, 30, 30, 255));
    Texture* texture = Texture::createFromFile(file);
    ASSERT_TRUE(texture);
    // The test takes its own reference before the drain removes the pool's. The release() in the
    // middle of the frame is then the one that destroys the texture.
    texture->retain();
    AutoreleasePool::instance().drain();
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    // Corners run from the lower left counter-clockwise, forming a 200 by 200 square with (200,
    // 200) at its centre.
    const Vec2 corners[4] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    renderer->drawTexturedQuad(texture, Rect(0, 0, 64, 64), corners, Color4B(255, 255, 255, 255));
    texture->release();  // gone: its SDL texture is destroyed now
    // The texture no longer exists when the frame ends, so a draw still waiting at this point
    // would come too late. If it had been lost, the checked point would show the black of the
    // clear.
    renderer->endFrame();
    Snapshot s(*renderer);
    EXPECT_COLOR_NEAR(s.at({200, 200}), Color4B(200, 30, 30, 255));
}

}  // namespace
