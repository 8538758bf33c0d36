#pragma once
// Pictures by name, loaded on demand. A texture knows its size at once (read from the PNG header);
// its pixels are decoded when a renderer asks for them and freed again once it has made its own
// copy, so a picture is held once (a later renderer decodes the file again). Removing every
// texture drops the entries (nodes that still show a texture keep it alive).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture : public Ref {
public:
    // `pixelsPerPoint`: the content scale it was loaded at (see TextureCache::setContentScale).
    // Not `decodable`: its file was refused (reported) and is never read for pixels.
    Texture(std::string name, std::filesystem::path path, int width, int height, float pixelsPerPoint = 1,
            bool decodable = true);

    const std::string& name() const { return name_; }
    // In design points: what a sprite of it measures on the screen.
    Size size() const { return {float(width_) / pixelsPerPoint_, float(height_) / pixelsPerPoint_}; }
    // In pixels of the picture.
    int width() const { return width_; }
    int height() const { return height_; }

    // RGBA8, straight alpha, rows top to bottom, decoded now if they are not held; empty if the
    // file cannot be decoded (reported once: a broken file is not tried again).
    const std::vector<std::uint8_t>& pixels();
    // Whether decoded pixels are held now.
    bool decoded() const { return !pixels_.empty(); }
    // False once the picture is known not to decode (its header was refused, or decoding failed):
    // a renderer then makes nothing for it.
    bool decodable() const { return !failed_; }
    // Frees the decoded pixels (a renderer has its copy); pixels() decodes the file again.
    void releasePixels();
    // Decodes the picture straight into `rgba` (rows `pitch` bytes apart, room for width() by
    // height()), holding nothing itself; false when the file cannot be decoded (reported once).
    bool decodeInto(std::uint8_t* rgba, std::size_t pitch);

    // The copies of the picture that renderers made (an SDL texture, a GL texture), at most one
    // each, told apart by `owner` (from newCopyOwner(), so that a renderer made after another has
    // gone never takes the old one's copies for its own). A copy is freed by `releaseCopy` when the
    // texture goes, unless its renderer dropped it first.
    static const void* newCopyOwner();
    void* rendererCopy(const void* owner) const;
    void keepRendererCopy(const void* owner, void* copy, void (*releaseCopy)(void* copy));
    void dropRendererCopy(const void* owner);
    bool hasRendererCopy() const { return !copies_.empty(); }
    ~Texture() override;

private:
    std::string name_;
    std::filesystem::path path_;
    int width_, height_;
    float pixelsPerPoint_;
    std::vector<std::uint8_t> pixels_;
    bool failed_ = false;
    struct RendererCopy {
        const void* owner;
        void* copy;
        void (*release)(void*);
    };
    std::vector<RendererCopy> copies_;
};

// What a PNG file's header (its IHDR chunk, which must come first) says of the picture.
struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
};

// Where pictures come from: each one's header and file size when its texture is made, its file
// when it is decoded. The default reads PNG files where they lie. A host whose files arrive later
// (a browser fetches them) knows the headers beforehand and says whether a file has come.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The header of the picture at `path` and the size of its file; false when there is none.
    virtual bool header(const std::filesystem::path& path, PngHeader& header, std::uintmax_t& fileBytes) = 0;
    // Whether the file at `path` can be decoded now. False when it cannot come (a failed
    // download), for a reason the source reports itself: the texture then has no pixels.
    virtual bool ready(const std::filesystem::path& path) = 0;
};

class TextureCache {
public:
    static TextureCache& instance();
    TextureCache();

    // Not owned; must outlive its use. nullptr: PNG files where they lie.
    void setPictureSource(PictureSource* source);
    PictureSource& pictureSource() const { return *source_; }

    // The texture for a picture name, or nullptr when it cannot be found or read (reported through
    // log::missing or log::error).
    Texture* get(const std::string& name);
    void removeAllTextures();
    std::size_t count() const { return textures_.size(); }
    // Every texture the cache holds, in no particular order.
    void forEachTexture(const std::function<void(Texture&)>& visit) const;

    // Pictures come in sets: the same pictures, each set drawn at its own number of picture
    // pixels per design point, so that a texture has the same size in design points whichever
    // set it comes from. One set is at the asset root, where the game's names resolve; the others
    // are folders under the root that mirror it ("1x/misc/home.png" beside "misc/home.png"). A
    // picture the set in use lacks comes from the root's set. For textures loaded from then on.
    struct PictureSet {
        float pixelsPerPoint;
        std::string folder; // under the asset root; empty for the root itself
    };
    // Exactly one set at the root, every scale 0.25 to 8, no folder twice; otherwise reported
    // and nothing changes. The root's set is the one in use until useSetForScreen.
    void setPictureSets(std::vector<PictureSet> sets);
    // A set serves screens up to this many times its own pixels per design point.
    static constexpr float kMostStretch = 1.25f;
    // Uses the set a screen of `screenPixelsPerPoint` (its pixels per design point) needs: the one
    // of fewest pixels that it stretches at most kMostStretch times, else the one of most.
    void useSetForScreen(float screenPixelsPerPoint);
    // The set in use's picture pixels per design point (what a renderer uploads its pictures at).
    float contentScale() const { return sets_[inUse_].pixelsPerPoint; }
    // One set, at the root, of `pixelsPerPoint`.
    void setContentScale(float pixelsPerPoint);

private:
    const PictureSet& rootSet() const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::vector<PictureSet> sets_{{1, ""}};
    std::size_t inUse_ = 0;
    PictureSource* source_;
};

// Reads a PNG file's header; false when it is not a PNG.
bool readPngHeader(const std::filesystem::path& path, PngHeader& header);
// Width and height from a PNG file's header; false when it is not a PNG.
bool readPngSize(const std::filesystem::path& path, int& width, int& height);

} // namespace engine
