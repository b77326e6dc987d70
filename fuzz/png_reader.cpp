// Feeds arbitrary bytes to the PNG reader (header alone, then the whole
// picture): damaged, truncated or hostile files must come back as a failure
// with a reason, never a crash, an out-of-bounds access or a huge claim of
// memory; a decoded picture has the size its header gave.

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/picture_png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes file paths, as the texture cache does.
    static const std::string path = [] {
        char name[] = "/tmp/jw_fuzz_png_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    engine::png::Header header;
    std::string error;
    const engine::png::Result headerResult = engine::png::readHeader(path, &header, &error);
    bool opaque = false;
    engine::png::Result result = engine::png::Result::Ok;
    SDL_Surface* s = engine::png::decode(path, &opaque, &error, &result);
    if (s) {
        // Whatever decodes had a readable header of the same size.
        if (headerResult != engine::png::Result::Ok || s->w != header.width || s->h != header.height ||
            result != engine::png::Result::Ok)
            std::abort();
        SDL_FreeSurface(s);
    } else if (result == engine::png::Result::Ok || error.empty()) {
        std::abort();  // a failure always says why
    }
    return 0;
}
