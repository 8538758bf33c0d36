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
    std::unordered_map<std::string, Picture> read;
    const char* name;
    json_t* size;
    json_object_foreach(pictures, name, size)
    {
        const json_int_t width = json_integer_value(json_array_get(size, 0));
        const json_int_t height = json_integer_value(json_array_get(size, 1));
        if (json_array_size(size) != 2 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
            why = std::string("picture \"") + name + "\": its size is not two whole numbers from 1 to " +
                  std::to_string(kMaxSide);
            return false;
        }
        read[name] = Picture{.width = int(width), .height = int(height), .state = State::Listed};
    }
    for (auto& [key, picture] : read)
        pictures_.insert_or_assign(key, picture);
    return true;
}

PictureDownloads::Picture* PictureDownloads::find(const std::filesystem::path& path)
{
    const auto it = pictures_.find(path.lexically_relative(root_).generic_string());
    return it == pictures_.end() ? nullptr : &it->second;
}

bool PictureDownloads::size(const std::filesystem::path& path, int& width, int& height)
{
    Picture* picture = find(path);
    if (!picture) // not listed: a file of the page's own
        return engine::readPngSize(path, width, height);
    width = picture->width;
    height = picture->height;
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
    if (it == pictures_.end() || it->second.state != State::Pending)
        return;
    it->second.state = ok ? State::Here : State::Failed;
    --pending_;
    if (!ok)
        engine::log::error("picture " + name + ": download failed (" + why + "); drawn as nothing");
}

} // namespace web
