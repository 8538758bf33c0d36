#include "hosts/web/WebAudio.h"

#include "engine/files/Files.h"
#include "hosts/web/PageCalls.h"

namespace web {
namespace {
// The file's name under the asset root, as the page fetches it; nothing when it is missing (the
// trace backend has said so).
std::optional<std::string> nameUnderRoot(const std::string& path)
{
    const auto file = engine::Files::instance().find(path);
    if (!file)
        return std::nullopt;
    return file->lexically_relative(engine::Files::instance().root()).generic_string();
}
} // namespace

int WebAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    traced_.playEffect(path, loop, pitch, pan, gain);
    const auto name = nameUnderRoot(path);
    return name ? page::playEffect(*name, loop, pitch, pan, gain) : 0;
}

void WebAudio::stopAllEffects()
{
    traced_.stopAllEffects();
    page::stopAllEffects();
}

void WebAudio::playBackgroundMusic(const std::string& path, bool loop)
{
    traced_.playBackgroundMusic(path, loop);
    if (const auto name = nameUnderRoot(path))
        page::playMusic(*name, loop);
}

void WebAudio::stopBackgroundMusic(bool releaseData)
{
    traced_.stopBackgroundMusic(releaseData);
    page::stopMusic();
}

void WebAudio::setBackgroundMusicVolume(float volume)
{
    traced_.setBackgroundMusicVolume(volume);
    page::setMusicVolume(traced_.backgroundMusicVolume());
}

} // namespace web
