#include "engine/render/picture_png.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::png {
namespace {

// libpng reports errors by longjmp; everything between setjmp and the jump
// is plain C data so that no destructor is skipped.
struct ReadState {
    char message[200] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "damaged picture");
    png_longjmp(png, 1);
}

// Warnings (unknown chunks, a colour profile libpng does not like) do not
// stop a picture from showing.
void onWarning(png_structp, png_const_charp) {}

FILE* openForRead(const char* path, char* buffer, size_t size) {
    FILE* f = std::fopen(path, "rb");
    // Fewer, larger reads: pictures are read front to back in one go.
    if (f && buffer) std::setvbuf(f, buffer, _IOFBF, size);
    return f;
}

// Reads the signature; true when it is PNG's (libpng is then told it has
// been read).
bool readSignature(FILE* f) {
    unsigned char sig[8];
    return std::fread(sig, 1, sizeof sig, f) == sizeof sig && png_sig_cmp(sig, 0, sizeof sig) == 0;
}

bool sizeAllowed(png_uint_32 w, png_uint_32 h, ReadState* state) {
    if (w == 0 || h == 0 || w > png_uint_32(kMaxSide) || h > png_uint_32(kMaxSide) ||
        (long long)w * (long long)h > kMaxPixels) {
        std::snprintf(state->message, sizeof state->message,
                      "picture of %ux%u pixels (at most %d a side and %lld in all)", unsigned(w), unsigned(h),
                      kMaxSide, kMaxPixels);
        return false;
    }
    return true;
}

bool readHeaderFrom(FILE* f, Header* header, ReadState* state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, onError, onWarning);
    if (!png) {
        std::snprintf(state->message, sizeof state->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (!state->message[0]) std::snprintf(state->message, sizeof state->message, "out of memory");
        return false;
    }
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!sizeAllowed(w, h, state)) return false;
    header->width = int(w);
    header->height = int(h);
    return true;
}

bool allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[size_t(x) * 4 + 3] != 255) return false;
    }
    return true;
}

// An RGBA32 surface whose pixels are not cleared first: every byte is
// written by the decoder, and clearing a large picture costs a pass over
// it. The pixels come from SDL_malloc and the surface owns them (SDL frees
// them with the surface once it is no longer marked as preallocated).
SDL_Surface* newPixelSurface(int w, int h) {
    const size_t pitch = size_t(w) * 4;
    void* pixels = SDL_malloc(pitch * size_t(h));
    if (!pixels) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, int(pitch), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        SDL_free(pixels);
        return nullptr;
    }
    s->flags &= ~Uint32(SDL_PREALLOC);
    return s;
}

SDL_Surface* decodeFrom(FILE* f, ReadState* state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, onError, onWarning);
    if (!png) {
        std::snprintf(state->message, sizeof state->message, "out of memory");
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (surface) SDL_FreeSurface(surface);
        std::free(rows);
        if (!state->message[0]) std::snprintf(state->message, sizeof state->message, "out of memory");
        return nullptr;
    }
    png_init_io(png, f);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    if (!sizeAllowed(w, h, state)) png_longjmp(png, 1);

    // Every colour type becomes 8-bit R, G, B, A in that byte order.
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) {
        std::snprintf(state->message, sizeof state->message, "unsupported pixel layout");
        png_longjmp(png, 1);
    }

    surface = newPixelSurface(int(w), int(h));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!surface || !rows) {
        std::snprintf(state->message, sizeof state->message, "out of memory for %ux%u pixels", unsigned(w),
                      unsigned(h));
        png_longjmp(png, 1);
    }
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = static_cast<png_bytep>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    png_read_image(png, rows);
    // Reads to the end chunk: a file cut after its pixel data is still an
    // error, as a damaged one is.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return surface;
}

}  // namespace

Result readHeader(const std::string& fullPath, Header* header, std::string* error) {
    ReadState state;
    // The header sits in the first few hundred bytes.
    char buffer[1024];
    FILE* f = openForRead(fullPath.c_str(), buffer, sizeof buffer);
    if (!f) {
        if (error) *error = "cannot be opened";
        return Result::Failed;
    }
    Result result = Result::NotPng;
    if (readSignature(f)) result = readHeaderFrom(f, header, &state) ? Result::Ok : Result::Failed;
    std::fclose(f);
    if (result == Result::Failed && error) *error = state.message;
    return result;
}

SDL_Surface* decode(const std::string& fullPath, bool* opaque, std::string* error, Result* result) {
    ReadState state;
    constexpr size_t kBufferSize = 64 * 1024;
    char* buffer = static_cast<char*>(std::malloc(kBufferSize));
    FILE* f = openForRead(fullPath.c_str(), buffer, kBufferSize);
    if (!f) {
        std::free(buffer);
        if (error) *error = "cannot be opened";
        if (result) *result = Result::Failed;
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    Result r = Result::NotPng;
    if (readSignature(f)) {
        s = decodeFrom(f, &state);
        r = s ? Result::Ok : Result::Failed;
    }
    std::fclose(f);
    std::free(buffer);
    if (result) *result = r;
    if (!s) {
        if (error) *error = r == Result::NotPng ? "not a PNG picture" : state.message;
        return nullptr;
    }
    if (opaque) *opaque = allOpaque(s);
    return s;
}

}  // namespace engine::png
