#pragma once
// Pictures that arrive while the game runs. The page lists every picture of the game with its
// header and file size (assets.json), so a texture knows its size at once; its file is downloaded when the
// texture is first made (a screen first needs it) and put where the texture cache reads it. The
// host holds the game and shows that it is loading while downloads are pending(), so no frame is
// drawn before its pictures have come. A failed download is one error line, when it fails, and
// the picture is drawn as nothing, as a missing one is on the desktop.

#include "engine/files/TextureCache.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace web {

class PictureDownloads final : public engine::PictureSource {
public:
    // Starts the download of a picture by its name under the asset root ("mainMenu/bg.png").
    using Fetch = std::function<void(const std::string& name)>;

    PictureDownloads(std::filesystem::path root, Fetch fetch);

    // Reads the pictures from the asset list: {"pictures": {"NAME": [WIDTH, HEIGHT, BIT DEPTH,
    // COLOUR TYPE, FILE BYTES], ...}, ...}, the first four as the file's header says them. False
    // (with `why`) when the text is not such a list; pictures read before stay.
    bool readList(std::string_view json, std::string& why);
    std::size_t listed() const { return pictures_.size(); }

    bool header(const std::filesystem::path& path, engine::PngHeader& header, std::uintmax_t& fileBytes) override;
    bool ready(const std::filesystem::path& path) override;

    // A download has ended: the file is in place, or `why` it is not ("HTTP 404").
    void arrived(const std::string& name, bool ok, const std::string& why);
    std::size_t pending() const { return pending_; }

private:
    enum class State { Listed, Pending, Here, Failed };
    struct Picture {
        engine::PngHeader header;
        std::uintmax_t fileBytes = 0;
        State state = State::Listed;
    };
    Picture* find(const std::filesystem::path& path);

    std::filesystem::path root_;
    Fetch fetch_;
    std::unordered_map<std::string, Picture> pictures_;
    std::size_t pending_ = 0;
};

} // namespace web
