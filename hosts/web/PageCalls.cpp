/*
 * Carries the C++ side's requests to the page's JavaScript. Each function in web::page passes its
 * arguments to an EM_JS stub, which turns C strings into JavaScript ones and calls
 * Module.dayloopPage, so that object must be in place before the first call. Texts coming back
 * from storage are heap copies, which taken() turns into strings and frees.
 */
#include "hosts/web/PageCalls.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(void, js_fetch_picture, (const char* name), { Module.dayloopPage.fetchPicture(UTF8ToString(name)); });
// A bool crosses as an int; !! makes it a JavaScript boolean again.
EM_JS(void, js_play_effect, (int id, const char* name, int loop, float pitch, float pan, float gain), {
    Module.dayloopPage.audio.playEffect(id, UTF8ToString(name), !!loop, pitch, pan, gain);
});
// `ramps` is a byte address and HEAPF64 counts in doubles of 8 bytes, hence the shift: address
// 4096 is index 512, and a count of 8 takes 512 up to 520. slice() copies, so the page may keep
// the numbers after the caller's vector is gone.
EM_JS(void, js_schedule_sound, (int id, double start, double stop, const double* ramps, int count), {
    Module.dayloopPage.audio.schedule(id, start, stop, HEAPF64.slice(ramps >> 3, (ramps >> 3) + count));
});
EM_JS(void, js_stop_all_effects, (), { Module.dayloopPage.audio.stopAllEffects(); });
EM_JS(void, js_play_music, (const char* name, int loop), {
    Module.dayloopPage.audio.playMusic(UTF8ToString(name), !!loop);
});
EM_JS(void, js_stop_music, (), { Module.dayloopPage.audio.stopMusic(); });
EM_JS(void, js_set_music_volume, (float volume), { Module.dayloopPage.audio.setMusicVolume(volume); });
EM_JS(void, js_host_out, (const char* text), { Module.dayloopPage.hostOut(UTF8ToString(text)); });
EM_JS(void, js_open_link, (const char* url), { Module.dayloopPage.openLink(UTF8ToString(url)); });
// The texts these two hand back are copies on the heap (page.heapCopy), for the caller to free.
EM_JS(char*, js_storage_get, (const char* key), {
    return Module.dayloopPage.heapCopy(Module.dayloopPage.storageGet(UTF8ToString(key)));
});
// Null when stored, else why not.
EM_JS(char*, js_storage_put, (const char* key, const char* text), {
    return Module.dayloopPage.heapCopy(Module.dayloopPage.storagePut(UTF8ToString(key), UTF8ToString(text)));
});
EM_JS(void, js_log, (int kind, const char* line), { Module.dayloopPage.log(kind, UTF8ToString(line)); });
// clang-format on

namespace web::page {
namespace {
// A string the page allocated, taken over.
std::optional<std::string> taken(char* text)
{
    // Null means no text at all and stays distinct from an empty string.
    if (!text)
        return std::nullopt;
    std::string copy(text);
    // Freed only after the copy is made; the caller must not use the pointer again.
    std::free(text);
    return copy;
}
} // namespace

void fetchPicture(const std::string& name)
{
    js_fetch_picture(name.c_str());
}

void playEffect(int id, const std::string& name, bool loop, float pitch, float pan, float gain)
{
    js_play_effect(id, name.c_str(), loop, pitch, pan, gain);
}
void scheduleSound(int id, double start, double stop, const std::vector<double>& ramps)
{
    // The count is of doubles, not of ramps: two ramps of four numbers pass 8.
    js_schedule_sound(id, start, stop, ramps.data(), int(ramps.size()));
}
void stopAllEffects()
{
    js_stop_all_effects();
}
void playMusic(const std::string& name, bool loop)
{
    js_play_music(name.c_str(), loop);
}
void stopMusic()
{
    js_stop_music();
}
void setMusicVolume(float volume)
{
    js_set_music_volume(volume);
}

void hostOut(const std::string& text)
{
    js_host_out(text.c_str());
}
void openLink(const std::string& url)
{
    js_open_link(url.c_str());
}

std::optional<std::string> storageGet(const std::string& key)
{
    return taken(js_storage_get(key.c_str()));
}

bool storagePut(const std::string& key, const std::string& text, std::string& why)
{
    // A text coming back is the refusal, even an empty one, as the optional is tested and not the
    // string. `why` is left alone on success.
    if (auto refused = taken(js_storage_put(key.c_str(), text.c_str()))) {
        why = *refused;
        return false;
    }
    return true;
}

void log(LogKind kind, const std::string& line)
{
    // The kind crosses as its position in the enum (Debug 0, Error 1, Missing 2), so reordering
    // LogKind changes what the page receives.
    js_log(int(kind), line.c_str());
}

} // namespace web::page
