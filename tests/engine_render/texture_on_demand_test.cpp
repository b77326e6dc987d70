// Pictures decoded on demand, the opacity query, the PNG reader for every
// colour type, and the ordering of asynchronous results with several
// decoding threads.

#include <png.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "engine/core/director.h"
#include "engine/render/picture_png.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "render_test_util.h"

using namespace engine;
using rt::Snapshot;

namespace {

// Writes a PNG of any colour type with libpng itself, so that every layout
// the reader meets in the wild can be made here. `rgba` holds w*h pixels
// (r, g, b, a bytes); it is reduced to the colour type: grey from the red
// byte, palette entries in order of first appearance.
std::string writeTypedPng(const std::string& dir, const std::string& name, int w, int h,
                          const std::vector<Color4B>& rgba, int colorType, int bitDepth, bool interlaced) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng could not write " << name;
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return path;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    auto paletteIndex = [&](Color4B c) {
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i].red == c.r && palette[i].green == c.g && palette[i].blue == c.b &&
                alphas[i] == c.a)
                return png_byte(i);
        palette.push_back({c.r, c.g, c.b});
        alphas.push_back(c.a);
        return png_byte(palette.size() - 1);
    };
    const int bytesPerSample = bitDepth == 16 ? 2 : 1;
    const int channels = colorType == PNG_COLOR_TYPE_GRAY         ? 1
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : colorType == PNG_COLOR_TYPE_RGBA       ? 4
                                                                  : 1;
    std::vector<std::vector<png_byte>> rows(size_t(h),
                                            std::vector<png_byte>(size_t(w * channels * bytesPerSample)));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = rgba[size_t(y * w + x)];
            png_byte samples[4] = {c.r, c.g, c.b, c.a};
            if (colorType == PNG_COLOR_TYPE_GRAY) samples[0] = c.r;
            if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) samples[1] = c.a;
            if (colorType == PNG_COLOR_TYPE_PALETTE) samples[0] = paletteIndex(c);
            for (int k = 0; k < channels; ++k) {
                png_byte* out = &rows[size_t(y)][size_t((x * channels + k) * bytesPerSample)];
                out[0] = samples[k];
                if (bytesPerSample == 2) out[1] = samples[k];  // 0xABAB: strips back to 0xAB
            }
        }
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return path;
}

// A picture with a gradient, full and partial transparency.
Color4B patternPixel(int x, int y) {
    if (x == 0 && y == 0) return Color4B(0, 0, 0, 0);
    return Color4B(Uint8(x * 16), Uint8(y * 16), Uint8(255 - x * 8), Uint8(x < 8 ? 255 : 128));
}

// The CRC of PNG chunks, for a fixture header that is well formed but asks
// for an impossible size.
uint32_t chunkCrc(const std::string& bytes) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OnDemandTest : public rt::CacheRenderTest {
protected:
    // Draws `t` at 4x around (320, 180) and returns the frame's pixels there.
    std::vector<Color4B> drawnPixels(Texture* t) {
        RefPtr<Sprite> s(Sprite::createWithTexture(t));
        s->setPosition(320, 180);
        s->setScale(4);
        drawFrame(s.get(), Color4B(10, 20, 30, 255));
        Snapshot snap(*renderer);
        std::vector<Color4B> out;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) out.push_back(snap.at({296.f + float(x), 156.f + float(y)}));
        return out;
    }
};

TEST_F(OnDemandTest, DeferredPictureKnowsItsSizeAndDrawsExactlyAsAnEagerOne) {
    const std::string path = rt::writePng(dir, "pattern.png", 12, 10, patternPixel);
    TextureCache& cache = TextureCache::instance();

    Texture* eager = cache.addImage(path);
    ASSERT_NE(eager, nullptr);
    EXPECT_FALSE(eager->isDecodePending());
    const std::vector<Color4B> expected = drawnPixels(eager);
    cache.removeAllTextures();
    AutoreleasePool::instance().drain();

    cache.setDecodeOnDemand(true);
    Texture* lazy = cache.addImage(path);
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->getPixelWidth(), 12);
    EXPECT_EQ(lazy->getPixelHeight(), 10);
    EXPECT_EQ(lazy->getContentSize(), Size(12, 10));
    EXPECT_TRUE(lazy->isDecodePending());
    EXPECT_EQ(lazy->getUploadCount(), 0);
    EXPECT_FALSE(lazy->hasSurface());
    EXPECT_EQ(cache.addImage(path), lazy);

    const std::vector<Color4B> got = drawnPixels(lazy);
    EXPECT_FALSE(lazy->isDecodePending());
    EXPECT_EQ(lazy->getUploadCount(), 1);
    ASSERT_EQ(got.size(), expected.size());
    int differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != expected[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
    drawnPixels(lazy);
    EXPECT_EQ(lazy->getUploadCount(), 1);  // decoded once
}

// Only PNG has its size read alone; other formats decode at once as before,
// synchronously and on the workers.
TEST_F(OnDemandTest, OtherFormatsDecodeAtOnce) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    const std::string bmp = dir + "/blue.bmp";
    ASSERT_EQ(SDL_SaveBMP(s, bmp.c_str()), 0);
    SDL_FreeSurface(s);
    png::Header header;
    std::string error;
    EXPECT_EQ(png::readHeader(bmp, &header, &error), png::Result::NotPng);
    png::Result result = png::Result::Ok;
    EXPECT_EQ(png::decode(bmp, nullptr, &error, &result), nullptr);
    EXPECT_EQ(result, png::Result::NotPng);

    TextureCache& cache = TextureCache::instance();
    cache.setDecodeOnDemand(true);
    Texture* t = cache.addImage(bmp);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isDecodePending());
    EXPECT_EQ(t->getPixelWidth(), 6);
    EXPECT_TRUE(t->isOpaque());
    cache.removeAllTextures();
    Texture* async = nullptr;
    cache.addImageAsync(bmp, [&async](Texture* got) { async = got; });
    ASSERT_TRUE(cache.waitForAsync(10.0));
    ASSERT_NE(async, nullptr);
    EXPECT_FALSE(async->isDecodePending());
    EXPECT_EQ(async->getPixelHeight(), 3);
}

TEST_F(OnDemandTest, PixelReadsDecodeADeferredPicture) {
    const std::string path = rt::writePng(dir, "read.png", 12, 10, patternPixel);
    TextureCache& cache = TextureCache::instance();
    cache.setDecodeOnDemand(true);

    // A copy of the pixels (screenshots of render targets, grey copies).
    Texture* t = cache.addImage(path);
    ASSERT_NE(t, nullptr);
    SDL_Surface* px = t->copyPixels();
    ASSERT_NE(px, nullptr);
    EXPECT_FALSE(t->isDecodePending());
    for (auto [x, y] : {std::pair{0, 0}, {3, 4}, {11, 9}}) {
        const auto* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
        EXPECT_EQ(Color4B(p[0], p[1], p[2], p[3]), patternPixel(x, y)) << x << "," << y;
    }
    SDL_FreeSurface(px);

    // The grey copy of a picture nobody has drawn yet.
    const std::string solid = rt::writeSolidPng(dir, "green.png", 4, 4, Color4B(0, 255, 0, 255));
    Texture* grey = cache.addGreyImage(solid);
    ASSERT_NE(grey, nullptr);
    EXPECT_FALSE(cache.getTextureForKey(solid)->isDecodePending());
    RefPtr<Sprite> s(Sprite::createWithTexture(grey));
    s->setPosition(100, 100);
    s->setScale(4);
    drawFrame(s.get());
    Snapshot snap(*renderer);
    EXPECT_COLOR_NEAR(snap.at({100, 100}), Color4B(150, 150, 150, 255));
}

TEST_F(OnDemandTest, OpacityIsKnownWhereThePixelsAreDecoded) {
    TextureCache& cache = TextureCache::instance();
    const std::string opaque = rt::writeSolidPng(dir, "opaque.png", 8, 8, Color4B(9, 8, 7, 255));
    const std::string almost = rt::writePng(
        dir, "almost.png", 8, 8, [](int x, int y) { return Color4B(9, 8, 7, x == 7 && y == 7 ? 254 : 255); });
    const std::string rgb = writeTypedPng(
        dir, "rgb.png", 3, 2, std::vector<Color4B>(6, Color4B(1, 2, 3, 255)), PNG_COLOR_TYPE_RGB, 8, false);

    struct Case {
        const char* name;
        std::string path;
        bool opaque;
    };
    for (const Case& c : {Case{"opaque", opaque, true}, Case{"one pixel at 254", almost, false},
                          Case{"no alpha channel", rgb, true}}) {
        SCOPED_TRACE(c.name);
        cache.removeAllTextures();
        cache.setDecodeOnDemand(false);
        Texture* eager = cache.addImage(c.path);
        ASSERT_NE(eager, nullptr);
        EXPECT_EQ(eager->isOpaque(), c.opaque);

        cache.removeAllTextures();
        cache.setDecodeOnDemand(true);
        Texture* lazy = cache.addImage(c.path);
        ASSERT_NE(lazy, nullptr);
        EXPECT_FALSE(lazy->isOpaque());  // not decoded yet
        drawnPixels(lazy);
        EXPECT_EQ(lazy->isOpaque(), c.opaque);

        // Decoded on a worker.
        cache.removeAllTextures();
        cache.setDecodeOnDemand(false);
        Texture* async = nullptr;
        cache.addImageAsync(c.path, [&async](Texture* t) { async = t; });
        ASSERT_TRUE(cache.waitForAsync(10.0));
        ASSERT_NE(async, nullptr);
        EXPECT_EQ(async->isOpaque(), c.opaque);
    }

    // Generated pictures: by their pixels; render targets never.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 1, 2, 3, 255));
    Texture* generated = Texture::createWithSurface(s, true);
    ASSERT_NE(generated, nullptr);
    EXPECT_TRUE(generated->isOpaque());
    Texture* target = Texture::createRenderTarget(8, 8);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->isOpaque());
    RefPtr<RenderTexture> rtex(RenderTexture::create(8, 8));
    ASSERT_NE(rtex.get(), nullptr);
    EXPECT_FALSE(rtex->getTexture()->isOpaque());
}

TEST_F(OnDemandTest, DamagedPicturesAreNamedInTheLogAndNeverCrash) {
    TextureCache& cache = TextureCache::instance();
    cache.setDecodeOnDemand(true);
    const std::string good = rt::writePng(dir, "good.png", 40, 30, [](int x, int y) {
        return Color4B(Uint8(x * 6), Uint8(y * 8), Uint8((x * y) & 255), 255);
    });
    const std::string bytes = readBytes(good);
    // Cut inside the compressed pixels: the header still reads.
    const std::string cut = rt::writeFile(dir, "cut.png", bytes.substr(0, bytes.size() - 30));
    // A flipped byte in the last chunk before the end: its CRC no longer matches.
    std::string flipped = bytes;
    flipped[flipped.size() - 20] = char(flipped[flipped.size() - 20] ^ 0x5a);
    const std::string bad = rt::writeFile(dir, "badcrc.png", flipped);
    // Only the signature and part of the header.
    const std::string stub = rt::writeFile(dir, "stub.png", bytes.substr(0, 20));
    // A well-formed header claiming a picture 20000 pixels wide.
    std::string huge = bytes;
    huge.replace(16, 4, std::string("\x00\x00\x4e\x20", 4));
    const uint32_t crc = chunkCrc(huge.substr(12, 17));  // chunk type and data
    for (int k = 0; k < 4; ++k) huge[size_t(29 + k)] = char((crc >> (24 - 8 * k)) & 0xff);
    const std::string hugeFile = rt::writeFile(dir, "huge.png", huge);
    const std::string text = rt::writeFile(dir, "text.png", "not a picture at all");

    // Header problems: no texture, one line naming the file.
    for (const std::string& path : {stub, hugeFile, text}) {
        SCOPED_TRACE(path);
        rt::LogCapture log;
        EXPECT_EQ(cache.addImage(path), nullptr);
        EXPECT_TRUE(log.contains(std::filesystem::path(path).filename().string())) << log.lines.size();
    }

    // Damage past the header shows at the first draw: logged once, nothing
    // drawn, and the file is not read again at every frame.
    for (const std::string& path : {cut, bad}) {
        SCOPED_TRACE(path);
        Texture* t = cache.addImage(path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getPixelWidth(), 40);
        rt::LogCapture log;
        RefPtr<Sprite> s(Sprite::createWithTexture(t));
        s->setPosition(320, 180);
        drawFrame(s.get(), Color4B(10, 20, 30, 255));
        Snapshot snap(*renderer);
        EXPECT_COLOR_NEAR(snap.at({320, 180}), Color4B(10, 20, 30, 255));
        EXPECT_TRUE(log.contains(std::filesystem::path(path).filename().string()));
        const size_t lines = log.lines.size();
        drawFrame(s.get());
        EXPECT_EQ(log.lines.size(), lines);
        EXPECT_EQ(t->copyPixels(), nullptr);
        EXPECT_FALSE(t->isOpaque());
    }

    // The same files loaded eagerly fail at once, also named.
    cache.removeAllTextures();
    cache.setDecodeOnDemand(false);
    for (const std::string& path : {cut, bad}) {
        rt::LogCapture log;
        EXPECT_EQ(cache.addImage(path), nullptr);
        EXPECT_TRUE(log.contains(std::filesystem::path(path).filename().string()));
    }
}

TEST_F(OnDemandTest, AsyncRequestsStillGetOneLaterCallbackEach) {
    TextureCache& cache = TextureCache::instance();
    cache.setDecodeOnDemand(true);
    const std::string a = rt::writeSolidPng(dir, "a.png", 16, 4, Color4B(255, 0, 0, 255));
    const std::string stub = rt::writeFile(dir, "stub.png", readBytes(a).substr(0, 12));
    std::map<std::string, std::vector<Texture*>> calls;
    auto request = [&](const std::string& tag, const std::string& path) {
        cache.addImageAsync(path, [&calls, tag](Texture* t) { calls[tag].push_back(t); });
    };
    rt::LogCapture log;
    request("a1", a);
    request("a2", a);
    request("stub", stub);
    request("missing", dir + "/missing.png");
    EXPECT_TRUE(calls.empty());  // never inside the request
    EXPECT_EQ(cache.getPendingAsyncCount(), 4u);
    // Delivered on the next tick of the director's scheduler.
    Director::instance().getScheduler().update(0.02f);
    for (const char* tag : {"a1", "a2", "stub", "missing"}) {
        SCOPED_TRACE(tag);
        ASSERT_EQ(calls[tag].size(), 1u);
    }
    ASSERT_NE(calls["a1"][0], nullptr);
    EXPECT_EQ(calls["a1"][0], calls["a2"][0]);
    EXPECT_TRUE(calls["a1"][0]->isDecodePending());
    EXPECT_EQ(calls["a1"][0]->getPixelWidth(), 16);
    EXPECT_EQ(calls["stub"][0], nullptr);
    EXPECT_EQ(calls["missing"][0], nullptr);
    EXPECT_TRUE(log.contains("stub.png"));
    EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
    cache.pollAsync();
    EXPECT_EQ(calls["a1"].size(), 1u);
}

// Decodes finish in any order on several threads; results come back in the
// order they were asked for, so a run behaves the same every time.
TEST_F(OnDemandTest, SeveralDecodersAnswerInRequestOrder) {
    EXPECT_GE(TextureCache::getDecodeWorkerCount(), 1);
    EXPECT_LE(TextureCache::getDecodeWorkerCount(), 4);
    TextureCache& cache = TextureCache::instance();
    std::vector<std::string> paths;
    // A large picture first: it finishes last unless held to its turn.
    paths.push_back(rt::writePng(dir, "big.png", 1024, 1024, [](int x, int y) {
        return Color4B(Uint8(x ^ y), Uint8(x * 3), Uint8(y * 5), 255);
    }));
    for (int i = 0; i < 11; ++i)
        paths.push_back(rt::writeSolidPng(dir, "small" + std::to_string(i) + ".png", 2 + i, 2,
                                          Color4B(Uint8(i), 0, 0, 255)));
    std::vector<int> order;
    for (int i = 0; i < int(paths.size()); ++i)
        cache.addImageAsync(paths[size_t(i)], [&order, i](Texture* t) {
            EXPECT_NE(t, nullptr);
            order.push_back(i);
        });
    ASSERT_TRUE(cache.waitForAsync(20.0));
    std::vector<int> expected(paths.size());
    for (int i = 0; i < int(expected.size()); ++i) expected[size_t(i)] = i;
    EXPECT_EQ(order, expected);
}

// The main thread sleeps until a worker hands over a result, not for the
// whole timeout (loading frames would otherwise each cost a sleep).
TEST_F(OnDemandTest, WaitingForWorkersWakesAtTheNextResult) {
    TextureCache& cache = TextureCache::instance();
    const uint64_t seen = cache.getWorkerResultCount();
    const auto t0 = std::chrono::steady_clock::now();
    std::thread worker([&cache] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cache.notifyWorkerResult();
    });
    cache.waitForWorkerResult(seen, 60.0);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    worker.join();
    EXPECT_GT(cache.getWorkerResultCount(), seen);
    EXPECT_LT(waited, 30.0);
    // A result that came before the wait began does not wait at all.
    const auto t1 = std::chrono::steady_clock::now();
    cache.waitForWorkerResult(seen, 60.0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count(), 30.0);
}

// The reader turns every colour type, bit depth and interlacing into the
// same 8-bit RGBA the pictures were made from.
TEST_F(OnDemandTest, PngReaderHandlesEveryColourType) {
    const int w = 7, h = 5;
    std::vector<Color4B> colour, grey;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            colour.push_back(
                Color4B(Uint8(x * 30), Uint8(y * 50), Uint8(x * y * 7), Uint8(x == 3 ? 0 : 200 + x)));
            const Uint8 g = Uint8(x * 20 + y * 9);
            grey.push_back(Color4B(g, g, g, Uint8(y == 1 ? 64 : 255)));
        }
    auto opaqueOf = [](std::vector<Color4B> v) {
        for (auto& c : v) c.a = 255;
        return v;
    };
    struct Case {
        const char* name;
        int colorType;
        int depth;
        bool interlaced;
        std::vector<Color4B> written, expected;
    };
    const Case cases[] = {
        {"rgba 8", PNG_COLOR_TYPE_RGBA, 8, false, colour, colour},
        {"rgba 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true, colour, colour},
        {"rgba 16", PNG_COLOR_TYPE_RGBA, 16, false, colour, colour},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, colour, opaqueOf(colour)},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, grey, opaqueOf(grey)},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, grey, grey},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, colour, colour},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = writeTypedPng(dir, "type" + std::to_string(n++) + ".png", w, h, c.written,
                                               c.colorType, c.depth, c.interlaced);
        png::Header header;
        std::string error;
        ASSERT_EQ(png::readHeader(path, &header, &error), png::Result::Ok) << error;
        EXPECT_EQ(header.width, w);
        EXPECT_EQ(header.height, h);
        bool opaque = true;
        SDL_Surface* s = png::decode(path, &opaque, &error);
        ASSERT_NE(s, nullptr) << error;
        ASSERT_EQ(s->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
        int wrong = 0;
        bool allOpaque = true;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                const Color4B want = c.expected[size_t(y * w + x)];
                if (Color4B(p[0], p[1], p[2], p[3]) != want) ++wrong;
                allOpaque &= want.a == 255;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(opaque, allOpaque);
        SDL_FreeSurface(s);
    }
}

}  // namespace
