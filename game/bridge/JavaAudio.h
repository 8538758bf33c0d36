#pragma once
// Sound played by the app: a backend that hands every call over JNI to the static methods of the
// app's class com.pomovarn.dayloop.GameSound, which passes them to the app's player (on a phone:
// effects through SoundPool, the music through MediaPlayer). It gives each sound a handle, its
// name as the game gave it and the file it was found at under the asset folders; a name that is
// not found is reported once (log::missing) and nothing is sent. Calls come on the game's thread.
//
// The player cannot be told where a sound's samples go, so the voice rule reaches it as calls
// (RuledPlayer.h): a line starts when the rule starts it, a line cut short gets its fade as gain
// steps and a stop, effects are stepped down under a line. The rule's clock is the game's, and the
// host ticks the backend after each frame (tickJavaAudio). Each line's length is read from its
// file when it is first played (SoundLength.h).

#include "engine/audio/Audio.h"

#include <memory>

namespace bridge {

// The game's clock, in seconds: it stands still while the game does.
using AudioClock = double (*)();

// The backend, when the library runs inside a JVM whose app carries the class; otherwise null.
std::unique_ptr<engine::AudioBackend> makeJavaAudio(AudioClock clock);

// After each frame: the app's player gets what the rule decides by now. Nothing when the
// current backend is not the app's.
void tickJavaAudio();

} // namespace bridge
