// Drawing of the widgets that compute their own geometry, through a renderer
// that records calls instead of drawing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/ui/widgets.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Keeps the arguments of each call it records and maps design points to pixels unchanged, so a
// test can compare recorded geometry with plain design coordinates. The lists grow until a test
// clears them or takes a new recorder.
struct Recorder : Renderer {
    struct Quad {
        Rect src;
        Vec2 corners[4];
        Color4B tint;
    };
    std::vector<Quad> quads;
    std::vector<std::vector<TexturedVertex>> triangles;
    std::vector<std::vector<Vec2>> fills;
    std::vector<Rect> clips;
    std::vector<Rect> fillClips;  // the innermost clip open at each fill (empty: none)
    // Pushes minus pops. It must be back at 0 after a visit, or a widget has left a clip open.
    int openClips = 0;

    Size getDesignSize() const override { return {1280, 720}; }
    Vec2 designToPixel(Vec2 p) const override { return p; }
    Vec2 pixelToDesign(Vec2 p) const override { return p; }
    void beginFrame(Color4B) override {}
    void endFrame() override {}
    void drawTexturedQuad(Texture*, const Rect& src, const Vec2 c[4], Color4B tint, BlendMode) override {
        quads.push_back({src, {c[0], c[1], c[2], c[3]}, tint});
    }
    // Keeps the vertices and drops the index list, so tests can check the corner points but not
    // how they are joined.
    void drawTriangles(Texture*, const std::vector<TexturedVertex>& v, const std::vector<int>&,
                       BlendMode) override {
        triangles.push_back(v);
    }
    void fillPolygon(const std::vector<Vec2>& pts, Color4B) override {
        fills.push_back(pts);
        // A pop does not shorten `clips`, so openClips has to say whether a clip is in force at
        // all.
        fillClips.push_back(openClips > 0 ? clips.back() : Rect());
    }
    void drawPolyline(const std::vector<Vec2>&, bool, Color4B, float) override {}
    void drawLine(Vec2, Vec2, Color4B, float) override {}
    void pushClipRect(const Rect& r) override {
        clips.push_back(r);
        ++openClips;
    }
    void popClipRect() override { --openClips; }
    void pushRenderTarget(Texture*) override {}
    void popRenderTarget() override {}
};

class WidgetDraw : public uitest::UiTest {};

}  // namespace

TEST_F(WidgetDraw, AtlasTextDrawsOneCellPerCharacter) {
    // digits.png is 200 x 28: ten cells of 20 x 28 from '0'.
    RefPtr<TextAtlas> t(TextAtlas::create("305", "image/digits.png", 20, 28, "0"));
    // Three characters of 20 each make the width of 60; the height is that of one cell.
    ASSERT_EQ(t->getContentSize(), Size(60, 28));
    // With the anchor at the lower left, the position is the first cell's corner and the expected
    // numbers need no half-size offset.
    t->setAnchorPoint(Vec2(0, 0));
    t->setPosition(Vec2(100, 50));
    t->setOpacity(128);
    Recorder r;
    t->visit(r, Affine::identity());
    ASSERT_EQ(r.quads.size(), 3u);
    // A cell's x is its distance from the start character times the cell width: '3' is 3 * 20 = 60
    // and '5' is 5 * 20 = 100.
    EXPECT_EQ(r.quads[0].src, Rect(60, 0, 20, 28));   // '3'
    EXPECT_EQ(r.quads[1].src, Rect(0, 0, 20, 28));    // '0'
    EXPECT_EQ(r.quads[2].src, Rect(100, 0, 20, 28));  // '5'
    // The second character starts one cell along, at 100 + 20 = 120. Corner 2 lies diagonally
    // across from corner 0, at 120 + 20 and 50 + 28.
    EXPECT_EQ(r.quads[1].corners[0], Vec2(120, 50));
    EXPECT_EQ(r.quads[1].corners[2], Vec2(140, 78));
    // The widget's opacity reaches the renderer as the alpha of the quad's tint.
    EXPECT_EQ(r.quads[0].tint.a, 128);
    // Characters without a cell leave a gap.
    t->setString("3x");
    // The recorder adds to its lists, so the three earlier quads must go before the next visit is
    // counted.
    r.quads.clear();
    t->visit(r, Affine::identity());
    EXPECT_EQ(r.quads.size(), 1u);
}

TEST_F(WidgetDraw, LoadingBarClipsToItsShare) {
    RefPtr<LoadingBar> bar(LoadingBar::create("image/bar.png", 25));  // 200 x 20
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(Vec2(10, 10));
    // A quarter of the 200 wide bar is 50. Filling from the left, the clip starts at the bar's own
    // x of 10; from the right it starts at 10 + 200 - 50 = 160.
    struct Case {
        LoadingBar::Direction dir;
        float percent;
        Rect clip;
        bool drawn;
    } cases[] = {{LoadingBar::Direction::Left, 25, Rect(10, 10, 50, 20), true},
                 {LoadingBar::Direction::Right, 25, Rect(160, 10, 50, 20), true},
                 {LoadingBar::Direction::Left, 0, Rect(), false}};
    for (const auto& c : cases) {
        bar->setDirection(c.dir);
        bar->setPercent(c.percent);
        Recorder r;
        bar->visit(r, Affine::identity());
        EXPECT_EQ(r.openClips, 0);
        // At 0 percent the bar must not push even an empty clip, so the list itself is checked.
        if (!c.drawn) {
            EXPECT_TRUE(r.clips.empty());
            continue;
        }
        ASSERT_EQ(r.clips.size(), 1u);
        EXPECT_EQ(r.clips[0], c.clip);
    }
}

TEST_F(WidgetDraw, RadialOverlayIsATriangleFanOverItsPicture) {
    RefPtr<RadialProgress> rp(RadialProgress::create("image/icon.png"));  // 64 x 64
    rp->setAnchorPoint(Vec2(0, 0));
    rp->setPosition(Vec2(100, 100));
    // A quarter turn clockwise ends at 3 o'clock and passes one corner, which gives the four
    // vertices checked below.
    rp->setPercentage(25);
    Recorder r;
    rp->visit(r, Affine::identity());
    ASSERT_EQ(r.triangles.size(), 1u);
    const auto& v = r.triangles[0];
    ASSERT_EQ(v.size(), 4u);  // centre, 12 o'clock, top-right corner, 3 o'clock
    // The centre is the position plus half the picture: 100 + 32 = 132 on both axes.
    EXPECT_EQ(v[0].position, Vec2(132, 132));
    EXPECT_NEAR(v[1].position.x, 132, 1e-3);
    // The y axis points up, so 12 o'clock is at the top edge, 100 + 64 = 164.
    EXPECT_NEAR(v[1].position.y, 164, 1e-3);
    // Texture coordinates run down from the picture's top.
    EXPECT_NEAR(v[1].uv.x, 0.5f, 1e-4);
    // Position and texture run opposite ways: the top edge has the largest y but v = 0. At 3
    // o'clock, halfway down the right edge, u is 1 and v is 0.5.
    EXPECT_NEAR(v[1].uv.y, 0.f, 1e-4);
    EXPECT_NEAR(v[3].uv.x, 1.f, 1e-4);
    EXPECT_NEAR(v[3].uv.y, 0.5f, 1e-4);
    // An empty sector must give no draw call at all, not a fan without area.
    rp->setPercentage(0);
    r.triangles.clear();
    rp->visit(r, Affine::identity());
    EXPECT_TRUE(r.triangles.empty());
}

TEST_F(WidgetDraw, ClippingPanelClipsItsChildrenAndFillsItsColour) {
    RefPtr<Layout> panel(Layout::create());
    panel->setContentSize(Size(100, 50));
    panel->setPosition(Vec2(20, 30));
    panel->setBackgroundColor(Color3B(10, 20, 30));
    panel->setClippingEnabled(true);
    panel->addChild(ImageView::create("image/icon.png"));
    Recorder r;
    panel->visit(r, Affine::identity());
    ASSERT_EQ(r.clips.size(), 1u);
    // The panel's position is its lower left corner here, so the clip is simply position and size.
    EXPECT_EQ(r.clips[0], Rect(20, 30, 100, 50));
    EXPECT_EQ(r.openClips, 0);
    ASSERT_EQ(r.fills.size(), 1u);
    // Point 2 is the corner opposite the origin: 20 + 100 and 30 + 50.
    EXPECT_EQ(r.fills[0][2], Vec2(120, 80));
    // A hidden panel must skip its clip as well as its drawing.
    panel->setVisible(false);
    r.clips.clear();
    panel->visit(r, Affine::identity());
    EXPECT_TRUE(r.clips.empty());
}

// A child with a global z is drawn after the rest of the scene, still inside
// the clipping panel above it.
TEST_F(WidgetDraw, ClippingPanelKeepsItsClipForChildrenWithAGlobalZ) {
    RefPtr<Scene> scene(Scene::create());
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 50));
    panel->setPosition(Vec2(20, 30));
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    Layout* lifted = Layout::create();
    // Far larger than the 100 x 50 panel, so without the clip it would spill over the sibling and
    // beyond.
    lifted->setContentSize(Size(400, 400));
    lifted->setBackgroundColor(Color3B(200, 0, 0));
    lifted->setGlobalZOrder(3);
    panel->addChild(lifted);
    Layout* sibling = Layout::create();  // drawn in tree order, before the lifted one
    sibling->setContentSize(Size(10, 10));
    sibling->setBackgroundColor(Color3B(0, 0, 200));
    scene->addChild(sibling);
    Recorder r;
    scene->render(r);
    // The clipping panel has no background colour set, so the two fills come from the sibling and
    // the lifted child, in that order.
    ASSERT_EQ(r.fills.size(), 2u);
    EXPECT_EQ(r.fills[0][2], Vec2(10, 10));  // the sibling, unclipped
    // An empty rect is how the recorder marks a fill made with no clip open.
    EXPECT_EQ(r.fillClips[0], Rect());
    // The lifted child is drawn after the sibling, when the tree walk has already left the panel,
    // so the panel's clip has to be in force again for this late fill.
    EXPECT_EQ(r.fillClips[1], Rect(20, 30, 100, 50));
    EXPECT_EQ(r.openClips, 0);
}
