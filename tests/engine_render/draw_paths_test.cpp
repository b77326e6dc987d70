// The renderer sends some draws through cheaper SDL calls (opaque pictures
// without blending, upright colour rectangles as fills); the pixels must be
// those of the general path. Also: the accelerated offscreen target draws the
// same scene as the software one.

#include <functional>
#include <memory>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/render/layer_color.h"
#include "engine/render/sdl_renderer.h"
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
    // Columns 0 to 19 are solid and 20 to 39 have zero alpha but the same blue, so only alpha
    // tells the halves apart.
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
    // The picture is 40 wide and centred on x = 400, so it spans 380 to 420: x = 390 lies in the
    // left half and x = 410 in the right. A turn by 180 degrees swaps the halves, which is why 390
    // then shows the layer. At opacity 128 blue gets 128/255 of the pixel and red the remaining
    // 127/255, giving (127, 0, 128).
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
        // Red below the blue picture makes every blend or hole visible in the red channel.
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
    // A fully opaque picture gives the same pixels whether it is blended or copied, so the checks
    // above can't tell whether it was recognised as opaque. The flag is therefore checked on its
    // own.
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
    // The 100 by 100 square around (250, 250) spans 200 to 300, so 205 and 295 are just inside and
    // 195 and 305 just outside. Turned by 45 degrees, its sides face the diagonals and stay 50
    // from the centre, while (205, 205) is about 64 away in that direction and shows the blue
    // below. Half opacity gives 128 of green over 127 of blue.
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
        // With the anchor in force and set to the middle, (250, 250) is the centre of the square,
        // and the square turns in place. Otherwise the inside and outside points would not fit the
        // turned case.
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
    // 640 by 360 is half the 1280 by 720 design size. The sample points below stay in design
    // units, so they serve both targets whatever their pixel size.
    EXPECT_FLOAT_EQ(gpu->getPixelScale(), 0.5f);
    const std::string file = rt::writePng(dir, "quad.png", 80, 40, [](int x, int y) {
        if (y < 20) return x < 40 ? kRed : kBlue;
        return x < 40 ? kGreen : Color4B(255, 255, 0, 255);
    });
    // Builds a new tree on each call, so that the two renderers draw equal scenes without sharing
    // nodes.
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
    // The first sprite is 160 by 80 after scaling and spans 320 to 480 by 260 to 340, so the first
    // four points hit its four colours. The next two hit opposite quarters of the turned sprite,
    // which spans 780 to 820 by 360 to 440. (1000, 150) is the middle of the half-transparent
    // layer and (100, 600) is bare background.
    const Vec2 points[] = {{330, 330}, {470, 330}, {330, 270},  {470, 270},
                           {790, 430}, {810, 370}, {1000, 150}, {100, 600}};
    // The software result is the reference; no colour is written down here, so this test checks
    // agreement and not correctness.
    std::vector<Color4B> expected;
    {
        RefPtr<Node> root = scene();
        drawFrame(root.get());
        Snapshot s(*renderer);
        for (Vec2 p : points) expected.push_back(s.at(p));
    }
    {
        RefPtr<Node> root = scene();
        rt::drawFrameOn(*gpu, root.get());
        Snapshot s(*gpu);
        for (size_t i = 0; i < std::size(points); ++i) {
            SCOPED_TRACE(i);
            EXPECT_COLOR_NEAR(s.at(points[i]), expected[i]);
        }
    }
    // The roots are gone with their scopes, and the pool now gives up its references too. This
    // comes before the delete because destroying an SDL renderer also frees the textures made with
    // it.
    AutoreleasePool::instance().drain();
    delete gpu;
}

// On an accelerated target an unscaled picture lands on whole pixels (as on
// the software surface) and is sampled nearest; once drawn scaled it is
// sampled linearly from then on. Checked on a red|blue picture: a hard edge
// at half a pixel offset, a blend in the middle when stretched.
TEST_F(DrawPathsTest, AcceleratedSamplingFollowsHowAPictureIsDrawn) {
    // At the full design size one design unit is one pixel, so a position of 100.5 really is half
    // a pixel off.
    SdlRenderer* gpu = SdlRenderer::createOffscreenAccelerated(1280, 720);
    if (!gpu) GTEST_SKIP() << "no accelerated offscreen renderer here";
    const std::string file =
        rt::writePng(dir, "halves.png", 2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    // One sprite lives through all three draws, because the last step depends on what the
    // stretched draw before it left behind. The three draws can't be reordered.
    RefPtr<Sprite> sprite(Sprite::create(file));
    ASSERT_TRUE(sprite);
    // With the anchor in the corner, the position is the left edge of the red texel, and the blue
    // one starts one scaled texel further on.
    sprite->setAnchorPoint({0, 0});
    auto drawAt = [&](Vec2 at, float scale) {
        sprite->setPosition(at);
        sprite->setScale(scale);
        rt::drawFrameOn(*gpu, sprite.get());
    };
    drawAt({100.5f, 100}, 1);
    {
        // Pixel rows count from the top, so the row just above design y = 100 is 719 - 100 = 619.
        Snapshot s(*gpu);
        // Rounded to x = 101 (or 100): both pixels pure, no half-and-half.
        const int left = s.pixel(100, 719 - 100) == kBlack ? 101 : 100;
        EXPECT_COLOR_NEAR(s.pixel(left, 719 - 100), kRed);
        EXPECT_COLOR_NEAR(s.pixel(left + 1, 719 - 100), kBlue);
    }
    drawAt({100, 100}, 50);  // 100 pixels wide: the middle blends
    {
        Snapshot s(*gpu);
        // The picture now spans x 100 to 200, with texel centres at 125 and 175. Pixel 150 lies
        // midway, so linear sampling mixes about half of each colour there; nearest sampling would
        // give pure blue and fail the red check.
        const Color4B mid = s.pixel(150, 719 - 120);
        EXPECT_GT(mid.r, 60);
        EXPECT_GT(mid.b, 60);
    }
    drawAt({100.5f, 100}, 1);  // linear from now on, still on whole pixels: still crisp
    {
        Snapshot s(*gpu);
        // Rounding may put the picture at 100 or at 101, so three pixels are read and either
        // neighbouring pair may be the pure red and blue one. A blended edge satisfies neither
        // pair.
        const Color4B a = s.pixel(100, 719 - 100), b = s.pixel(101, 719 - 100), c = s.pixel(102, 719 - 100);
        EXPECT_TRUE((rt::near(a, kRed) && rt::near(b, kBlue)) || (rt::near(b, kRed) && rt::near(c, kBlue)))
            << rt::str(a) << rt::str(b) << rt::str(c);
    }
    // Clearing the RefPtr drops the test's own reference, so that the sprite doesn't outlive the
    // renderer deleted below.
    sprite = nullptr;
    AutoreleasePool::instance().drain();
    delete gpu;
}

}  // namespace

namespace {

// The clear rows and columns around a picture are found once, when it is
// uploaded.
TEST_F(DrawPathsTest, APictureKnowsWhereItsVisiblePixelsAre) {
    struct Case {
        const char* name;
        int w, h;
        std::function<Color4B(int, int)> pixel;
        TexelRect expected;
    };
    // The clear colour has full red and blue with zero alpha, and the seen one has an alpha of 1.
    // Visibility thus has to go by alpha alone, and the faintest non-zero value counts.
    const Color4B clear(255, 0, 255, 0), seen(10, 20, 30, 1);
    // The expected rectangles are x, y, width, height. Two pixels at (3, 40) and (50, 2) give
    // columns 3 to 50 and rows 2 to 40, so 48 by 39: one box around everything visible, including
    // the clear texels between. With nothing visible the rectangle is empty.
    const Case cases[] = {
        {"all clear", 16, 8, [&](int, int) { return clear; }, {}},
        {"opaque", 16, 8, [&](int, int) { return kRed; }, {0, 0, 16, 8}},
        {"one faint pixel in the far corner",
         16,
         8,
         [&](int x, int y) { return x == 15 && y == 7 ? seen : clear; },
         {15, 7, 1, 1}},
        {"a blob inside",
         64,
         48,
         [&](int x, int y) { return x >= 20 && x < 41 && y >= 10 && y < 30 ? kBlue : clear; },
         {20, 10, 21, 20}},
        {"two apart",
         64,
         48,
         [&](int x, int y) { return (x == 3 && y == 40) || (x == 50 && y == 2) ? seen : clear; },
         {3, 2, 48, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so names must stay unique and usable as file names.
        Sprite* s = Sprite::create(rt::writePng(dir, std::string(c.name) + ".png", c.w, c.h, c.pixel));
        ASSERT_TRUE(s);
        // Asking for the SDL texture comes before reading the content rectangle, which is worked
        // out along with the upload.
        ASSERT_TRUE(s->getTexture()->getSdlTexture(renderer->sdl()));
        EXPECT_EQ(s->getTexture()->getContentRect(), c.expected);
    }
    // A render target has no picture to search and can be drawn into anywhere, so its whole area
    // counts as content.
    Texture* target = Texture::createRenderTarget(32, 16);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getContentRect(), (TexelRect{0, 0, 32, 16}));
}

// trimToContent() works on rectangles alone, so no renderer is created. It shrinks src and dst in
// place to the content plus one texel on each side, and returns false when nothing of src remains.
TEST(TrimToContent, CutsSourceAndDestinationAlike) {
    struct Case {
        const char* name;
        TexelRect content;
        int flip;
        SDL_Rect src;
        SDL_FRect dst;
        bool left;
        SDL_Rect srcAfter;
        SDL_FRect dstAfter;
    };
    const TexelRect blob{20, 10, 20, 20};  // with the margin: x 19..41, y 9..31
    // Cutting 19 columns moves dst by 19 times its scale: at double size 100 + 38 = 138, and 22
    // texels become 44. When flipped, the cut comes from the opposite side: 64 - 41 = 23 columns
    // give x = 123, and 48 - 31 = 17 rows give y = 67. A source starting at 30 keeps columns 30 to
    // 41, so 11; one starting at 42 has already passed the margin and leaves nothing. The margin
    // never reaches outside src, and a fractional dst is not rounded.
    const Case cases[] = {
        {"unscaled",
         blob,
         SDL_FLIP_NONE,
         {0, 0, 64, 48},
         {100, 50, 64, 48},
         true,
         {19, 9, 22, 22},
         {119, 59, 22, 22}},
        {"twice as big",
         blob,
         SDL_FLIP_NONE,
         {0, 0, 64, 48},
         {100, 50, 128, 96},
         true,
         {19, 9, 22, 22},
         {138, 68, 44, 44}},
        {"flipped across",
         blob,
         SDL_FLIP_HORIZONTAL,
         {0, 0, 64, 48},
         {100, 50, 64, 48},
         true,
         {19, 9, 22, 22},
         {123, 59, 22, 22}},
        {"flipped up and down",
         blob,
         SDL_FLIP_VERTICAL,
         {0, 0, 64, 48},
         {100, 50, 64, 48},
         true,
         {19, 9, 22, 22},
         {119, 67, 22, 22}},
        {"part of a sheet around the blob",
         blob,
         SDL_FLIP_NONE,
         {30, 0, 34, 48},
         {0, 0, 34, 48},
         true,
         {30, 9, 11, 22},
         {0, 9, 11, 22}},
        {"nothing to cut",
         {0, 0, 64, 48},
         SDL_FLIP_NONE,
         {0, 0, 64, 48},
         {1.5f, 2.5f, 64, 48},
         true,
         {0, 0, 64, 48},
         {1.5f, 2.5f, 64, 48}},
        {"part of a sheet beside the blob",
         blob,
         SDL_FLIP_NONE,
         {42, 0, 20, 48},
         {0, 0, 20, 48},
         false,
         {},
         {}},
        {"nothing visible", {}, SDL_FLIP_NONE, {0, 0, 64, 48}, {0, 0, 64, 48}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies, because the call writes its result into both arguments.
        SDL_Rect src = c.src;
        SDL_FRect dst = c.dst;
        ASSERT_EQ(SdlRenderer::trimToContent(c.content, c.flip, src, dst), c.left);
        // After a false return the two rectangles have no expected value.
        if (!c.left) continue;
        // SDL_Rect is a plain C struct without operator==, so its fields are compared as tuples.
        EXPECT_EQ(std::tie(src.x, src.y, src.w, src.h),
                  std::tie(c.srcAfter.x, c.srcAfter.y, c.srcAfter.w, c.srcAfter.h));
        EXPECT_FLOAT_EQ(dst.x, c.dstAfter.x);
        EXPECT_FLOAT_EQ(dst.y, c.dstAfter.y);
        EXPECT_FLOAT_EQ(dst.w, c.dstAfter.w);
        EXPECT_FLOAT_EQ(dst.h, c.dstAfter.h);
    }
}

// Leaving the clear edges out changes no pixel: pictures whose clear texels
// carry a colour (which filtering at the edge would show if the cut were too
// tight), drawn unscaled, off whole pixels, stretched, flipped, added, faded,
// and one with nothing visible, on both renderers.
TEST_F(DrawPathsTest, LeavingClearEdgesOutChangesNoPixel) {
    const std::string framed = rt::writePng(dir, "framed.png", 64, 48, [](int x, int y) {
        if (x < 20 || x >= 41 || y < 10 || y >= 30) return Color4B(255, 0, 255, 0);
        // Red, green and alpha change from texel to texel, so even a slight shift or rescaling
        // caused by the cut shows up; a plain colour would hide it.
        return Color4B(uint8_t(x * 6), uint8_t(y * 8), 200, uint8_t(80 + (x + y) * 3));
    });
    const std::string nothing = rt::writeSolidPng(dir, "nothing.png", 32, 32, Color4B(0, 255, 0, 0));
    auto scene = [&] {
        RefPtr<Node> root(Node::create());
        root->addChild(LayerColor::create(Color4B(60, 70, 80, 255)));
        struct Placing {
            float x, y, scale;
            bool flipX, flipY, additive;
            uint8_t opacity;
        };
        const Placing placings[] = {
            {100, 100, 1, false, false, false, 255},    {260.5f, 100.25f, 1, false, false, false, 255},
            {420, 120, 2.5f, false, false, false, 255}, {700, 100, 1, true, false, false, 255},
            {900, 120, 1.5f, false, true, false, 255},  {100, 400, 1.75f, true, true, true, 255},
            {400, 400, 1, false, false, false, 120},    {700.3f, 420.6f, 0.8f, false, false, false, 200},
        };
        for (const Placing& p : placings) {
            Sprite* s = Sprite::create(framed);
            s->setPosition(p.x, p.y);
            s->setScale(p.scale);
            s->setFlippedX(p.flipX);
            s->setFlippedY(p.flipY);
            if (p.additive) s->setBlendMode(BlendMode::Additive);
            s->setOpacity(p.opacity);
            root->addChild(s);
        }
        Sprite* empty = Sprite::create(nothing);
        empty->setPosition(1000, 500);
        root->addChild(empty);
        return root;
    };
    // Draws one tree twice on the same renderer with only the cut setting changed, so any
    // difference comes from the cut.
    auto compare = [&](SdlRenderer& r) {
        RefPtr<Node> root = scene();
        auto draw = [&](bool cut) {
            r.setCutClearEdges(cut);
            rt::drawFrameOn(r, root.get());
        };
        draw(false);
        // The first frame and its draw count are read before the second draw replaces them.
        Snapshot whole(r);
        const int drawsWhole = r.drawCallsLastFrame();
        draw(true);
        Snapshot cut(r);
        // Inside a lambda a failed ASSERT leaves only the lambda; the test itself goes on.
        ASSERT_TRUE(whole.ok() && cut.ok());
        // Cutting must not change the number of draws either, even though the scene holds a
        // picture with nothing visible.
        EXPECT_EQ(r.drawCallsLastFrame(), drawsWhole);
        // Differences are counted and checked once; one check per pixel could print 1280 * 720 =
        // 921600 failures. The comparison is exact, with no tolerance.
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) differing += whole.pixel(x, y) != cut.pixel(x, y);
        EXPECT_EQ(differing, 0);
    };
    std::unique_ptr<SdlRenderer> software(SdlRenderer::createOffscreen(1280, 720));
    ASSERT_TRUE(software);
    {
        SCOPED_TRACE("software");
        compare(*software);
    }
    std::unique_ptr<SdlRenderer> gpu(SdlRenderer::createOffscreenAccelerated(1280, 720));
    // By now the software half has run, so skipping here drops only the accelerated half.
    if (!gpu) GTEST_SKIP() << "no accelerated offscreen renderer here";
    SCOPED_TRACE("accelerated");
    compare(*gpu);
    // Drained while both renderers still exist; the unique_ptrs destroy them at the end of the
    // test.
    AutoreleasePool::instance().drain();
}

}  // namespace
