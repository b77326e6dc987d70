/*
 * Decodes picture files into RGBA32 surfaces, uploads them as SDL textures and shares them through
 * a cache keyed by full path. A texture belongs to one renderer at a time; once uploaded its
 * surface is normally dropped, and the pixels come from the file again when another renderer or a
 * copy needs them. Asynchronous loads go from addImageAsync through a job queue to worker threads,
 * and the finished surfaces return to pollAsync on the main thread, which makes the textures and
 * runs the callbacks in request order. Workers only decode: textures, the cache map and the
 * callback lists are touched by the main thread alone.
 */
#include "engine/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "engine/core/director.h"
#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/render/picture_png.h"
#include "engine/render/sdl_renderer.h"

namespace engine {
namespace {

// Main thread only.
std::unordered_set<Texture*>& liveTextures() {
    // Allocated once and kept until the process ends, so a texture destroyed during static
    // destruction can still take itself out of the set.
    static auto* live = new std::unordered_set<Texture*>();
    return *live;
}
// While this is null, new textures keep their surface or file path and are uploaded by the first
// getSdlTexture call.
SDL_Renderer* g_defaultRenderer = nullptr;

// Stops at the first pixel that is not fully opaque, so pictures with transparent corners cost
// very little. A surface without pixels counts as opaque.
bool allAlphaOpaque(SDL_Surface* rgba) {
    SDL_LockSurface(rgba);
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        // Rows are stepped by pitch, which can be larger than four bytes times the width.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            if (row[size_t(x) * 4 + 3] != 255) {  // RGBA32: bytes r, g, b, a
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(rgba);
    return opaque;
}

// The bounds of the pixels whose alpha is above 0 in an RGBA32 surface:
// rows from the top and the bottom, then within them columns from either
// side, so that a picture filled to its edges costs a few rows.
TexelRect visiblePixels(const SDL_Surface* rgba) {
    auto alpha = [rgba](int x, int y) {
        return static_cast<const Uint8*>(rgba->pixels)[size_t(y) * size_t(rgba->pitch) + size_t(x) * 4 + 3];
    };
    auto rowClear = [&](int y) {
        for (int x = 0; x < rgba->w; ++x)
            if (alpha(x, y)) return false;
        return true;
    };
    // bottom and right are exclusive throughout, so that the sizes are plain differences.
    int top = 0, bottom = rgba->h;
    while (top < bottom && rowClear(top)) ++top;
    // A fully transparent picture gives an empty rectangle. Past this point row top has a visible
    // pixel, which is what ends the unguarded loop from the bottom.
    if (top == bottom) return TexelRect{};
    while (rowClear(bottom - 1)) --bottom;
    // The bounds start crossed, so the first row is searched in full and later rows only outside
    // what is already covered. In a width of 10, a row visible from 3 to 6 gives left 3 and right
    // 7; the next row then checks only columns 0 to 2 and 9 down to 7.
    int left = rgba->w, right = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < left; ++x)
            if (alpha(x, y)) {
                left = x;
                break;
            }
        for (int x = rgba->w - 1; x >= right; --x)
            if (alpha(x, y)) {
                right = x + 1;
                break;
            }
    }
    return TexelRect{left, top, right - left, bottom - top};
}

// Decodes a file to RGBA32 and tells whether it is fully opaque; safe on
// any thread. PNG is read by libpng straight into RGBA32; other formats
// go through SDL_image and a conversion.
SDL_Surface* decodeFile(const std::string& fullPath, bool* opaque, std::string* error) {
    png::Result result = png::Result::Failed;
    SDL_Surface* decoded = png::decode(fullPath, opaque, error, &result);
    // Only a file that is not a PNG goes on to SDL_image. A damaged PNG returns here with the
    // error from png::decode and is not tried a second time.
    if (result != png::Result::NotPng) return decoded;
    SDL_Surface* raw = IMG_Load(fullPath.c_str());
    if (!raw) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (opaque) *opaque = allAlphaOpaque(rgba);
    return rgba;
}

bool rendererSupports(SDL_Renderer* renderer, Uint32 format) {
    SDL_RendererInfo info;
    // A renderer that cannot be queried counts as not supporting the format, which sends upload to
    // its fallback.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

// SDL's software renderer blends ARGB8888 onto ARGB8888 (its own surface
// format) with its fastest loops; other pairs, opacity and tint included,
// take much slower general ones. Accelerated renderers take RGBA32 as it is.
SDL_Texture* createInRendererFormat(SDL_Renderer* renderer, SDL_Surface* rgba) {
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!software || rgba->format->format == SDL_PIXELFORMAT_ARGB8888)
        return SDL_CreateTextureFromSurface(renderer, rgba);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
    // If the conversion fails, the RGBA32 surface is used after all: slower to draw, but the
    // picture still appears.
    if (!argb) return SDL_CreateTextureFromSurface(renderer, rgba);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb);
    SDL_FreeSurface(argb);
    return texture;
}

}  // namespace

// Registered from birth so that forgetRenderer can reach each texture that holds a handle of a
// dying renderer.
Texture::Texture() { liveTextures().insert(this); }

Texture::~Texture() {
    liveTextures().erase(this);
    dropSdlTexture();
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::setDefaultRenderer(SDL_Renderer* renderer) { g_defaultRenderer = renderer; }
SDL_Renderer* Texture::getDefaultRenderer() { return g_defaultRenderer; }

// Clears the handles without destroying them, since SDL_DestroyTexture on a texture that went with
// its renderer would be a use after free. Afterwards the next getSdlTexture uploads again from the
// kept surface or the file; a render target comes back transparent.
void Texture::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture* t : liveTextures()) {
        if (t->owner_ == renderer) {
            t->texture_ = nullptr;  // SDL frees it with the renderer
            t->owner_ = nullptr;
        }
    }
    if (g_defaultRenderer == renderer) g_defaultRenderer = nullptr;
}

// Takes over the surface in every case, also when the conversion fails, so the caller must not use
// or free it afterwards. The texture has no path and so cannot be decoded again: without
// keepSurface its pixels live only in the renderer after the upload.
Texture* Texture::createWithSurface(SDL_Surface* surface, bool keepSurface) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) {
            logError("texture: cannot convert picture: %s", SDL_GetError());
            return nullptr;
        }
    }
    return adopt(rgba, keepSurface, allAlphaOpaque(rgba));
}

// Takes over an RGBA32 surface. Size and opacity are set before the upload because upload and
// noteContent read them. With keepSurface false a successful upload frees the surface at once;
// without a renderer, or when the upload fails, it stays in surface_ for a later try.
Texture* Texture::adopt(SDL_Surface* rgba, bool keepSurface, bool opaque) {
    auto* t = new Texture();
    t->surface_ = rgba;
    t->keepSurface_ = keepSurface;
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    t->opaque_ = opaque;
    // The default format is read at creation, so changing it later affects new textures only.
    t->requestedFormat_ = TextureCache::instance().getDefaultPixelFormat();
    if (g_defaultRenderer) t->upload(g_defaultRenderer);
    t->autorelease();
    return t;
}

Texture* Texture::createFromFile(const std::string& fullPath) {
    std::string error;
    bool opaque = false;
    SDL_Surface* s = decodeFile(fullPath, &opaque, &error);
    if (!s) {
        logError("texture: cannot load %s: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    Texture* t = adopt(s, false, opaque);
    t->path_ = fullPath;
    return t;
}

// A null texture means two things here: with notPng set the file still has to be loaded the full
// way, otherwise the failure has been logged already and null is the answer.
Texture* Texture::createFromFileOnDemand(const std::string& fullPath) {
    bool notPng = false;
    Texture* t = createFromPngHeader(fullPath, &notPng);
    return notPng ? createFromFile(fullPath) : t;
}

// Fills in the size from the header alone, so layout can use the texture before any pixel is
// decoded. The pixels are read by decodeAgain on the first upload or copyPixels.
Texture* Texture::createFromPngHeader(const std::string& fullPath, bool* notPng) {
    png::Header header;
    std::string error;
    const png::Result result = png::readHeader(fullPath, &header, &error);
    *notPng = result == png::Result::NotPng;
    if (result != png::Result::Ok) {
        // NotPng is no error at this point, as the callers then take another route.
        if (result == png::Result::Failed)
            logError("texture: cannot load %s: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    auto* t = new Texture();
    t->path_ = fullPath;
    t->width_ = header.width;
    t->height_ = header.height;
    t->pending_ = true;
    t->requestedFormat_ = TextureCache::instance().getDefaultPixelFormat();
    t->autorelease();
    return t;
}

// Reads the file once more and returns a surface that the caller owns. The first failure sets
// broken_, so later calls return null at once and a bad file is not decoded again on each draw.
SDL_Surface* Texture::decodeAgain() {
    if (renderTarget_ || path_.empty() || broken_) return nullptr;
    std::string error;
    bool opaque = false;
    SDL_Surface* s = decodeFile(path_, &opaque, &error);
    // The size must stay what it was: width_ and height_ have been given out already and also size
    // the SDL texture. A file first seen as 64x64 that is now 128x64 is refused.
    if (s && (s->w != width_ || s->h != height_)) {
        error = "now " + std::to_string(s->w) + "x" + std::to_string(s->h) + " pixels instead of " +
                std::to_string(width_) + "x" + std::to_string(height_);
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        logError("texture: cannot decode %s: %s", path_.c_str(), error.c_str());
        // Keeps getSdlTexture from logging the same failure a second time.
        failedLogged_ = true;
        broken_ = true;
        return nullptr;
    }
    pending_ = false;
    opaque_ = opaque;
    return s;
}

Texture* Texture::createRenderTarget(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 16384 || pixelHeight > 16384) {
        logError("texture: bad render target size %dx%d", pixelWidth, pixelHeight);
        return nullptr;
    }
    auto* t = new Texture();
    t->renderTarget_ = true;
    t->width_ = pixelWidth;
    t->height_ = pixelHeight;
    if (g_defaultRenderer) t->upload(g_defaultRenderer);
    t->autorelease();
    return t;
}

// Clears both fields even when there was nothing to destroy, so it can be called repeatedly.
void Texture::dropSdlTexture() {
    if (texture_ && owner_) {
        // Draws of this frame still held back may use it.
        SdlRenderer::flushPendingFor(owner_, texture_);
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    owner_ = nullptr;
}

// Finds the visible part of the picture while its pixels are at hand. opaque_ must be settled
// before the call, since an opaque picture takes the full rectangle without a scan.
void Texture::noteContent(SDL_Surface* rgba) {
    SDL_LockSurface(rgba);
    content_ = opaque_ ? TexelRect{0, 0, width_, height_} : visiblePixels(rgba);
    SDL_UnlockSurface(rgba);
    contentKnown_ = true;
}

// Swaps the picture of a generated texture in place. On true the texture owns rgba; on false the
// caller still does. Textures with a file are refused, since decoding again would bring back the
// file's pixels, and so are those that do not keep their surface.
bool Texture::replacePixels(SDL_Surface* rgba) {
    if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32 || rgba->w != width_ || rgba->h != height_ ||
        renderTarget_ || !path_.empty() || !keepSurface_)
        return false;
    if (texture_ && owner_) {
        // SDL_UpdateTexture expects the texture's own format, which need not be RGBA32: upload may
        // have chosen ARGB8888 or RGBA4444.
        Uint32 format = 0;
        if (SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr) != 0) return false;
        SDL_Surface* upload =
            format == SDL_PIXELFORMAT_RGBA32 ? rgba : SDL_ConvertSurfaceFormat(rgba, format, 0);
        if (!upload) return false;
        // Draws held back from before the change must still show the old pixels, so they go out
        // first.
        SdlRenderer::flushPendingFor(owner_, texture_);
        const bool ok = SDL_UpdateTexture(texture_, nullptr, upload->pixels, upload->pitch) == 0;
        if (upload != rgba) SDL_FreeSurface(upload);
        if (!ok) return false;
        ++uploads_;
    }
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = rgba;
    opaque_ = allAlphaOpaque(rgba);
    // When the bounds are not known yet nothing is lost, because the next upload works them out.
    if (contentKnown_) noteContent(rgba);
    return true;
}

void Texture::setKeepSurface(bool keep) {
    keepSurface_ = keep;
    // The surface goes only when an SDL texture exists. Before the upload it may be the sole copy
    // of the pixels, and upload then frees it itself.
    if (!keep && surface_ && texture_) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

void Texture::setAliasTexParameters() {
    // The scale mode belongs to the whole texture, so draws held back are flushed before it
    // changes. Setting sampling_ back to Unknown discards what noteDraw had chosen for the old
    // mode.
    linear_ = false;
    sampling_ = Sampling::Unknown;
    if (texture_) {
        SdlRenderer::flushPendingFor(owner_, texture_);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
}

void Texture::setAntiAliasTexParameters() {
    linear_ = true;
    sampling_ = Sampling::Unknown;
    if (texture_) {
        SdlRenderer::flushPendingFor(owner_, texture_);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
}

// Draws a linear texture with nearest sampling for as long as each draw lands on whole pixels. The
// first draw that does not switches it back for good, until an upload or a new filter setting
// starts over. The draws whole, whole, off, whole thus use nearest, nearest, linear, linear;
// staying linear avoids a flush at every change.
void Texture::noteDraw(bool onWholePixels) {
    if (!linear_ || renderTarget_ || !texture_ || !owner_ || sampling_ == Sampling::Mixed) return;
    if (onWholePixels) {
        if (sampling_ == Sampling::Unknown) {
            SdlRenderer::flushPendingFor(owner_, texture_);
            // SDL batches commands of its own, so after the engine's held draws SDL's queue is
            // flushed too; earlier draws then keep the mode they were made with.
            SDL_RenderFlush(owner_);
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
            sampling_ = Sampling::NearestWhileWhole;
        }
        return;
    }
    if (sampling_ == Sampling::NearestWhileWhole) {
        SdlRenderer::flushPendingFor(owner_, texture_);
        SDL_RenderFlush(owner_);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    // Coming from Unknown no mode change is needed, since the texture is still in the linear mode
    // it was given.
    sampling_ = Sampling::Mixed;
}

// Makes the SDL texture for this renderer, replacing the one of any earlier renderer. On failure
// texture_ and owner_ stay null and a surface in surface_ is kept, so the call can be repeated.
bool Texture::upload(SDL_Renderer* renderer) {
    dropSdlTexture();
    if (!renderer) return false;
    if (renderTarget_) {
        texture_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!texture_) return false;
        owner_ = renderer;
        // A fresh target starts transparent.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, texture_);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        // The previous target is put back because a texture may be created in the middle of
        // drawing into another one.
        SDL_SetRenderTarget(renderer, previous);
    } else {
        SDL_Surface* pixels = surface_;
        // No surface means it was dropped after an earlier upload or only the header was read;
        // both are served from the file.
        if (!pixels) pixels = decodeAgain();
        if (!pixels) return false;
        formatHonoured_ = true;
        if (requestedFormat_ == PixelFormat::RGBA4444 &&
            rendererSupports(renderer, SDL_PIXELFORMAT_RGBA4444)) {
            SDL_Surface* packed = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_RGBA4444, 0);
            if (packed) {
                texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA4444, SDL_TEXTUREACCESS_STATIC,
                                             width_, height_);
                if (texture_) SDL_UpdateTexture(texture_, nullptr, packed->pixels, packed->pitch);
                SDL_FreeSurface(packed);
            }
        }
        // Reached when full colour was asked for, or when the renderer lacks RGBA4444 or a step of
        // packing failed. In the latter cases formatHonoured_ becomes false, so that the texture
        // is known to be larger than requested.
        if (!texture_) {
            formatHonoured_ = requestedFormat_ == PixelFormat::RGBA8888;
            texture_ = createInRendererFormat(renderer, pixels);
        }
        // Has to come before the surface is released below.
        if (texture_) noteContent(pixels);
        if (pixels != surface_) {
            if (keepSurface_ && texture_)
                surface_ = pixels;  // decoded on demand, asked to be kept
            else
                SDL_FreeSurface(pixels);
        }
        if (!texture_) return false;
        owner_ = renderer;
        if (surface_ && !keepSurface_) {
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
        }
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The fresh SDL texture has the mode set above, so noteDraw must decide again.
    sampling_ = Sampling::Unknown;
    ++uploads_;
    failedLogged_ = false;
    return true;
}

// The usual call before drawing: returns the existing texture for its own renderer and uploads for
// any other. Drawing one texture with two renderers in turn therefore uploads at each switch. A
// failure is logged once and again only after an upload has succeeded in between.
SDL_Texture* Texture::getSdlTexture(SDL_Renderer* renderer) {
    if (texture_ && owner_ == renderer) return texture_;
    if (renderTarget_ && texture_)
        logWarning("texture: render target moved to another renderer; its content is lost");
    if (!upload(renderer)) {
        if (!failedLogged_) {
            logError("texture: cannot upload %s: %s", path_.empty() ? "(generated picture)" : path_.c_str(),
                     SDL_GetError());
            failedLogged_ = true;
        }
        return nullptr;
    }
    return texture_;
}

// Returns a new RGBA32 surface that the caller must free, or null. The kept surface is the
// cheapest source, then the file; reading back from the renderer is left for render targets and
// generated pictures.
SDL_Surface* Texture::copyPixels() {
    if (surface_) return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    if (!renderTarget_ && !path_.empty()) return decodeAgain();
    if (!texture_ || !owner_) return nullptr;
    // Read back from the renderer: targets directly, other textures by copying
    // them into a temporary target first.
    SDL_Renderer* r = owner_;
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_Texture* source = texture_;
    SDL_Texture* temp = nullptr;
    if (!renderTarget_) {
        temp = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!temp) return nullptr;
        SDL_SetRenderTarget(r, temp);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // Blending and tint are switched off so that colour and alpha arrive in the target
        // unchanged.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_RenderCopy(r, source, nullptr, nullptr);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        source = temp;
    }
    SDL_SetRenderTarget(r, source);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (out && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    // Reached on a failed read as well, so the caller's target is always restored before temp is
    // destroyed.
    SDL_SetRenderTarget(r, previous);
    if (temp) SDL_DestroyTexture(temp);
    return out;
}

Texture* Texture::createGreyCopy() {
    SDL_Surface* s = copyPixels();
    if (!s) {
        logError("texture: no pixels for a grey copy of %s",
                 path_.empty() ? "(generated picture)" : path_.c_str());
        return nullptr;
    }
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = row + x * 4;  // RGBA32: bytes r, g, b, a
            // The weights add up to 1000 and the 500 rounds to nearest. Pure red gives (299 * 255
            // + 500) / 1000 = 76, and white gives exactly 255, so the result fits a byte. Alpha is
            // left as it is.
            auto grey = Uint8((299u * p[0] + 587u * p[1] + 114u * p[2] + 500u) / 1000u);
            p[0] = p[1] = p[2] = grey;
        }
    }
    SDL_UnlockSurface(s);
    // Keep the pixels: a generated picture has no file to decode again.
    return createWithSurface(s, true);
}

// ---------------------------------------------------------------------------

struct TextureCache::Async {
    // Shared with the workers, under the mutex.
    std::mutex mutex;
    std::condition_variable wake;
    struct Job {
        uint64_t seq;
        std::string path;
    };
    std::deque<Job> todo;
    struct Decoded {
        std::string path;
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        std::string error;
    };
    // Finished decodes by request order: several workers finish in any
    // order, but results are handed out in the order they were asked for,
    // so a run does the same things in the same order every time.
    std::map<uint64_t, Decoded> done;
    // Stays 0 until the first decode is asked for; if no thread can be started, the next request
    // tries again.
    int workers = 0;
    // The director's scheduler runs queued functions at the start of each
    // tick; a decode that finishes asks it for a poll there.
    Scheduler* scheduler = nullptr;

    // Results handed over by any worker, for waitForWorkerResult.
    std::mutex resultMutex;
    // Has a mutex of its own, so waiting for results never holds up the job queue.
    std::condition_variable resultArrived;
    uint64_t results = 0;

    // Main thread only.
    std::unordered_map<std::string, std::vector<AsyncCallback>> waiting;
    // Requests that needed no decoding, answered by the next poll. The RefPtr keeps the texture
    // alive until then even if the cache drops it.
    std::vector<std::pair<RefPtr<Texture>, AsyncCallback>> ready;
    // Counts callbacks, not pictures: three requests for one file add three.
    size_t waitingCount = 0;
    uint64_t nextSeq = 0;      // sequence number of the next decode asked for
    uint64_t nextDeliver = 0;  // sequence number of the next decode handed out

    // Runs for the life of the process in a detached thread. The decode happens outside the lock
    // so that other workers can take jobs meanwhile. The result must be in done before the poll is
    // requested and the counter raised, or the main thread could wake and find nothing.
    void workerLoop() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return !todo.empty(); });
                job = std::move(todo.front());
                todo.pop_front();
            }
            Decoded d;
            d.path = std::move(job.path);
            d.surface = decodeFile(d.path, &d.opaque, &d.error);
            {
                std::lock_guard lock(mutex);
                done.emplace(job.seq, std::move(d));
            }
            scheduler->performFunctionInMainThread([] { TextureCache::instance().pollAsync(); });
            TextureCache::instance().notifyWorkerResult();
        }
    }
    void requestPoll() {
        scheduler->performFunctionInMainThread([] { TextureCache::instance().pollAsync(); });
    }
};

int TextureCache::getDecodeWorkerCount() {
    // Decoding is almost all inflate work: a few threads load a scene's
    // pictures side by side without crowding out the main thread.
    const unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when it is unknown, which becomes one worker; 16 cores
    // give four.
    return int(std::clamp(hw, 1u, 4u));
}

void TextureCache::notifyWorkerResult() {
    {
        std::lock_guard lock(async_->resultMutex);
        ++async_->results;
    }
    async_->resultArrived.notify_all();
}

uint64_t TextureCache::getWorkerResultCount() const {
    std::lock_guard lock(async_->resultMutex);
    return async_->results;
}

// Returns at once if a result has arrived since the caller read seen, so a decode finishing
// between that read and this wait is not missed. The predicate also covers spurious wakeups.
void TextureCache::waitForWorkerResult(uint64_t seen, double timeoutSeconds) {
    std::unique_lock lock(async_->resultMutex);
    async_->resultArrived.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                   [this, seen] { return async_->results != seen; });
}

TextureCache& TextureCache::instance() {
    // Never destroyed: textures must not outlive SDL at process exit, and the
    // decoding workers keep waiting on this object.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() : async_(new Async()) {
    async_->scheduler = &Director::instance().getScheduler();
}

// Turns a name into the full path that serves as cache key, or an empty string when nothing is
// found.
std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return "";
    FileSystem& fs = FileSystem::instance();
    if (path.front() == '/') return fs.fullPathForFilename(path);
    // A remembered name holds only for the search paths it was found with; after a change the same
    // name may lead to another file.
    if (resolvedRevision_ != fs.getSearchPathRevision()) {
        resolved_.clear();
        resolvedRevision_ = fs.getSearchPathRevision();
    }
    if (auto it = resolved_.find(path); it != resolved_.end()) return it->second;
    std::string full = fs.fullPathForFilename(path);
    // Only found names are remembered: a picture written later is still found.
    if (!full.empty()) resolved_.emplace(path, full);
    return full;
}

// The cache holds one reference and the returned pointer is borrowed: a caller that keeps it must
// retain it.
Texture* TextureCache::addImage(const std::string& path) {
    // Tried with the name as given first, which finds full paths and keys set through addTexture
    // without asking the file system.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::string full = keyFor(path);
    if (full.empty()) {
        logError("texture cache: picture not found: %s", path.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    Texture* t = decodeOnDemand_ ? Texture::createFromFileOnDemand(full) : Texture::createFromFile(full);
    if (!t) {
        resolved_.erase(path);  // the file may have gone; search again next time
        return nullptr;
    }
    t->retain();
    textures_[full] = t;
    return t;
}

// The callback is not run inside this call, not even for a cached or missing picture, but by a
// later pollAsync. It receives null when the picture cannot be loaded.
void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    Async& a = *async_;
    std::string full = keyFor(path);
    if (full.empty()) {
        logError("texture cache: picture not found: %s", path.c_str());
        a.ready.emplace_back(RefPtr<Texture>(), std::move(callback));
        a.requestPoll();
        return;
    }
    if (auto it = textures_.find(full); it != textures_.end()) {
        a.ready.emplace_back(RefPtr<Texture>(it->second), std::move(callback));
        a.requestPoll();
        return;
    }
    auto found = a.waiting.find(full);
    if (found != a.waiting.end()) {  // an earlier request decodes it already
        found->second.push_back(std::move(callback));
        ++a.waitingCount;
        return;
    }
    if (decodeOnDemand_) {
        // The header is a few hundred bytes: read here, handed out by the
        // next poll like a picture already cached. Other formats go to the
        // workers as always.
        bool notPng = false;
        Texture* t = Texture::createFromPngHeader(full, &notPng);
        if (!notPng) {
            if (t) {
                t->retain();
                textures_[full] = t;
            }
            a.ready.emplace_back(RefPtr<Texture>(t), std::move(callback));
            a.requestPoll();
            return;
        }
    }
    a.waiting[full].push_back(std::move(callback));
    ++a.waitingCount;
    std::lock_guard lock(a.mutex);
    // Each number taken here must end up in done, failed decodes included, because pollAsync stops
    // at the first gap and would hold back all later results.
    const uint64_t seq = a.nextSeq++;
    a.todo.push_back({seq, full});
    if (a.workers == 0) {
        // Loads SDL_image's decoders here, so the workers and sync loads on
        // this thread never race to initialise them.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        for (int i = getDecodeWorkerCount(); i > 0; --i) {
            try {
                std::thread([&a] { a.workerLoop(); }).detach();
                ++a.workers;
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    if (a.workers == 0) {
        // No thread to be had: decoded here, still answered by a later poll.
        Async::Decoded d;
        d.path = full;
        d.surface = decodeFile(full, &d.opaque, &d.error);
        // The job just queued is the last one, and the lock is still held, so no one else can have
        // taken it.
        a.todo.pop_back();
        a.done.emplace(seq, std::move(d));
        a.requestPoll();
        return;
    }
    // Workers started above may not be waiting yet. They test the queue before they sleep, so the
    // job is found even if this signal comes too early.
    a.wake.notify_one();
}

// Must run on the main thread, since it creates textures and runs callbacks. Results of decodes
// are answered first, then the requests that needed none.
void TextureCache::pollAsync() {
    Async& a = *async_;
    std::vector<Async::Decoded> done;
    {
        std::lock_guard lock(a.mutex);
        // Takes only an unbroken run of numbers. With nextDeliver at 3 and results 3 and 5
        // finished, 3 is handed out and 5 waits until 4 is there.
        for (auto it = a.done.begin(); it != a.done.end() && it->first == a.nextDeliver;) {
            done.push_back(std::move(it->second));
            it = a.done.erase(it);
            ++a.nextDeliver;
        }
    }
    // Moved out because a callback may add to a.ready while the loop below walks the list.
    auto ready = std::move(a.ready);
    a.ready.clear();
    // Callbacks may ask for more pictures; those arrive on a later poll.
    for (auto& d : done) {
        Texture* t = nullptr;
        if (auto it = textures_.find(d.path); it != textures_.end()) {
            t = it->second;  // loaded synchronously meanwhile
            if (d.surface) SDL_FreeSurface(d.surface);
        } else if (d.surface) {
            t = Texture::adopt(d.surface, false, d.opaque);
            t->path_ = d.path;
            t->retain();
            textures_[d.path] = t;
        } else {
            logError("texture cache: cannot load %s: %s", d.path.c_str(), d.error.c_str());
        }
        // A callback may remove the texture from the cache; this reference keeps it valid for the
        // remaining ones.
        RefPtr<Texture> hold(t);
        // The entry is taken out before its callbacks run, so one that asks for the same failed
        // picture again starts a new decode instead of joining a finished one.
        auto node = a.waiting.extract(d.path);
        if (node.empty()) continue;
        a.waitingCount -= node.mapped().size();
        for (auto& cb : node.mapped())
            if (cb) cb(t);
    }
    for (auto& [t, cb] : ready)
        if (cb) cb(t.get());
}

size_t TextureCache::getPendingAsyncCount() const { return async_->ready.size() + async_->waitingCount; }

// Runs callbacks from inside this call and polls at least once, even with a timeout of 0. False
// means requests are still open; they stay queued and are answered by later polls.
bool TextureCache::waitForAsync(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // Read before the poll: a decode that finishes during or after it changes the count, and
        // the wait below returns immediately.
        const uint64_t seen = getWorkerResultCount();
        pollAsync();
        if (getPendingAsyncCount() == 0) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        // Woken by the next finished decode; the cap only bounds a wait for
        // something no worker reports.
        waitForWorkerResult(seen, std::min(0.005, std::chrono::duration<double>(deadline - now).count()));
    }
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture || key.empty()) return;
    // Retained before the old entry is released, so that storing the same texture again under its
    // key cannot destroy it when the cache held the last reference.
    texture->retain();
    auto [it, inserted] = textures_.try_emplace(key, texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

// Looks up only and never loads; null means the picture is not in the cache.
Texture* TextureCache::getTextureForKey(const std::string& path) const {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::string full = keyFor(path);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second;
}

// Goes through the whole map because one texture may be stored under several keys, each with its
// own reference.
void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) it = textures_.find(keyFor(path));
    if (it == textures_.end()) return;
    it->second->release();
    textures_.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache is the only holder. A texture stored under two keys counts
        // 2 and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the releases, so code run by a texture's destruction meets an
    // empty cache and not a half-cleared one.
    auto old = std::move(textures_);
    textures_.clear();
    for (auto& [key, t] : old) t->release();
}

Texture* TextureCache::addGreyImage(const std::string& path) {
    Texture* source = addImage(path);
    if (!source) return nullptr;
    // Built from the source's path, for example /pics/a.png#grey, so a short and a full name of
    // the same file share one grey copy.
    std::string key = source->getPath() + "#grey";
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    Texture* grey = source->createGreyCopy();
    if (!grey) return nullptr;
    addTexture(key, grey);
    return grey;
}

}  // namespace engine
