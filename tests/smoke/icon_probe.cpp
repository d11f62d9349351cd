// For the smoke test of the window's icon: a PNG file as the X property
// _NET_WM_ICON holds a picture, and as `xprop -notype -f _NET_WM_ICON 32c`
// prints it: the width, the height, then every pixel from the top left, row
// by row, as one number 0xAARRGGBB, all separated by ", ".
//   icon_probe FILE.png
#include <png.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_probe FILE.png\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, argv[1]) == 0 || image.width > 1024 || image.height > 1024) {
        std::fprintf(stderr, "icon_probe: cannot read %s as an icon\n", argv[1]);
        png_image_free(&image);
        return 2;
    }
    image.format = PNG_FORMAT_ARGB;
    std::vector<png_byte> argb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "icon_probe: cannot read %s: %s\n", argv[1], image.message);
        return 2;
    }
    std::printf("%u, %u", image.width, image.height);
    for (std::size_t i = 0; i + 3 < argb.size(); i += 4) {
        const unsigned long v = (static_cast<unsigned long>(argb[i]) << 24) | (argb[i + 1] << 16) |
                                (argb[i + 2] << 8) | argb[i + 3];
        std::printf(", %lu", v);
    }
    std::printf("\n");
    return 0;
}
