#pragma once
// Sound played by the app: a backend that hands every call over JNI to the static methods of the
// app's class com.pomovarn.dayloop.GameSound, which passes them to the app's player (on a phone:
// effects through SoundPool, the music through MediaPlayer). It gives each sound's name as the
// game gave it and the file it was found at under the asset folders; a name that is not found is
// reported once (log::missing) and nothing is sent. Calls come on the game's thread.

#include "engine/audio/Audio.h"

#include <memory>

namespace bridge {

// The backend, when the library runs inside a JVM whose app carries the class; otherwise null.
std::unique_ptr<engine::AudioBackend> makeJavaAudio();

} // namespace bridge
