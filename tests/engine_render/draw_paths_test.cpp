// The renderer sends some draws through cheaper SDL calls (opaque pictures
// without blending, upright colour rectangles as fills); the pixels must be
// those of the general path. Also: the accelerated offscreen target draws the
// same scene as the software one.

#include "engine/core/scene.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace engine;
using rt::Snapshot;

namespace {

const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kGreen(0, 255, 0, 255);

class DrawPathsTest : public rt::RenderTest {};

// A picture with one see-through half is not opaque and keeps blending; a
// fully opaque one covers; either at half opacity blends.
TEST_F(DrawPathsTest, OpaquePicturesCoverAndOthersStillBlend) {
    const std::string opaque = rt::writeSolidPng(dir, "opaque.png", 40, 40, kBlue);
    const std::string holed = rt::writePng(dir, "holed.png", 40, 40, [](int x, int) {
        return x < 20 ? Color4B(0, 0, 255, 255) : Color4B(0, 0, 255, 0);
    });
    struct Case {
        const char* name;
        const std::string* file;
        uint8_t opacity;
        float rotation;
        Vec2 point;
        Color4B expected;
    };
    const Case cases[] = {
        {"opaque covers", &opaque, 255, 0, {400, 300}, kBlue},
        {"opaque at half opacity blends", &opaque, 128, 0, {400, 300}, Color4B(127, 0, 128, 255)},
        {"opaque turned covers", &opaque, 255, 30, {400, 300}, kBlue},
        {"holed: solid half", &holed, 255, 0, {390, 300}, kBlue},
        {"holed: clear half shows the layer", &holed, 255, 0, {410, 300}, kRed},
        {"holed turned: clear half", &holed, 255, 180, {390, 300}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        root->addChild(LayerColor::create(kRed));
        Sprite* s = Sprite::create(*c.file);
        ASSERT_TRUE(s);
        s->setPosition(400, 300);
        s->setOpacity(c.opacity);
        s->setRotation(c.rotation);
        root->addChild(s);
        drawFrame(root.get());
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at(c.point), c.expected);
    }
    EXPECT_TRUE(Sprite::create(opaque)->getTexture()->isOpaque());
    EXPECT_FALSE(Sprite::create(holed)->getTexture()->isOpaque());
}

// Upright colour layers take the rectangle fill; turned ones are polygons.
// Both cover exactly their area.
TEST_F(DrawPathsTest, ColourRectanglesUprightAndTurned) {
    struct Case {
        const char* name;
        float rotation;
        uint8_t opacity;
        Vec2 inside, outside;
        Color4B expected;
    };
    const Case cases[] = {
        {"upright opaque", 0, 255, {205, 205}, {195, 205}, kGreen},
        {"upright half", 0, 128, {295, 295}, {305, 295}, Color4B(0, 128, 127, 255)},
        {"turned 45", 45, 255, {250, 250}, {205, 205}, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        root->addChild(LayerColor::create(kBlue));
        LayerColor* layer = LayerColor::create(kGreen, 100, 100);
        layer->setIgnoreAnchorPointForPosition(false);
        layer->setAnchorPoint({0.5f, 0.5f});
        layer->setPosition(250, 250);
        layer->setRotation(c.rotation);
        layer->setOpacity(c.opacity);
        root->addChild(layer);
        drawFrame(root.get());
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at(c.inside), c.expected);
        EXPECT_COLOR_NEAR(snap.at(c.outside), kBlue);
    }
}

// Same scene on the software surface and on the accelerated offscreen
// target (skipped where no accelerated renderer exists).
TEST_F(DrawPathsTest, AcceleratedOffscreenDrawsTheSameScene) {
    SdlRenderer* gpu = SdlRenderer::createOffscreenAccelerated(640, 360);
    if (!gpu) GTEST_SKIP() << "no accelerated offscreen renderer here";
    EXPECT_TRUE(gpu->isOffscreen());
    EXPECT_FALSE(gpu->isSoftware());
    EXPECT_FLOAT_EQ(gpu->getPixelScale(), 0.5f);
    const std::string file = rt::writePng(dir, "quad.png", 80, 40, [](int x, int y) {
        if (y < 20) return x < 40 ? kRed : kBlue;
        return x < 40 ? kGreen : Color4B(255, 255, 0, 255);
    });
    auto scene = [&] {
        RefPtr<Node> root(Node::create());
        root->addChild(LayerColor::create(Color4B(40, 40, 40, 255)));
        Sprite* s = Sprite::create(file);
        s->setPosition(400, 300);
        s->setScale(2);
        root->addChild(s);
        Sprite* turned = Sprite::create(file);
        turned->setPosition(800, 400);
        turned->setRotation(90);
        root->addChild(turned);
        LayerColor* veil = LayerColor::create(Color4B(255, 255, 255, 255), 200, 100);
        veil->setPosition(900, 100);
        veil->setOpacity(128);
        root->addChild(veil);
        return root;
    };
    const Vec2 points[] = {{330, 330}, {470, 330}, {330, 270},  {470, 270},
                           {790, 430}, {810, 370}, {1000, 150}, {100, 600}};
    std::vector<Color4B> expected;
    {
        RefPtr<Node> root = scene();
        drawFrame(root.get());
        Snapshot s(*renderer);
        for (Vec2 p : points) expected.push_back(s.at(p));
    }
    {
        RefPtr<Node> root = scene();
        gpu->beginFrame(kBlack);
        root->visit(*gpu, Affine::identity());
        gpu->endFrame();
        gpu->finish();
        Snapshot s(*gpu);
        for (size_t i = 0; i < std::size(points); ++i) {
            SCOPED_TRACE(i);
            EXPECT_COLOR_NEAR(s.at(points[i]), expected[i]);
        }
    }
    AutoreleasePool::instance().drain();
    delete gpu;
}

// On an accelerated target an unscaled picture lands on whole pixels (as on
// the software surface) and is sampled nearest; once drawn scaled it is
// sampled linearly from then on. Checked on a red|blue picture: a hard edge
// at half a pixel offset, a blend in the middle when stretched.
TEST_F(DrawPathsTest, AcceleratedSamplingFollowsHowAPictureIsDrawn) {
    SdlRenderer* gpu = SdlRenderer::createOffscreenAccelerated(1280, 720);
    if (!gpu) GTEST_SKIP() << "no accelerated offscreen renderer here";
    const std::string file =
        rt::writePng(dir, "halves.png", 2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    RefPtr<Sprite> sprite(Sprite::create(file));
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({0, 0});
    auto drawAt = [&](Vec2 at, float scale) {
        sprite->setPosition(at);
        sprite->setScale(scale);
        gpu->beginFrame(kBlack);
        sprite->visit(*gpu, Affine::identity());
        gpu->endFrame();
        gpu->finish();
    };
    drawAt({100.5f, 100}, 1);
    {
        Snapshot s(*gpu);
        // Rounded to x = 101 (or 100): both pixels pure, no half-and-half.
        const int left = s.pixel(100, 719 - 100) == kBlack ? 101 : 100;
        EXPECT_COLOR_NEAR(s.pixel(left, 719 - 100), kRed);
        EXPECT_COLOR_NEAR(s.pixel(left + 1, 719 - 100), kBlue);
    }
    drawAt({100, 100}, 50);  // 100 pixels wide: the middle blends
    {
        Snapshot s(*gpu);
        const Color4B mid = s.pixel(150, 719 - 120);
        EXPECT_GT(mid.r, 60);
        EXPECT_GT(mid.b, 60);
    }
    drawAt({100.5f, 100}, 1);  // linear from now on, still on whole pixels: still crisp
    {
        Snapshot s(*gpu);
        const Color4B a = s.pixel(100, 719 - 100), b = s.pixel(101, 719 - 100), c = s.pixel(102, 719 - 100);
        EXPECT_TRUE((rt::near(a, kRed) && rt::near(b, kBlue)) || (rt::near(b, kRed) && rt::near(c, kBlue)))
            << rt::str(a) << rt::str(b) << rt::str(c);
    }
    sprite = nullptr;
    AutoreleasePool::instance().drain();
    delete gpu;
}

}  // namespace
