/*
 * Plays the game's sound by calling static methods of a Java class through JNI. keepSoundClass
 * stores the class and its method IDs under a mutex, and makeJavaAudio gives a backend only once
 * they are there. Effects go first to the RuledPlayer member, which calls back into the private
 * Player methods with what to start, change or stop, while music goes straight to Java. Each
 * SoundCall takes a fresh copy of the stored class, so calls begun after forgetSoundClass do
 * nothing. Without JNI the factory returns null and the tick is empty.
 */
#include "game/bridge/JavaAudio.h"

#if DAYLOOP_HAVE_JNI

#include "game/bridge/JniDetail.h"

#include "engine/audio/RuledPlayer.h"
#include "engine/audio/SoundLength.h"
#include "engine/files/Files.h"
#include "engine/platform/Log.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace bridge {
namespace {

constexpr const char* kSoundClass = "com/pomovarn/dayloop/GameSound";

// Either empty or complete: type is set only when every method ID was found, so a non-null type
// vouches for the rest. The IDs stay valid while the global reference keeps the class loaded.
struct SoundClass {
    jclass type = nullptr; // global reference
    jmethodID playEffect = nullptr;
    jmethodID setEffectGain = nullptr;
    jmethodID stopEffect = nullptr;
    jmethodID stopAllEffects = nullptr;
    jmethodID playMusic = nullptr;
    jmethodID stopMusic = nullptr;
    jmethodID setMusicVolume = nullptr;
};

std::mutex soundMutex;
SoundClass sound; // guarded by soundMutex

// Copies under the lock so that no Java call is made while it is held.
SoundClass current()
{
    std::lock_guard lock(soundMutex);
    return sound;
}

// One call into the class on the calling thread. The strings it makes are let go when it ends:
// the game's thread may not return to Java between frames, and local references would pile up.
class SoundCall {
public:
    // Members are initialised in the order they are declared, so target_, method_ and thread_ are
    // ready when usable_ reads them. Test the object before making strings or calling: without an
    // environment both would go through a null pointer.
    SoundCall(const char* what, jmethodID SoundClass::*method)
        : what_(what), target_(current()), method_(target_.*method),
          usable_(target_.type && method_ && thread_.get())
    {
    }
    // thread_ is destroyed after this body, so the thread is still attached while the references
    // are deleted.
    ~SoundCall()
    {
        for (int i = 0; i < count_; ++i)
            env()->DeleteLocalRef(strings_[i]);
    }
    SoundCall(const SoundCall&) = delete;
    SoundCall& operator=(const SoundCall&) = delete;

    explicit operator bool() const { return usable_; }

    jstring string(std::string_view text)
    {
        jstring made = detail::newJavaString(env(), text);
        if (made && count_ < kMaxStrings)
            strings_[count_++] = made;
        return made;
    }

    // Floats go through "..." as doubles, booleans as ints: the VM reads them by the signature.
    template <class... Args> void operator()(Args... args)
    {
        env()->CallStaticVoidMethod(target_.type, method_, args...);
        // A pending exception would make most further JNI calls on this thread invalid, so it is
        // cleared and only this one call is lost.
        if (detail::clearException(env()))
            engine::log::error(std::string("the app's player threw at ") + what_ + "; carrying on");
    }

private:
    JNIEnv* env() const { return thread_.get(); }

    const char* what_;
    SoundClass target_;
    jmethodID method_;
    detail::ThreadEnv thread_;
    bool usable_;
    static constexpr int kMaxStrings = 2; // a name and its file
    jstring strings_[kMaxStrings] = {};
    int count_ = 0;
};

// Comparisons with NaN are false, so NaN comes out as 0, as negative values do; 1.5 becomes 1.
float clampedVolume(float volume)
{
    return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f;
}

class JavaAudio final : public engine::AudioBackend, private engine::RuledPlayer::Player {
public:
    explicit JavaAudio(AudioClock clock) : clock_(clock) {}

    // The rule gets the role from the game's path, the length from the file found and the time
    // from the clock; Java hears of the effect only when the rule calls play() below. Returns the
    // rule's handle, or 0 when the file is not found.
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override
    {
        const auto file = engine::Files::instance().fullPath(path);
        if (!file)
            return 0; // reported
        const std::string where = file->string();
        return int(ruled_.play({path, where, loop, pitch, pan, gain}, engine::Audio::roleOf(path),
                               lengthOf(where), clock_()));
    }

    void stopAllEffects() override { ruled_.stopAll(); }

    void playBackgroundMusic(const std::string& path, bool loop) override
    {
        const auto file = engine::Files::instance().fullPath(path);
        if (SoundCall call("playMusic", &SoundClass::playMusic); file && call) {
            const jstring name = call.string(path), where = call.string(file->string());
            if (name && where)
                call(name, where, jboolean(loop));
        }
    }

    void stopBackgroundMusic(bool releaseData) override
    {
        if (SoundCall call("stopMusic", &SoundClass::stopMusic); call)
            call(jboolean(releaseData));
    }

    void setBackgroundMusicVolume(float volume) override
    {
        // Kept even when the call cannot be made, so backgroundMusicVolume() reports what was last
        // set.
        volume_ = clampedVolume(volume);
        if (SoundCall call("setMusicVolume", &SoundClass::setMusicVolume); call)
            call(double(volume_));
    }

    float backgroundMusicVolume() const override { return volume_; }

    void tick() { ruled_.tick(clock_()); }

private:
    // What the rule decides, as the app's player is told it. Handles go to Java as ints: only told
    // apart, never counted.
    void play(engine::RuledPlayer::Handle handle, const engine::RuledPlayer::Sound& played,
              float gain) override
    {
        if (SoundCall call("playEffect", &SoundClass::playEffect); call) {
            const jstring name = call.string(played.name), where = call.string(played.file);
            if (name && where)
                call(jint(handle), name, where, jboolean(played.loop), double(played.pitch),
                     double(played.pan), double(gain));
        }
    }

    void setGain(engine::RuledPlayer::Handle handle, float gain) override
    {
        if (SoundCall call("setEffectGain", &SoundClass::setEffectGain); call)
            call(jint(handle), double(gain));
    }

    void stop(engine::RuledPlayer::Handle handle) override
    {
        if (SoundCall call("stopEffect", &SoundClass::stopEffect); call)
            call(jint(handle));
    }

    void stopAll() override
    {
        if (SoundCall call("stopAllEffects", &SoundClass::stopAllEffects); call)
            call();
    }

    // Read once a file; a file whose length cannot be told plays outside the rule.
    std::optional<double> lengthOf(const std::string& file)
    {
        auto found = lengths_.find(file);
        if (found == lengths_.end()) {
            // A failed reading is stored too, as an empty optional, so the error below is logged
            // once per file and not at every play.
            found = lengths_.emplace(file, engine::soundFileSeconds(file)).first;
            if (!found->second)
                engine::log::error("sound: cannot tell how long " + file +
                                   " plays; it plays without waiting for the lines or giving way to them");
        }
        return found->second;
    }

    AudioClock clock_;
    engine::RuledPlayer ruled_{*this};
    std::unordered_map<std::string, std::optional<double>> lengths_; // by file
    float volume_ = 1.0f;
};

} // namespace

namespace detail {

void keepSoundClass(JNIEnv* env)
{
    std::lock_guard lock(soundMutex);
    // A second call must not replace the class: the first global reference would leak.
    if (sound.type)
        return;
    jclass found = env->FindClass(kSoundClass);
    if (!found) {
        clearException(env); // an app without it plays no sound
        return;
    }
    SoundClass kept;
    kept.playEffect =
        env->GetStaticMethodID(found, "playEffect", "(ILjava/lang/String;Ljava/lang/String;ZFFF)V");
    kept.setEffectGain = env->GetStaticMethodID(found, "setEffectGain", "(IF)V");
    kept.stopEffect = env->GetStaticMethodID(found, "stopEffect", "(I)V");
    kept.stopAllEffects = env->GetStaticMethodID(found, "stopAllEffects", "()V");
    kept.playMusic = env->GetStaticMethodID(found, "playMusic", "(Ljava/lang/String;Ljava/lang/String;Z)V");
    kept.stopMusic = env->GetStaticMethodID(found, "stopMusic", "(Z)V");
    kept.setMusicVolume = env->GetStaticMethodID(found, "setMusicVolume", "(F)V");
    if (clearException(env) || !kept.playEffect || !kept.setEffectGain || !kept.stopEffect ||
        !kept.stopAllEffects || !kept.playMusic || !kept.stopMusic || !kept.setMusicVolume) {
        engine::log::error("the app's GameSound class lacks a method the library calls; no sound");
        env->DeleteLocalRef(found);
        return;
    }
    kept.type = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    // Stored last and as a whole; if the VM could make no global reference, sound stays empty.
    if (kept.type)
        sound = kept;
}

void forgetSoundClass(JNIEnv* env)
{
    std::lock_guard lock(soundMutex);
    if (sound.type)
        env->DeleteGlobalRef(sound.type);
    // Emptied so that no later call uses the deleted reference and keepSoundClass can look the
    // class up again.
    sound = {};
}

} // namespace detail

std::unique_ptr<engine::AudioBackend> makeJavaAudio(AudioClock clock)
{
    // A null clock is refused because each effect and tick calls it unchecked.
    if (!current().type || !clock)
        return nullptr;
    return std::make_unique<JavaAudio>(clock);
}

void tickJavaAudio()
{
    if (auto* java = dynamic_cast<JavaAudio*>(&engine::Audio::backend()))
        java->tick();
}

} // namespace bridge

#else

namespace bridge {
std::unique_ptr<engine::AudioBackend> makeJavaAudio(AudioClock)
{
    return nullptr;
}
void tickJavaAudio() {}
} // namespace bridge

#endif
