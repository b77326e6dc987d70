#pragma once
// Pictures on the drawing back end.
//
// A Texture wraps one SDL_Texture and knows its size in pixels. It is bound to
// the SDL renderer that uploaded it; when that renderer goes away (or the
// texture is drawn by another one) it re-uploads itself from the decoded
// surface it kept, or by decoding its file again, so a cached texture never
// points at a destroyed renderer. Textures made before any renderer exists
// keep their surface and upload on first draw.
//
// A PNG texture can also be made from its file header alone (decode on
// demand): it knows its size at once and decodes its pixels the first time
// they are needed (drawn, copied, made grey), on the main thread. Runs that
// never draw (the headless runner between screenshots) so skip decoding
// pictures nobody sees.
//
// TextureCache maps file paths to textures. Everything here runs on the main
// thread except the decoding of addImageAsync, which happens on a few worker
// threads and reports back through pollAsync() on the main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Pixel format new textures are created with. RGBA4444 halves the memory of
// a picture where the renderer supports such textures natively; the SDL
// software renderer does not, so there the request is recorded (see
// Texture::getRequestedFormat) and the picture is stored as 8888.
enum class PixelFormat { RGBA8888, RGBA4444 };

// A rectangle of texels, y down from the top row.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const TexelRect&) const = default;
};

class Texture : public Ref {
public:
    // Takes ownership of `surface` (any format; converted to RGBA). When
    // keepSurface is false the decoded pixels are dropped once uploaded.
    // Returns an autoreleased texture, or nullptr when surface is null.
    static Texture* createWithSurface(SDL_Surface* surface, bool keepSurface = false);
    // Decodes a picture file (a full path) synchronously. Autoreleased; nullptr
    // on failure (logged with the file name).
    static Texture* createFromFile(const std::string& fullPath);
    // Reads only the size of a PNG file; its pixels are decoded when first
    // needed (a file damaged past its header is then logged with its name
    // and draws nothing). Other formats are decoded now, as createFromFile.
    // Autoreleased; nullptr when the header cannot be read (logged).
    static Texture* createFromFileOnDemand(const std::string& fullPath);
    // A blank, transparent texture that can be drawn into (RenderTexture).
    static Texture* createRenderTarget(int pixelWidth, int pixelHeight);
    ~Texture() override;

    int getPixelWidth() const { return width_; }
    int getPixelHeight() const { return height_; }
    // Size in design points (one point per pixel).
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // Full path of the file the texture was decoded from ("" for generated ones).
    const std::string& getPath() const { return path_; }
    bool isRenderTarget() const { return renderTarget_; }

    PixelFormat getRequestedFormat() const { return requestedFormat_; }
    // True when the pixels are stored in the requested format on the renderer.
    bool isFormatHonoured() const { return formatHonoured_; }

    // New pixels of the same size for a texture made from pixels (not a file
    // or a render target), kept as its surface: the SDL texture is updated in
    // place once the draws held back with the old pixels are sent. Takes
    // ownership of `rgba` (RGBA32) when it returns true; false (nothing
    // changed) when the size or kind does not allow it.
    bool replacePixels(SDL_Surface* rgba);

    // Keeps (or drops) the decoded pixels in memory after upload.
    void setKeepSurface(bool keep);
    bool hasSurface() const { return surface_ != nullptr; }
    // True while the pixels of a texture made from its header have not been
    // decoded yet.
    bool isDecodePending() const { return pending_; }
    // True when every pixel's alpha is 255, as found when the pixels were
    // decoded or given. False for render targets, for generated textures
    // without pixels and for pictures whose pixels are not decoded yet.
    bool isOpaque() const { return opaque_; }
    // The smallest rectangle of texels holding every pixel whose alpha is
    // above 0, found when the pixels were uploaded (empty when all are clear).
    // The whole picture for render targets and before the first upload.
    TexelRect getContentRect() const { return contentKnown_ ? content_ : TexelRect{0, 0, width_, height_}; }

    // Nearest-neighbour (alias) or linear (antialias) sampling when scaled.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    // Pictures drawn unscaled and upright land on whole pixels, where nearest
    // and linear sampling give the same pixels and nearest costs less (most
    // of all where the GPU driver runs on the CPU). The renderer reports every
    // draw: a linear texture only ever drawn that way so far is sampled
    // nearest, until it is drawn otherwise (then linear for good). Queued
    // draws are flushed before a change, since SDL applies sampling at once.
    void noteDraw(bool onWholePixels);

    // The SDL texture on `renderer`, uploading or re-uploading as needed.
    // nullptr when the pixels cannot be had (logged once).
    SDL_Texture* getSdlTexture(SDL_Renderer* renderer);

    // A copy of the pixels as a new RGBA32 surface (caller frees), read from
    // the kept surface, the file, or back from the renderer. nullptr on failure.
    SDL_Surface* copyPixels();

    // A new texture of the same size whose colour is the luminance grey of
    // this one (alpha kept). Autoreleased; nullptr on failure.
    Texture* createGreyCopy();

    // Called by the renderer that is going away: forget its textures.
    static void forgetRenderer(SDL_Renderer* renderer);
    // The renderer new textures are uploaded to (set by SdlRenderer).
    static void setDefaultRenderer(SDL_Renderer* renderer);
    static SDL_Renderer* getDefaultRenderer();

    // Number of uploads done (tests check that caching works).
    int getUploadCount() const { return uploads_; }

private:
    friend class TextureCache;
    Texture();
    // A texture from a PNG header alone; nullptr when the file is not a PNG
    // (*notPng) or its header cannot be read (logged).
    static Texture* createFromPngHeader(const std::string& fullPath, bool* notPng);
    // Wraps decoded RGBA32 pixels whose opacity is known.
    static Texture* adopt(SDL_Surface* rgba, bool keepSurface, bool opaque);
    bool upload(SDL_Renderer* renderer);
    void dropSdlTexture();
    // Finds where the visible pixels of these RGBA32 pixels are.
    void noteContent(SDL_Surface* rgba);
    // Decodes the file again (the pixels were dropped or never decoded);
    // nullptr when that fails, logged once.
    SDL_Surface* decodeAgain();

    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool keepSurface_ = false;
    bool renderTarget_ = false;
    bool linear_ = true;
    enum class Sampling : uint8_t { Unknown, NearestWhileWhole, Mixed };
    Sampling sampling_ = Sampling::Unknown;
    bool failedLogged_ = false;
    bool pending_ = false;
    bool opaque_ = false;
    TexelRect content_;
    bool contentKnown_ = false;
    // The file could not be decoded once: not tried again at every draw.
    bool broken_ = false;
    int width_ = 0, height_ = 0;
    int uploads_ = 0;
    std::string path_;
    PixelFormat requestedFormat_ = PixelFormat::RGBA8888;
    bool formatHonoured_ = true;
};

class TextureCache {
public:
    static TextureCache& instance();

    // Loads a picture (searched through the file system's search paths) or
    // returns the cached one. The cache holds a reference; nullptr on failure.
    Texture* addImage(const std::string& path);
    // Decodes on the worker thread; `callback` runs on the main thread from
    // pollAsync() exactly once per request: with the texture, also when it was
    // already cached or already being loaded by an earlier request, and with
    // nullptr when the file is missing or cannot be decoded.
    using AsyncCallback = std::function<void(Texture*)>;
    void addImageAsync(const std::string& path, AsyncCallback callback);
    // Uploads finished decodes and runs their callbacks. The worker asks the
    // director's scheduler to run it at the start of the next tick; tests
    // without a running director call it (or waitForAsync) by hand.
    void pollAsync();
    // Requests whose callback has not run yet.
    size_t getPendingAsyncCount() const;
    // Polls until nothing is pending or the timeout passes; true when idle.
    bool waitForAsync(double timeoutSeconds);

    // Adds a texture under a key of the caller's choice (generated pictures).
    void addTexture(const std::string& key, Texture* texture);
    // Cached texture for a path or key, nullptr when not loaded.
    Texture* getTextureForKey(const std::string& path) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    // Drops every texture that only the cache still references.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

    // Decode on demand: PNG pictures loaded from now on, synchronously or
    // asynchronously, are made from their header alone and decode their
    // pixels when first needed. Asynchronous requests then still get
    // exactly one callback each, from pollAsync() as always. Off by default;
    // runs that draw nothing or little (the headless runner) switch it on.
    void setDecodeOnDemand(bool onDemand) { decodeOnDemand_ = onDemand; }
    bool isDecodeOnDemand() const { return decodeOnDemand_; }
    // Number of threads that decode asynchronous requests.
    static int getDecodeWorkerCount();

    // Worker threads (this cache's decoders, other asset readers) count each
    // result they hand over, so the main thread can sleep until one arrives
    // instead of polling on a timer: read the count, poll, and if still
    // busy wait for the count to move past what was read (or the timeout).
    void notifyWorkerResult();
    uint64_t getWorkerResultCount() const;
    void waitForWorkerResult(uint64_t seen, double timeoutSeconds);

    // Format of textures created from now on.
    void setDefaultPixelFormat(PixelFormat format) { defaultFormat_ = format; }
    PixelFormat getDefaultPixelFormat() const { return defaultFormat_; }

    // The grey copy of a picture, cached under "<full path>#grey".
    Texture* addGreyImage(const std::string& path);

private:
    TextureCache();
    ~TextureCache() = delete;  // lives for the whole process
    // Full path of a picture name; relative names are resolved through the
    // search paths once and remembered until the search paths change, since
    // a disk search costs several file-system calls per name.
    std::string keyFor(const std::string& path) const;
    struct Async;
    Async* async_;
    std::unordered_map<std::string, Texture*> textures_;
    mutable std::unordered_map<std::string, std::string> resolved_;
    mutable unsigned resolvedRevision_ = 0;
    PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
    bool decodeOnDemand_ = false;
};

}  // namespace engine
