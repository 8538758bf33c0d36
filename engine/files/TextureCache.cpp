#include "engine/files/TextureCache.h"

#include "engine/files/Files.h"
#include "engine/platform/Log.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine {
namespace {

// Bigger than any picture the game ships; guards against a header that asks for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;
// Deflate packs at most 1032 bytes into one, so a file of n bytes holds at most about 1032 n bytes
// of picture data. A header that asks for more (a few damaged bytes can ask for 16384 x 16384) is
// refused before the pixels are allocated; the slack covers zlib's and PNG's own framing.
constexpr double kMaxInflation = 1032;
constexpr double kInflationSlack = 64 * 1024;

// Why a picture of this header cannot be decoded from a file of `fileBytes` without asking for
// more memory than makes sense; "" when it can. Checked once, when the texture is made, before
// anything of the picture is allocated anywhere.
std::string tooLarge(const PngHeader& header, std::uintmax_t fileBytes)
{
    char why[160] = "";
    if (header.width > kMaxSide || header.height > kMaxSide) {
        std::snprintf(why, sizeof why, "%ux%u pixels: a picture may be at most %u a side",
                      unsigned(header.width), unsigned(header.height), unsigned(kMaxSide));
        return why;
    }
    // The picture data as stored: a filter byte and the packed samples of each row (an interlaced
    // picture stores a little more, which the slack covers).
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
    const int channels =
        header.colorType >= 0 && header.colorType < 7 ? std::max(1, kChannels[header.colorType]) : 4;
    // At least a bit a sample: a damaged header's depth of 0 would make any size pass.
    const double rowBytes = std::ceil(double(header.width) * channels * std::max(1, header.bitDepth) / 8);
    if ((rowBytes + 1) * header.height > kMaxInflation * double(fileBytes) + kInflationSlack) {
        std::snprintf(why, sizeof why, "%ux%u pixels cannot come from %ju bytes", unsigned(header.width),
                      unsigned(header.height), fileBytes);
        return why;
    }
    return "";
}

// Everything the decoder touches lives here, outside the function that calls setjmp, so nothing
// it changes is left indeterminate by a longjmp.
struct Decode {
    std::vector<std::uint8_t>* pixels = nullptr; // sized to the picture and filled, or else
    std::uint8_t* into = nullptr;                // memory for a picture of the expected size,
    std::size_t pitch = 0;                       // its rows this many bytes apart
    png_uint_32 expectedWidth = 0, expectedHeight = 0;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0, height = 0;
    char message[200] = "";
};

void onPngError(png_structp png, png_const_charp message)
{
    auto* decode = static_cast<Decode*>(png_get_error_ptr(png));
    std::snprintf(decode->message, sizeof decode->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

bool decodeRgba(std::FILE* file, Decode& decode)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(decode.message, sizeof decode.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(decode.message, sizeof decode.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Only the chunks that make the picture are read (the header, palette, transparency and
    // data); the others (text, colour profiles, times...) are skipped unread, so a damaged length
    // in one of them cannot ask for a buffer of gigabytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_init_io(png, file);
    png_read_info(png, info);

    // Whatever the file holds, the renderer gets 8-bit RGBA.
    png_set_expand(png); // palette -> RGB, gray < 8 bits -> 8 bits, tRNS -> alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    decode.width = png_get_image_width(png, info);
    decode.height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(decode.width) * 4)
        png_error(png, "unexpected row layout");
    if (decode.width != decode.expectedWidth || decode.height != decode.expectedHeight)
        png_error(png, "size changed since it was loaded");
    bool allocated = true;
    try {
        if (!decode.into)
            decode.pixels->resize(std::size_t(decode.width) * decode.height * 4);
        decode.rows.resize(decode.height);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated)
        png_error(png, "out of memory");
    std::uint8_t* const base = decode.into ? decode.into : decode.pixels->data();
    const std::size_t pitch = decode.into ? decode.pitch : std::size_t(decode.width) * 4;
    for (png_uint_32 y = 0; y < decode.height; ++y)
        decode.rows[y] = base + std::size_t(y) * pitch;
    png_read_image(png, decode.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           std::uint32_t(bytes[3]);
}

} // namespace

Texture::Texture(std::string name, std::filesystem::path path, int width, int height, float pixelsPerPoint,
                 bool decodable)
    : name_(std::move(name)), path_(std::move(path)), width_(width), height_(height),
      pixelsPerPoint_(pixelsPerPoint), failed_(!decodable)
{
}

Texture::~Texture()
{
    for (const RendererCopy& copy : copies_)
        copy.release(copy.copy);
}

const void* Texture::newCopyOwner()
{
    // Numbers, never addresses: they are not used again.
    static std::atomic<std::uintptr_t> last{0};
    return reinterpret_cast<const void*>(++last);
}

void* Texture::rendererCopy(const void* owner) const
{
    for (const RendererCopy& copy : copies_)
        if (copy.owner == owner)
            return copy.copy;
    return nullptr;
}

void Texture::keepRendererCopy(const void* owner, void* copy, void (*releaseCopy)(void* copy))
{
    dropRendererCopy(owner);
    copies_.push_back({owner, copy, releaseCopy});
}

void Texture::dropRendererCopy(const void* owner)
{
    for (std::size_t i = 0; i < copies_.size(); ++i)
        if (copies_[i].owner == owner) {
            const RendererCopy dropped = copies_[i];
            copies_.erase(copies_.begin() + std::ptrdiff_t(i));
            dropped.release(dropped.copy);
            return;
        }
}

namespace {
// What the picture's pixels may be inflated from; 0 when the size cannot be had.
std::uintmax_t fileBytesOf(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : bytes;
}

// Decodes the picture at `path`, of `width` by `height` pixels, as `decode` asks; a failure is
// reported.
bool decodeFile(const std::string& name, const std::filesystem::path& path, int width, int height,
                Decode& decode)
{
    if (!TextureCache::instance().pictureSource().ready(path))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log::error("texture " + name + ": cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    decode.expectedWidth = png_uint_32(width);
    decode.expectedHeight = png_uint_32(height);
    const bool ok = decodeRgba(file, decode);
    std::fclose(file);
    if (!ok)
        log::error("texture " + name + ": cannot decode " + path.string() + ": " + decode.message);
    return ok;
}
} // namespace

const std::vector<std::uint8_t>& Texture::pixels()
{
    if (!pixels_.empty() || failed_)
        return pixels_;
    // Tried once: a broken file gives one error line, not one per frame.
    Decode decode;
    decode.pixels = &pixels_;
    failed_ = !decodeFile(name_, path_, width_, height_, decode);
    if (failed_)
        releasePixels();
    return pixels_;
}

bool Texture::decodeInto(std::uint8_t* rgba, std::size_t pitch)
{
    if (!pixels_.empty()) { // decoded already: copied
        for (int y = 0; y < height_; ++y)
            std::memcpy(rgba + std::size_t(y) * pitch, pixels_.data() + std::size_t(y) * width_ * 4,
                        std::size_t(width_) * 4);
        return true;
    }
    if (failed_)
        return false;
    Decode decode;
    decode.into = rgba;
    decode.pitch = pitch;
    failed_ = !decodeFile(name_, path_, width_, height_, decode);
    return !failed_;
}

void Texture::releasePixels()
{
    pixels_.clear();
    pixels_.shrink_to_fit();
}

bool readPngHeader(const std::filesystem::path& path, PngHeader& header)
{
    // Signature, then the IHDR chunk: length 13, type, width, height, bit depth, colour type.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char bytes[26];
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::size_t n = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (n != sizeof bytes || std::memcmp(bytes, kSignature, 8) != 0 || bigEndian32(bytes + 8) != 13 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    header.width = bigEndian32(bytes + 16);
    header.height = bigEndian32(bytes + 20);
    header.bitDepth = bytes[24];
    header.colorType = bytes[25];
    return header.width != 0 && header.height != 0 && header.width <= 0x7fffffffu &&
           header.height <= 0x7fffffffu;
}

bool readPngSize(const std::filesystem::path& path, int& width, int& height)
{
    PngHeader header;
    if (!readPngHeader(path, header))
        return false;
    width = int(header.width);
    height = int(header.height);
    return true;
}

namespace {
class PngFiles final : public PictureSource {
public:
    bool header(const std::filesystem::path& path, PngHeader& header, std::uintmax_t& fileBytes) override
    {
        fileBytes = fileBytesOf(path);
        return readPngHeader(path, header);
    }
    bool ready(const std::filesystem::path&) override { return true; }
};

PictureSource& pngFiles()
{
    static PngFiles files;
    return files;
}
} // namespace

TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : source_(&pngFiles()) {}

void TextureCache::setPictureSource(PictureSource* source)
{
    source_ = source ? source : &pngFiles();
}

Texture* TextureCache::get(const std::string& name)
{
    if (auto it = textures_.find(name); it != textures_.end())
        return it->second.get();
    auto path = Files::instance().fullPath(name);
    if (!path)
        return nullptr;
    // The name resolves in the root's set; the set in use has the same picture at the same place
    // under its folder (asked of the picture source, which knows what a host will have). Where it
    // has none, the root's picture serves at the root's scale.
    const PictureSet& set = sets_[inUse_];
    float pixelsPerPoint = set.pixelsPerPoint;
    PngHeader header;
    std::uintmax_t fileBytes = 0;
    bool known = false;
    if (!set.folder.empty()) {
        const std::filesystem::path& root = Files::instance().root();
        std::filesystem::path twin = root / set.folder / path->lexically_relative(root);
        known = source_->header(twin, header, fileBytes);
        if (known)
            path = std::move(twin);
        else
            pixelsPerPoint = rootSet().pixelsPerPoint;
    }
    if (!known && !source_->header(*path, header, fileBytes)) {
        log::error("texture " + name + ": " + path->string() + " is not a PNG picture");
        return nullptr;
    }
    // Kept with its size (what shows it keeps its place), but never decoded.
    const std::string refused = tooLarge(header, fileBytes);
    if (!refused.empty())
        log::error("texture " + name + ": cannot decode " + path->string() + ": " + refused);
    RefPtr<Texture> texture(
        new Texture(name, *path, int(header.width), int(header.height), pixelsPerPoint, refused.empty()));
    textures_.emplace(name, texture);
    return texture.get();
}

void TextureCache::removeAllTextures()
{
    textures_.clear();
}

void TextureCache::forEachTexture(const std::function<void(Texture&)>& visit) const
{
    for (const auto& [name, texture] : textures_)
        visit(*texture);
}

namespace {
bool scaleInRange(float pixelsPerPoint)
{
    return pixelsPerPoint >= 0.25f && pixelsPerPoint <= 8;
}
} // namespace

void TextureCache::setContentScale(float pixelsPerPoint)
{
    if (!scaleInRange(pixelsPerPoint)) {
        log::error("content scale " + std::to_string(pixelsPerPoint) + " is out of range; 1 is kept");
        pixelsPerPoint = 1;
    }
    sets_ = {{pixelsPerPoint, ""}};
    inUse_ = 0;
}

void TextureCache::setPictureSets(std::vector<PictureSet> sets)
{
    std::string why;
    std::size_t roots = 0;
    for (std::size_t i = 0; i < sets.size() && why.empty(); ++i) {
        roots += sets[i].folder.empty();
        if (!scaleInRange(sets[i].pixelsPerPoint))
            why = "a scale of " + std::to_string(sets[i].pixelsPerPoint) + " (0.25 to 8)";
        for (std::size_t j = 0; j < i; ++j)
            if (sets[j].folder == sets[i].folder)
                why = "the folder \"" + sets[i].folder + "\" twice";
    }
    if (why.empty() && roots != 1)
        why = std::to_string(roots) + " sets at the asset root (one wanted)";
    if (!why.empty()) {
        log::error("picture sets refused: " + why + "; the sets are kept as they were");
        return;
    }
    sets_ = std::move(sets);
    inUse_ = std::size_t(
        std::find_if(sets_.begin(), sets_.end(), [](const PictureSet& set) { return set.folder.empty(); }) -
        sets_.begin());
}

void TextureCache::useSetForScreen(float screenPixelsPerPoint)
{
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < sets_.size(); ++i)
        if (sets_[i].pixelsPerPoint > sets_[chosen].pixelsPerPoint)
            chosen = i; // the most pixels, unless one of fewer will do
    for (std::size_t i = 0; i < sets_.size(); ++i)
        if (screenPixelsPerPoint <= sets_[i].pixelsPerPoint * kMostStretch &&
            sets_[i].pixelsPerPoint < sets_[chosen].pixelsPerPoint)
            chosen = i;
    inUse_ = chosen;
}

const TextureCache::PictureSet& TextureCache::rootSet() const
{
    for (const PictureSet& set : sets_)
        if (set.folder.empty())
            return set;
    return sets_.front(); // setPictureSets keeps one at the root
}

} // namespace engine
