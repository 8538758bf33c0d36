#pragma once
// What the game asks of its page (page.js): every call from C++ into the page's JavaScript is
// here, so that the rest of the host reads as plain C++. Names are under the asset root
// ("sounds/bg.mp3"); the page makes them into addresses.

#include <optional>
#include <string>
#include <vector>

namespace web::page {

void fetchPicture(const std::string& name);

// Sound `id`: fetched and decoded, then reported ready (dayloop_sound_ready) or dropped.
void playEffect(int id, const std::string& name, bool loop, float pitch, float pan, float gain);
// When it starts, its voice-rule gain as ramps (at, from, until, to; four numbers each) and where
// it is cut off, in seconds of the page's audio clock; a start of infinity: never heard.
void scheduleSound(int id, double start, double stop, const std::vector<double>& ramps);
void stopAllEffects();
void playMusic(const std::string& name, bool loop);
void stopMusic();
void setMusicVolume(float volume);

// A message from the game to its host layer ("loadAdMobBanner", "hideAd", ...).
void hostOut(const std::string& text);
// A link out of the game, after its parent gate: the page opens it in a new tab.
void openLink(const std::string& url);

std::optional<std::string> storageGet(const std::string& key);
bool storagePut(const std::string& key, const std::string& text, std::string& why);

enum class LogKind { Debug, Error, Missing };
void log(LogKind kind, const std::string& line);

} // namespace web::page
