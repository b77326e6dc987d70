#pragma once
// PNG pictures read with libpng: the size from the header alone (so a
// picture can be placed and measured before its pixels are needed), and the
// pixels decoded straight into an RGBA32 surface, which saves the format
// conversion a general loader needs afterwards. libpng checks every chunk's
// CRC and the compressed stream's checksum while reading.
//
// Safe on any thread: nothing here keeps state between calls.

#include <string>

struct SDL_Surface;

namespace engine::png {

enum class Result {
    Ok,
    NotPng,  // no PNG signature (another format, or not a picture)
    Failed,  // missing, unreadable or damaged (the reason in *error)
};

struct Header {
    int width = 0;
    int height = 0;
};
// Reads the signature and the chunks before the picture data. Failed, with
// a reason in *error, when the file is missing, damaged there, or of a size
// no texture can have.
Result readHeader(const std::string& fullPath, Header* header, std::string* error);

// Decodes the whole picture (any colour type, bit depth or interlacing) into
// a new RGBA32 surface the caller frees. nullptr when the file is not a PNG
// (*result NotPng) or is damaged or truncated anywhere (*result Failed, a
// reason in *error). *opaque (when given) is set to whether every pixel's
// alpha is 255.
SDL_Surface* decode(const std::string& fullPath, bool* opaque, std::string* error, Result* result = nullptr);

// The largest width or height accepted, in pixels, and the largest area (a
// header is read before any pixel: a damaged or hostile one must not make
// the reader claim gigabytes).
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 64ll << 20;

}  // namespace engine::png
