#include "engine/render/PngFile.h"

#include "engine/platform/Log.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void reportPngError(png_structp png, png_const_charp message)
{
    auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
    *reason = message;
    std::longjmp(png_jmpbuf(png), 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so nothing with a destructor may live in this frame.
bool encode(std::FILE* file, const RgbaRows& image, std::string& reason)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, reportPngError, ignorePngWarning);
    if (!png) {
        reason = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (reason.empty())
            reason = "out of memory";
        return false;
    }
    png_init_io(png, file);
    // Fast settings: the game's flat-coloured frames come out no bigger without row filters, and
    // the lowest compression level takes a quarter of the default's time for a few percent more.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER); // the rows are RGBA: libpng drops the alpha byte
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.pixels + std::size_t(y) * image.pitch);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePngFile(const std::filesystem::path& path, const RgbaRows& image)
{
    const auto fail = [&](const std::string& reason) {
        log::error(path.string() + ": cannot write PNG: " + reason);
        return false;
    };
    if (image.width <= 0 || image.height <= 0 || !image.pixels || image.pitch < std::size_t(image.width) * 4)
        return fail("no frame to write");
    std::string reason;
    bool written;
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
        if (!file)
            return fail("cannot open the file");
        written = encode(file.get(), image, reason);
        if (written && std::fflush(file.get()) != 0) {
            written = false;
            reason = "write failed";
        }
    }
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return fail(reason);
    }
    return true;
}

} // namespace engine
