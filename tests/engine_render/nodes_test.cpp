// Offscreen renders of small scenes, checked pixel by pixel.

#include <functional>

#include "engine/core/scene.h"
#include "engine/render/clipping_node.h"
#include "engine/render/draw_node.h"
#include "engine/render/grid_node.h"
#include "engine/render/label_atlas.h"
#include "engine/render/layer_color.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace engine;
using rt::Snapshot;

namespace {

// Draws small node scenes into a renderer and compares chosen pixels with colours worked out by
// hand. A test builds nodes, draws a frame through drawFrame, Scene::render or visit, then takes a
// Snapshot, which has to come after the drawing it checks. Two coordinate systems meet here: at()
// takes design points in a 1280x720 area with y going up, while pixel() and raw surfaces count
// rows from the top. The tests share the fixture's renderer and its folder for pictures, and the
// last test builds a window renderer of its own.
const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255),
    kYellow(255, 255, 0, 255), kWhite(255, 255, 255, 255);

class NodesTest : public rt::RenderTest {
protected:
    // 80x40 picture: top-left red, top-right blue, bottom-left green, bottom-right yellow.
    std::string quadrants() {
        // Picture rows count downwards, so y < 20 is the top half here, while in design space the
        // top half has the larger y. The four different corners make a flip, a turn or an
        // upside-down copy show up as a wrong colour.
        return rt::writePng(dir, "quadrants.png", 80, 40, [](int x, int y) {
            if (y < 20) return x < 40 ? kRed : kBlue;
            return x < 40 ? kGreen : kYellow;
        });
    }
};

// A 1280x800 target is taller than the 16:9 design area, so the scale stays 1 and the 80 spare
// rows split into two bars of 40.
TEST_F(NodesTest, LetterboxMapsDesignAreaIntoBars) {
    SdlRenderer* tall = SdlRenderer::createOffscreen(1280, 800);
    ASSERT_NE(tall, nullptr);
    EXPECT_FLOAT_EQ(tall->getPixelScale(), 1.f);
    // Design y 720 is the top edge and lands on row 40, just under the top bar. In the other
    // direction, row 400 is 360 below that edge, which gives design y 720 - 360 = 360.
    Vec2 topLeft = tall->designToPixel({0, 720});
    EXPECT_FLOAT_EQ(topLeft.x, 0.f);
    EXPECT_FLOAT_EQ(topLeft.y, 40.f);
    Vec2 back = tall->pixelToDesign({640, 400});
    EXPECT_FLOAT_EQ(back.x, 640.f);
    EXPECT_FLOAT_EQ(back.y, 360.f);
    // The bars must be black although the frame is cleared to red, so the clear colour may reach
    // only the design area.
    tall->beginFrame(kRed);
    // A layer larger than the design area stays inside it.
    RefPtr<LayerColor> layer(LayerColor::create(kBlue, 2000, 2000));
    // From -100 the layer reaches 1900 on both axes. Without clipping to the design area it would
    // paint both bars blue.
    layer->setPosition(-100, -100);
    layer->visit(*tall, Affine::identity());
    tall->endFrame();
    {
        Snapshot s(*tall);
        EXPECT_COLOR_NEAR(s.pixel(10, 10), kBlack);   // top bar
        EXPECT_COLOR_NEAR(s.pixel(10, 790), kBlack);  // bottom bar
        EXPECT_COLOR_NEAR(s.pixel(10, 50), kBlue);    // design area
        EXPECT_COLOR_NEAR(s.pixel(1270, 750), kBlue);
    }
    // This renderer belongs to the test, not to the fixture, so it is deleted by hand once the
    // snapshot's block has closed.
    delete tall;
}

// Each case changes one property of the same sprite and probes one point. Unchanged, the 80x40
// picture is centred on (400, 300) and covers x 360 to 440 and y 280 to 320, so (380, 310) lies in
// its red top-left quarter.
TEST_F(NodesTest, SpritePositionFlipTintOpacityAndTransform) {
    std::string file = quadrants();
    std::string white = rt::writeSolidPng(dir, "white.png", 40, 40, kWhite);
    struct Case {
        const char* name;
        std::function<void(Sprite*)> setup;
        Vec2 point;
        Color4B expected;
    };
    // The scale, rotation and anchor cases probe points outside the unchanged sprite, so they fail
    // if the setting is ignored. For the clockwise turn, (410, 330) is (10, 30) from the centre;
    // turning back gives (-30, 10), in the red quarter. With anchor (0, 0) the sprite covers x 400
    // to 480 and y 300 to 340, and the same point is again in its top-left quarter.
    const Case cases[] = {
        {"top-left", [](Sprite*) {}, {380, 310}, kRed},
        {"top-right", [](Sprite*) {}, {420, 310}, kBlue},
        {"bottom-left", [](Sprite*) {}, {380, 290}, kGreen},
        {"bottom-right", [](Sprite*) {}, {420, 290}, kYellow},
        {"outside", [](Sprite*) {}, {450, 300}, kBlack},
        {"flipX", [](Sprite* s) { s->setFlippedX(true); }, {380, 310}, kBlue},
        {"flipY", [](Sprite* s) { s->setFlippedY(true); }, {380, 310}, kGreen},
        {"flipXY", [](Sprite* s) { s->setFlippedX(true), s->setFlippedY(true); }, {380, 310}, kYellow},
        {"scale2", [](Sprite* s) { s->setScale(2); }, {330, 330}, kRed},
        {"rotate90cw", [](Sprite* s) { s->setRotation(90); }, {410, 330}, kRed},
        {"anchor0",
         [](Sprite* s) {
             // The braces in the Vec2 argument are why this setup is spread over lines of its own;
             // the anchor becomes the bottom-left corner, so the sprite grows right and up from
             // its position.
             s->setAnchorPoint({0, 0});
         },
         {410, 330},
         kRed},
        {"hidden", [](Sprite* s) { s->setVisible(false); }, {380, 310}, kBlack},
        {"opacity", [](Sprite* s) { s->setOpacity(128); }, {380, 310}, Color4B(128, 0, 0, 255)},
        {"additive", [](Sprite* s) { s->setBlendMode(BlendMode::Additive); }, {380, 310}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sprite for each case keeps one case's flip or scale out of the next, while the
        // picture file is shared.
        RefPtr<Sprite> s(Sprite::create(file));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getContentSize(), Size(80, 40));
        s->setPosition(400, 300);
        c.setup(s.get());
        drawFrame(s.get());
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at(c.point), c.expected);
    }
    // Tint multiplies the picture; a parent's colour and opacity cascade.
    RefPtr<Node> parent(Node::create());
    // The picture is white so that the tint shows unchanged: white times (255, 128, 0) is the tint
    // itself.
    RefPtr<Sprite> w(Sprite::create(white));
    w->setPosition(400, 300);
    parent->addChild(w.get());
    w->setColor(Color3B(255, 128, 0));
    drawFrame(parent.get());
    {
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at({400, 300}), Color4B(255, 128, 0, 255));
    }
    // The opacity is set on the parent alone, so the sprite can fade only if the value is passed
    // down. With 64 of 255, red gives 64, green 128 * 64 / 255 = 32, and the blue behind keeps 255
    // * 191 / 255 = 191.
    parent->setOpacity(64);
    drawFrame(parent.get(), kBlue);
    {
        Snapshot snap(*renderer);
        // 1/4 of the orange over blue.
        EXPECT_COLOR_NEAR(snap.at({400, 300}), Color4B(64, 32, 191, 255));
    }
    // Additive blending adds to what is below.
    w->setBlendMode(BlendMode::Additive);
    // Full opacity again, so that the sum is easy to read: red (255, 0, 0) added to blue (0, 0,
    // 255) is magenta. Normal blending would give plain red.
    parent->setOpacity(255);
    w->setColor(Color3B(255, 0, 0));
    drawFrame(parent.get(), kBlue);
    {
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at({400, 300}), Color4B(255, 0, 255, 255));
    }
}

// The capture must exist before the calls, since the messages are logged while the sprites are
// being created. Both ways of creating a sprite have to name what was not found.
TEST_F(NodesTest, MissingPictureGivesNullAndLogs) {
    rt::LogCapture log;
    EXPECT_EQ(Sprite::create(dir + "/nothing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no-such-frame"), nullptr);
    EXPECT_TRUE(log.contains("nothing.png"));
    EXPECT_TRUE(log.contains("no-such-frame"));
}

TEST_F(NodesTest, ColourLayerFillsTheDesignAreaOrItsSize) {
    // With no size given, the layer takes the whole design area. The probes sit one or two units
    // from opposite corners to catch an edge left uncovered.
    RefPtr<LayerColor> full(LayerColor::create(kBlue));
    EXPECT_EQ(full->getContentSize(), Size(1280, 720));
    drawFrame(full.get());
    {
        Snapshot s(*renderer);
        EXPECT_COLOR_NEAR(s.at({1, 1}), kBlue);
        EXPECT_COLOR_NEAR(s.at({1278, 718}), kBlue);
    }
    // Half opacity over red leaves 255 - 128 = 127 of the red and adds 128 of the blue.
    full->setOpacity(128);
    drawFrame(full.get(), kRed);
    {
        Snapshot s(*renderer);
        EXPECT_COLOR_NEAR(s.at({640, 360}), Color4B(127, 0, 128, 255));
    }
    RefPtr<LayerColor> small(LayerColor::create(kGreen, 100, 100));
    // The layer's position is its bottom-left corner, so it covers 200 to 300 on both axes. One
    // probe lies 10 units to its left and the other 10 above it.
    small->setPosition(200, 200);
    drawFrame(small.get());
    Snapshot s(*renderer);
    EXPECT_COLOR_NEAR(s.at({250, 250}), kGreen);
    EXPECT_COLOR_NEAR(s.at({190, 250}), kBlack);
    EXPECT_COLOR_NEAR(s.at({250, 310}), kBlack);
}

// The red child fills the whole design area, so what stays visible is exactly the clip. Inverting
// swaps the two expected colours while the probe points stay the same.
TEST_F(NodesTest, ClippingInsideOutsideAndInverted) {
    struct Case {
        const char* name;
        bool inverted;
        bool useRect;
        Vec2 stencilOffset;
        Vec2 inside, outside;
    };
    // In the moved case the stencil covers x 500 to 700 instead of 100 to 300. Its outside point
    // (200, 150) is inside the unmoved stencil, so a lost offset fails both checks.
    const Case cases[] = {
        {"stencil", false, false, {}, {200, 150}, {350, 150}},
        {"stencil inverted", true, false, {}, {200, 150}, {350, 150}},
        {"rect", false, true, {}, {200, 150}, {50, 50}},
        {"rect inverted", true, true, {}, {200, 150}, {200, 250}},
        {"moved stencil", false, false, {400, 0}, {600, 150}, {200, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ClippingNode> clip(ClippingNode::create());
        // The rectangle and the stencil shape cover the same area, x 100 to 300 and y 100 to 200,
        // so both kinds of clip are held to the same result.
        if (c.useRect) {
            clip->setClipRect(Rect(100, 100, 200, 100));
        } else {
            DrawNode* stencil = DrawNode::create();
            stencil->drawSolidRect({100, 100}, {300, 200}, kWhite);
            stencil->setPosition(c.stencilOffset);
            clip->setStencil(stencil);
        }
        clip->setInverted(c.inverted);
        clip->addChild(LayerColor::create(kRed));
        drawFrame(clip.get());
        Snapshot s(*renderer);
        EXPECT_COLOR_NEAR(s.at(c.inside), c.inverted ? kBlack : kRed);
        EXPECT_COLOR_NEAR(s.at(c.outside), c.inverted ? kRed : kBlack);
    }
}

// Children drawn in their global-z turn, apart from tree order, stay inside
// the clip of the clipping node above them (inverted clips too).
TEST_F(NodesTest, ClipsHoldForChildrenWithAGlobalZ) {
    struct Case {
        const char* name;
        float globalZ;
        bool inverted;
    };
    const Case cases[] = {
        {"drawn after the scene", 5, false},
        {"drawn before the scene", -5, false},
        {"inverted, after", 5, true},
        {"inverted, before", -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Scene> scene(Scene::create());
        Node* holder = Node::create();
        // The shift moves the clip to x 150 to 350. The probe at x 120 would be inside a clip that
        // had lost the transform, which started at 100.
        holder->setPosition(50, 0);  // the clip follows its node's transform
        scene->addChild(holder);
        ClippingNode* clip = ClippingNode::create();
        clip->setClipRect(Rect(100, 100, 200, 100));
        clip->setInverted(c.inverted);
        holder->addChild(clip);
        LayerColor* lifted = LayerColor::create(kRed);
        // This cancels the holder's shift, so the red layer covers the whole design area and any
        // black seen comes from the clip and not from the layer's edge.
        lifted->setPosition(-50, 0);
        lifted->setGlobalZOrder(c.globalZ);
        Node* inner = Node::create();  // deeper than a direct child
        inner->addChild(lifted);
        clip->addChild(inner);
        renderer->beginFrame(kBlack);
        // The whole scene is rendered here, because the global-z turns before and after the tree
        // belong to the scene's draw.
        scene->render(*renderer);
        renderer->endFrame();
        Snapshot s(*renderer);
        EXPECT_COLOR_NEAR(s.at({250, 150}), c.inverted ? kBlack : kRed);  // inside the clip
        EXPECT_COLOR_NEAR(s.at({500, 400}), c.inverted ? kRed : kBlack);  // outside it
        EXPECT_COLOR_NEAR(s.at({120, 150}), c.inverted ? kRed : kBlack);  // left of it
    }
}

// The two rectangles overlap in x and y 200 to 400. The inner clip must narrow the outer one:
// replacing it would let green appear at (500, 500).
TEST_F(NodesTest, NestedClipsIntersect) {
    RefPtr<ClippingNode> outer(ClippingNode::create());
    outer->setClipRect(Rect(0, 0, 400, 400));
    RefPtr<ClippingNode> inner(ClippingNode::create());
    inner->setClipRect(Rect(200, 200, 400, 400));
    outer->addChild(inner.get());
    inner->addChild(LayerColor::create(kGreen));
    drawFrame(outer.get());
    Snapshot s(*renderer);
    EXPECT_COLOR_NEAR(s.at({300, 300}), kGreen);  // in both
    EXPECT_COLOR_NEAR(s.at({100, 100}), kBlack);  // outer only
    EXPECT_COLOR_NEAR(s.at({500, 500}), kBlack);  // inner only
    // Asked after the frame, when both clipping nodes have been visited: the renderer must not be
    // left with an empty clip.
    EXPECT_FALSE(renderer->isClipEmpty());
}

TEST_F(NodesTest, DrawNodeShapes) {
    RefPtr<DrawNode> d(DrawNode::create());
    d->drawSolidRect({500, 500}, {600, 600}, kBlue);
    d->drawRect({100, 500}, {200, 600}, kWhite);
    d->drawDot({800, 300}, 30, kGreen);
    d->drawSegment({100, 100}, {400, 100}, 10, kYellow);
    d->drawSolidPoly({{900, 500}, {1000, 500}, {950, 600}}, kRed);
    // The bounds run from (100, 100) to (1000, 600) and come from the shapes' points. The
    // segment's thickness is not counted, or the left and bottom edges would lie below 100.
    EXPECT_EQ(d->getContentsBounds(), Rect(100, 100, 900, 500));
    drawFrame(d.get());
    {
        Snapshot s(*renderer);
        EXPECT_COLOR_NEAR(s.at({550, 550}), kBlue);
        EXPECT_COLOR_NEAR(s.at({150, 550}), kBlack);  // inside an outline
        EXPECT_COLOR_NEAR(s.at({800, 300}), kGreen);
        // Four units above the segment's centre line, so this fails if the segment is drawn as a
        // thin line.
        EXPECT_COLOR_NEAR(s.at({250, 104}), kYellow);
        EXPECT_COLOR_NEAR(s.at({950, 530}), kRed);
        // At y 590 the triangle is only 10 wide, x 945 to 955. This point is inside its bounding
        // box but outside its slanted edge.
        EXPECT_COLOR_NEAR(s.at({910, 590}), kBlack);  // outside the triangle
    }
    d->clear();
    EXPECT_EQ(d->getShapeCount(), 0u);
    drawFrame(d.get());
    Snapshot s(*renderer);
    EXPECT_COLOR_NEAR(s.at({550, 550}), kBlack);
}

TEST_F(NodesTest, DigitAtlasMapsCharactersToCells) {
    // Ten 20x30 cells in a row; cell i has its own colour.
    auto cellColor = [](int i) { return Color4B(uint8_t(i * 25), uint8_t(255 - i * 25), 100, 255); };
    // Dividing x by the cell width gives the digit, so cell 3 is (75, 180, 100) and cell 1 is (25,
    // 230, 100). The colour read back tells which cell was drawn.
    std::string file =
        rt::writePng(dir, "digits.png", 200, 30, [&](int x, int) { return cellColor(x / 20); });
    // The cell index is the character minus '0'. ':' follows '9' and gets index 10, past the ten
    // cells: nothing is drawn for it, yet it still takes 20 units, hence the width of 60.
    RefPtr<LabelAtlas> label(LabelAtlas::create("31:", file, 20, 30, '0'));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(60, 30));
    label->setPosition(100, 100);
    drawFrame(label.get());
    {
        Snapshot s(*renderer);
        EXPECT_COLOR_NEAR(s.at({110, 115}), cellColor(3));
        EXPECT_COLOR_NEAR(s.at({130, 115}), cellColor(1));
        EXPECT_COLOR_NEAR(s.at({150, 115}), kBlack);  // ':' has no cell
    }
    // The shorter text must shrink the label and leave nothing of the old second character at x
    // 130.
    label->setString("9");
    EXPECT_EQ(label->getContentSize(), Size(20, 30));
    drawFrame(label.get());
    Snapshot s(*renderer);
    EXPECT_COLOR_NEAR(s.at({110, 115}), cellColor(9));
    EXPECT_COLOR_NEAR(s.at({130, 115}), kBlack);
    rt::LogCapture log;
    // A cell width of zero cannot divide the picture into cells, so creation must fail with a log
    // line and not return a label.
    EXPECT_EQ(LabelAtlas::create("1", file, 0, 30, '0'), nullptr);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(NodesTest, RenderTextureRoundTripKeepsOrientation) {
    std::string file = quadrants();
    RefPtr<RenderTexture> rtex(RenderTexture::create(200, 100));
    ASSERT_TRUE(rtex);
    RefPtr<Sprite> s(Sprite::create(file));
    s->setPosition(100, 50);  // centre of the texture
    // Drawing goes to the texture from here until end(), so the sprite's position is counted
    // within the 200x100 texture. It covers x 60 to 140 and y 30 to 70 there.
    rtex->beginWithClear(Color4B(0, 0, 0, 0));
    s->visit(*renderer, Affine::identity());
    rtex->end();

    // The texture's own pixels (top-left origin): the picture's top-left is red.
    SDL_Surface* px = rtex->getTexture()->copyPixels();
    ASSERT_NE(px, nullptr);
    // Rows are stepped by the pitch, which may be larger than the width times 4. The four bytes of
    // a pixel are read as red, green, blue and alpha.
    auto pixel = [px](int x, int y) {
        auto* p = static_cast<Uint8*>(px->pixels) + y * px->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_COLOR_NEAR(pixel(80, 40), kRed);
    EXPECT_COLOR_NEAR(pixel(120, 60), kYellow);
    EXPECT_EQ(pixel(5, 5).a, 0);  // cleared to transparent
    SDL_FreeSurface(px);

    // Shown as a sprite centred on the node.
    rtex->setPosition(640, 360);
    // Centred on (640, 360), the texture covers x 540 to 740 and y 310 to 410. The white
    // background shows through wherever the texture stayed transparent.
    drawFrame(rtex.get(), kWhite);
    {
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at({620, 370}), kRed);
        EXPECT_COLOR_NEAR(snap.at({660, 350}), kYellow);
        EXPECT_COLOR_NEAR(snap.at({560, 400}), kWhite);  // transparent part
    }
    std::string png = dir + "/snap.png";
    EXPECT_TRUE(rtex->saveToFile(png));
    SDL_Surface* back = IMG_Load(png.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 200);
    EXPECT_EQ(back->h, 100);
    SDL_FreeSurface(back);

    // renderNode draws a node where it stands; begin() without clear keeps content.
    RefPtr<LayerColor> blue(LayerColor::create(kBlue, 50, 50));
    // The blue square fills the texture's bottom-left 50x50 and the sprite starts at x 60, so they
    // don't overlap. Red still at (620, 370) proves that the earlier content was kept.
    rtex->renderNode(blue.get());
    drawFrame(rtex.get(), kWhite);
    Snapshot snap(*renderer);
    EXPECT_COLOR_NEAR(snap.at({560, 320}), kBlue);  // texture (10,10) -> node-relative
    EXPECT_COLOR_NEAR(snap.at({620, 370}), kRed);
}

// Pure red becomes 0.299 * 255, about 76, in all three channels. A plain average would give 85.
TEST_F(NodesTest, GreyCopyUsesLuminance) {
    std::string file = rt::writeSolidPng(dir, "red.png", 20, 20, kRed);
    RefPtr<Sprite> grey(Sprite::createGrey(file));
    ASSERT_TRUE(grey);
    // Asking the cache for the same file must return the very texture the sprite uses, not a
    // second grey copy.
    EXPECT_EQ(TextureCache::instance().addGreyImage(file), grey->getTexture());
    grey->setPosition(300, 300);
    drawFrame(grey.get());
    Snapshot s(*renderer);
    EXPECT_COLOR_NEAR(s.at({300, 300}), Color4B(76, 76, 76, 255));
}

TEST_F(NodesTest, GridNodeScalesSubtreeAboutTheCentre) {
    std::string white = rt::writeSolidPng(dir, "w20.png", 20, 20, kWhite);
    // The grid can apply its transform to its children directly or draw them to a target first.
    // Both ways must give the same pixels.
    for (bool target : {false, true}) {
        SCOPED_TRACE(target ? "target" : "transform");
        RefPtr<GridNode> grid(GridNode::create());
        grid->setDrawsToTarget(target);
        EXPECT_EQ(grid->getContentSize(), Size(1280, 720));
        Sprite* s = Sprite::create(white);
        s->setPosition(660, 360);  // spans 650..670
        grid->addChild(s);
        drawFrame(grid.get());
        {
            Snapshot snap(*renderer);
            EXPECT_COLOR_NEAR(snap.at({660, 360}), kWhite);
            EXPECT_COLOR_NEAR(snap.at({676, 360}), kBlack);
        }
        // Scaling is about the centre, x 640: the edges 650 and 670 go to 640 + 10 * 2 = 660 and
        // 640 + 30 * 2 = 700. The probe at 655 was white before and must now be black.
        grid->setScale(2);  // now spans 660..700
        drawFrame(grid.get());
        {
            Snapshot snap(*renderer);
            EXPECT_COLOR_NEAR(snap.at({695, 360}), kWhite);
            EXPECT_COLOR_NEAR(snap.at({655, 360}), kBlack);
        }
        grid->setScale(1);
        // The shift is added to the current position, so the check doesn't depend on where the
        // grid rests. The sprite's centre moves from 660 to 760.
        grid->setPosition(grid->getPosition() + Vec2(100, 0));  // a shake moves everything
        drawFrame(grid.get());
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at({760, 360}), kWhite);
        EXPECT_COLOR_NEAR(snap.at({660, 360}), kBlack);
    }
}

// A subtree drawn into its own target keeps its children that carry a
// global z: they land in the target, not on the screen in the scene's
// global-z turn.
TEST_F(NodesTest, OwnTargetsKeepChildrenWithAGlobalZ) {
    std::string red = rt::writeSolidPng(dir, "r20.png", 20, 20, kRed);
    auto renderScene = [&](Scene* scene) {
        renderer->beginFrame(kBlack);
        scene->render(*renderer);
        renderer->endFrame();
    };
    {
        SCOPED_TRACE("grid drawn to a target");
        RefPtr<Scene> scene(Scene::create());
        GridNode* grid = GridNode::create();
        grid->setDrawsToTarget(true);
        // Half size about (640, 360) takes the sprite from (100, 100) to 640 - 540 / 2 = 370 and
        // 360 - 260 / 2 = 230. Red at (100, 100) would mean that it was drawn outside the grid's
        // target.
        grid->setScale(0.5f);
        Sprite* lifted = Sprite::create(red);
        lifted->setPosition(100, 100);
        lifted->setGlobalZOrder(5);
        Node* layer = Node::create();  // the battle's layers sit between
        layer->addChild(lifted);
        grid->addChild(layer);
        scene->addChild(grid);
        renderScene(scene.get());
        Snapshot snap(*renderer);
        // Zoomed about the screen centre with the rest of the grid.
        EXPECT_COLOR_NEAR(snap.at({370, 230}), kRed);
        EXPECT_COLOR_NEAR(snap.at({100, 100}), kBlack);
    }
    {
        SCOPED_TRACE("render texture filled during a scene draw");
        // Fills its texture in the middle of the scene's own draw, when global-z children are
        // being put off to their turn. The lifted sprite has to be drawn before end(), while the
        // texture is still the target.
        struct Snapshotter : Node {
            RefPtr<RenderTexture> target;
            RefPtr<Node> content;
            void visit(Renderer& r, const Affine& parent) override {
                target->beginWithClear(r, Color4B(0, 0, 0, 0));
                content->visit(r, Affine::identity());
                target->end(r);
                Node::visit(r, parent);
            }
        };
        RefPtr<Scene> scene(Scene::create());
        auto* shot = createAutoreleased<Snapshotter>();
        shot->target = RefPtr<RenderTexture>(RenderTexture::create(100, 100));
        ASSERT_TRUE(shot->target);
        // The content and the target are held by pointers and are not children of the node, so
        // neither is shown by the scene. Any red on the screen has leaked out of the texture.
        shot->content = RefPtr<Node>(Node::create());
        Sprite* lifted = Sprite::create(red);
        lifted->setPosition(50, 50);
        lifted->setGlobalZOrder(5);
        shot->content->addChild(lifted);
        scene->addChild(shot);
        renderScene(scene.get());
        {
            Snapshot snap(*renderer);
            EXPECT_COLOR_NEAR(snap.at({50, 50}), kBlack);
        }
        SDL_Surface* px = shot->target->getTexture()->copyPixels();
        ASSERT_NE(px, nullptr);
        auto* p = static_cast<Uint8*>(px->pixels) + 50 * px->pitch + 50 * 4;
        EXPECT_COLOR_NEAR(Color4B(p[0], p[1], p[2], p[3]), kRed);
        SDL_FreeSurface(px);
    }
}

// The SDL renderer frees its textures with it; cached textures must come back
// on the next renderer instead of pointing at freed memory.
TEST_F(NodesTest, CachedTextureSurvivesANewRenderer) {
    std::string file = quadrants();
    RefPtr<Sprite> s(Sprite::create(file));
    s->setPosition(400, 300);
    drawFrame(s.get());
    EXPECT_EQ(s->getTexture()->getUploadCount(), 1);
    // The fixture's own renderer is replaced through its member, so drawFrame uses the new one.
    // The sprite and its texture stay alive across the change.
    delete renderer;
    renderer = SdlRenderer::createOffscreen(640, 360);
    ASSERT_NE(renderer, nullptr);
    drawFrame(s.get());
    Snapshot snap(*renderer);
    EXPECT_COLOR_NEAR(snap.at({380, 310}), kRed);
    // The second upload shows that the picture was sent to the new renderer; the first count of 1
    // came from the old one.
    EXPECT_EQ(s->getTexture()->getUploadCount(), 2);
}

TEST_F(NodesTest, ScreenshotWritesPng) {
    RefPtr<LayerColor> layer(LayerColor::create(kGreen));
    drawFrame(layer.get());
    EXPECT_GT(renderer->drawCallsLastFrame(), 0);
    std::string png = dir + "/shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(png.c_str()));
    SDL_Surface* back = IMG_Load(png.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 640);
    EXPECT_EQ(back->h, 360);
    // A loaded PNG may come in another pixel layout, so it is converted to a fixed red, green,
    // blue, alpha byte order before the bytes are read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<Uint8*>(rgba->pixels) + 100 * rgba->pitch + 100 * 4;
    EXPECT_COLOR_NEAR(Color4B(p[0], p[1], p[2], p[3]), kGreen);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);
    rt::LogCapture log;
    // The folder does not exist, so writing must fail, return false and name the file in the log.
    EXPECT_FALSE(renderer->saveScreenshot((dir + "/no/such/dir/x.png").c_str()));
    EXPECT_TRUE(log.contains("x.png"));
}

}  // namespace

namespace {

// The window target runs the same drawing code; SDL's dummy video driver
// gives a window without a display.
TEST(WindowTarget, DrawsWithTheSameCodeAndLetterbox) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 400, SDL_WINDOW_HIDDEN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << SDL_GetError();
    }
    SdlRenderer* r = SdlRenderer::createForWindow(window);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isOffscreen());
    // 640x400 allows a scale of 0.5 by width, and 720 * 0.5 = 360 rows leave 40 spare, 20 for each
    // bar.
    EXPECT_FLOAT_EQ(r->getPixelScale(), 0.5f);
    EXPECT_EQ(r->getViewportPixels(), Rect(0, 20, 640, 360));
    {
        RefPtr<LayerColor> layer(LayerColor::create(kBlue, 100, 100));
        layer->setPosition(0, 0);
        r->beginFrame(kRed);
        layer->visit(*r, Affine::identity());
        // Read before presenting: a presented back buffer is undefined.
        rt::Snapshot s(*r);
        EXPECT_COLOR_NEAR(s.pixel(10, 5), kBlack);   // bar
        EXPECT_COLOR_NEAR(s.pixel(300, 100), kRed);  // clear colour
        EXPECT_COLOR_NEAR(s.at({50, 50}), kBlue);    // bottom-left layer
        r->endFrame();
    }
    // Order matters from here: the pool lets go of its objects while the renderer still exists,
    // the renderer goes before the window it draws to, and the video subsystem is closed last.
    AutoreleasePool::instance().drain();
    delete r;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
