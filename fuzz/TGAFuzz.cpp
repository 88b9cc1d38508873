// The TGA decoder on arbitrary bytes, in both row orders. A decoded image
// must come with sizes that fit the size rule.
#include <cstdint>
#include <cstdlib>

#include "graphics/VelTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int32_t flip : {0, 1}) {
        uint32_t width = 0;
        uint32_t height = 0;
        uint8_t bytesPerPixel = 0;
        uint8_t* pixels = decodeTGA(data, size, &width, &height, &bytesPerPixel, flip);
        if (pixels) {
            const size_t bytes = velImageByteSize(width, height, bytesPerPixel);
            if (bytes == 0)
                std::abort();
            // Touch the last byte: the buffer must be as large as claimed.
            volatile uint8_t last = pixels[bytes - 1];
            (void)last;
        } else if (width || height || bytesPerPixel) {
            std::abort();
        }
        delete[] pixels;
    }
    return 0;
}
