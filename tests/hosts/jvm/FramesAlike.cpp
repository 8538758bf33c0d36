// Compares two PNG frames of the same screen as two ways of drawing it must agree
// (support/FrameCompare.h): fails when more than a share of the pixels differ by more than a
// tolerance in some channel, and then writes a picture of the difference.
//
// usage: frames-alike A.png B.png DIFFERENCE.png TOLERANCE MOST_SHARE
// Exit status 0 when alike, 1 when not (the share on standard output), 2 when a file cannot be read.

#include "support/FrameCompare.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<engine::RgbaImage> readPng(const char* path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "%s: %s\n", path, image.message);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    engine::RgbaImage frame;
    frame.width = int(image.width);
    frame.height = int(image.height);
    frame.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", path, image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return frame;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: frames-alike A.png B.png DIFFERENCE.png TOLERANCE MOST_SHARE\n");
        return 2;
    }
    const auto a = readPng(argv[1]), b = readPng(argv[2]);
    if (!a || !b)
        return 2;
    const int tolerance = std::atoi(argv[4]);
    const double most = std::atof(argv[5]);
    const test::FrameDifference difference = test::compareFrames(*a, *b, tolerance);
    if (!difference.sameSize) {
        std::printf("%s is %dx%d, %s is %dx%d\n", argv[1], a->width, a->height, argv[2], b->width, b->height);
        return 1;
    }
    std::printf("%ld of %ld pixels (%.3f%%) differ by more than %d\n", difference.differing,
                difference.pixels, 100 * difference.share(), tolerance);
    if (difference.share() <= most)
        return 0;
    if (test::writeDifferencePicture(*a, *b, tolerance, 0, argv[3]))
        std::printf("the difference: %s\n", argv[3]);
    return 1;
}
