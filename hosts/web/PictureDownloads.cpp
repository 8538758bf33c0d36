/*
 * Lets the game learn a picture's size before its file has been downloaded. readList() fills a
 * table of picture facts, header() answers from it and starts the download on the first request,
 * and arrived() records how that ended. A listed picture goes from Listed to Pending and then to
 * Here or Failed, and ready() tells drawing whether it can be used. Entries are keyed by path
 * relative to root_.
 */
#include "hosts/web/PictureDownloads.h"

#include "engine/base/Jansson.h"
#include "engine/platform/Log.h"

#include <jansson.h>

namespace web {
namespace {
// No picture of the game comes near this; a list asking for more is not ours.
constexpr json_int_t kMaxSide = 16384;
} // namespace

PictureDownloads::PictureDownloads(std::filesystem::path root, Fetch fetch)
    : root_(std::move(root)), fetch_(std::move(fetch))
{
}

bool PictureDownloads::readList(std::string_view json, std::string& why)
{
    json_error_t error;
    // `list` must outlive the loop below: json_object_get and the iteration only lend their
    // values.
    engine::JanssonPtr list(json_loadb(json.data(), json.size(), 0, &error));
    if (!list) {
        why = "line " + std::to_string(error.line) + ": " + error.text;
        return false;
    }
    json_t* pictures = json_object_get(list.get(), "pictures");
    if (!json_is_object(pictures)) {
        why = "no \"pictures\" object";
        return false;
    }
    // Gathered apart first, so that one bad entry rejects the list and leaves pictures_ as it was.
    std::unordered_map<std::string, Picture> read;
    const char* name;
    json_t* facts;
    json_object_foreach(pictures, name, facts)
    {
        json_int_t value[5] = {};
        // The size of anything but an array is 0, so an object or a string fails here too. A good
        // entry looks like [640, 960, 8, 6, 52000].
        bool whole = json_array_size(facts) == 5;
        for (std::size_t i = 0; whole && i < 5; ++i) {
            whole = json_is_integer(json_array_get(facts, i));
            value[i] = json_integer_value(json_array_get(facts, i));
        }
        // Checked as wide integers, before the casts below could wrap a negative or huge value
        // into a plausible one.
        if (!whole || value[0] < 1 || value[1] < 1 || value[0] > kMaxSide || value[1] > kMaxSide ||
            value[2] < 1 || value[2] > 16 || value[3] < 0 || value[3] > 6 || value[4] < 1) {
            why = std::string("picture \"") + name +
                  "\": not [width, height, bit depth, colour type, file bytes] of a PNG of at most " +
                  std::to_string(kMaxSide) + " a side";
            return false;
        }
        read[name] = Picture{.header = {.width = std::uint32_t(value[0]),
                                        .height = std::uint32_t(value[1]),
                                        .bitDepth = int(value[2]),
                                        .colorType = int(value[3])},
                             .fileBytes = std::uintmax_t(value[4]),
                             .state = State::Listed};
    }
    // Names that this list does not mention keep their entries.
    for (auto& [key, picture] : read)
        pictures_.insert_or_assign(key, picture);
    return true;
}

PictureDownloads::Picture* PictureDownloads::find(const std::filesystem::path& path)
{
    // With the root "assets", "assets/ui/a.png" is looked up as "ui/a.png". The comparison is on
    // the text alone and touches no file.
    const auto it = pictures_.find(path.lexically_relative(root_).generic_string());
    return it == pictures_.end() ? nullptr : &it->second;
}

bool PictureDownloads::header(const std::filesystem::path& path, engine::PngHeader& header,
                              std::uintmax_t& fileBytes)
{
    Picture* picture = find(path);
    if (!picture) { // not listed: a file of the page's own, read where it lies
        std::error_code error;
        fileBytes = std::filesystem::file_size(path, error);
        return !error && engine::readPngHeader(path, header);
    }
    header = picture->header;
    fileBytes = picture->fileBytes;
    // Only the first request fetches; a failed picture is not tried again. The state changes
    // before fetch_ runs, because arrived() ignores a picture that is not Pending, even if called
    // from within the fetch.
    if (picture->state == State::Listed) {
        picture->state = State::Pending;
        ++pending_;
        fetch_(path.lexically_relative(root_).generic_string());
    }
    return true;
}

bool PictureDownloads::ready(const std::filesystem::path& path)
{
    const Picture* picture = find(path);
    // An unlisted file counts as ready, as nothing is downloaded for it.
    if (!picture || picture->state == State::Here)
        return true;
    if (picture->state != State::Failed) // the host draws before its pictures have come
        engine::log::error("picture " + path.lexically_relative(root_).generic_string() +
                           ": drawn before its download ended; drawn as nothing");
    return false;
}

void PictureDownloads::arrived(const std::string& name, bool ok, const std::string& why)
{
    const auto it = pictures_.find(name);
    // An unknown name or a repeated report is dropped, so pending_ goes down once for a download.
    if (it == pictures_.end() || it->second.state != State::Pending)
        return;
    it->second.state = ok ? State::Here : State::Failed;
    --pending_;
    if (!ok)
        engine::log::error("picture " + name + ": download failed (" + why + "); drawn as nothing");
}

} // namespace web
