// The bridge's JVM end: the VM captured when the library is loaded, the channel to the host
// class's static "RecieveCppMessage", and the exported native entry the host calls.

#include "game/bridge/Detail.h"

#if DAYLOOP_HAVE_JNI

#include "game/bridge/HostBridge.h"
#include "game/bridge/HostInbox.h"
#include "game/bridge/HostText.h"
#include "game/bridge/JniDetail.h"

#include "engine/platform/Log.h"

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

using bridge::detail::clearException;

namespace {

constexpr const char* kHelperClass = "com/pomovarn/dayloop/AndroidNDKHelper";
constexpr jsize kTracedUnits = 200;

std::atomic<JavaVM*> loadedBy{nullptr};

// FindClass from a thread the VM did not start sees only the system class loader, not the app's,
// so the host class is looked up once where the app's loader is in reach (JNI_OnLoad, or the first
// call from Java) and kept as a global reference.
std::mutex helperMutex;
jclass helperClass = nullptr;      // global reference
jmethodID receiveMethod = nullptr; // valid while the class is held

void keepHelperClass(JNIEnv* env, jclass found)
{
    std::lock_guard lock(helperMutex);
    if (helperClass || !found)
        return;
    helperClass = static_cast<jclass>(env->NewGlobalRef(found));
    clearException(env);
}

bool sendThrough(JNIEnv* env, std::string_view text)
{
    jclass target = nullptr;
    jmethodID method = nullptr;
    {
        std::lock_guard lock(helperMutex);
        if (helperClass && !receiveMethod) {
            receiveMethod = env->GetStaticMethodID(helperClass, "RecieveCppMessage", "(Ljava/lang/String;)V");
            clearException(env); // NoSuchMethodError: the message is dropped
        }
        target = helperClass;
        method = receiveMethod;
    }
    if (!target || !method)
        return false;

    // The text is ASCII by construction, but any text arrives intact.
    jstring argument = bridge::detail::newJavaString(env, text);
    if (!argument)
        return false;
    env->CallStaticVoidMethod(target, method, argument);
    const bool threw = env->ExceptionCheck();
    if (threw) {
        env->ExceptionDescribe(); // prints and clears it
        engine::log::error("host layer threw while taking a message; dropped");
    }
    env->DeleteLocalRef(argument);
    return !threw;
}

class JvmChannel final : public engine::HostChannel {
public:
    bool send(std::string_view text) override
    {
        if (text.size() > static_cast<std::size_t>(INT32_MAX))
            return false;
        const bridge::detail::ThreadEnv env;
        return env.get() && sendThrough(env.get(), text);
    }
};

JvmChannel channel;

} // namespace

namespace bridge::detail {
engine::HostChannel* jvmChannel()
{
    return loadedBy.load() ? &channel : nullptr;
}

JavaVM* loadedVm()
{
    return loadedBy.load();
}

ThreadEnv::ThreadEnv()
{
    JavaVM* vm = loadedBy.load();
    if (!vm)
        return;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        attachedHere_ = vm->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK;
        if (!attachedHere_)
            env_ = nullptr;
    } else if (state != JNI_OK) {
        env_ = nullptr;
    }
}

ThreadEnv::~ThreadEnv()
{
    if (JavaVM* vm = loadedBy.load(); attachedHere_ && vm)
        vm->DetachCurrentThread();
}

bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

jstring newJavaString(JNIEnv* env, std::string_view utf8)
{
    const std::u16string units = bridge::utf8ToUtf16(utf8);
    jstring made =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!made)
        clearException(env);
    return made;
}
} // namespace bridge::detail

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return JNI_ERR;
    loadedBy.store(vm);
    // Here FindClass uses the loader of the class that loaded the library. A host without the
    // class is not an error: the first call from Java brings it.
    jclass found = env->FindClass(kHelperClass);
    if (found) {
        keepHelperClass(env, found);
        env->DeleteLocalRef(found);
    } else {
        clearException(env);
    }
    bridge::detail::keepSoundClass(env);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*)
{
    JNIEnv* env = nullptr;
    loadedBy.store(nullptr);
    const bool haveEnv = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
    if (haveEnv)
        bridge::detail::forgetSoundClass(env);
    std::lock_guard lock(helperMutex);
    if (helperClass && haveEnv)
        env->DeleteGlobalRef(helperClass);
    helperClass = nullptr;
    receiveMethod = nullptr;
}

extern "C" JNIEXPORT void JNICALL
Java_com_pomovarn_dayloop_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass caller, jstring text)
{
    keepHelperClass(env, caller);
    if (!text) {
        engine::log::error("host message: null text; dropped");
        return;
    }
    try {
        // Read as UTF-16, not as modified UTF-8, which would break characters outside the BMP and
        // NULs. A text too long to take is not copied whole, only the part that the trace shows.
        const jsize length = env->GetStringLength(text);
        const bool tooLong = static_cast<std::size_t>(length) > bridge::kMaxHostTextBytes;
        const jsize copied = tooLong ? kTracedUnits : length;
        std::u16string units(static_cast<std::size_t>(copied), u'\0');
        env->GetStringRegion(text, 0, copied, reinterpret_cast<jchar*>(units.data()));
        if (clearException(env))
            return;
        // Taken in by the game's next frame, on its own thread.
        if (tooLong)
            bridge::postOversizedFromHost(bridge::utf16ToUtf8(units), static_cast<std::size_t>(length),
                                          "UTF-16 units");
        else
            bridge::postFromHost(bridge::utf16ToUtf8(units));
    } catch (const std::exception& e) {
        // Nothing may unwind into the VM.
        engine::log::error(std::string("host message dropped: ") + e.what());
    } catch (...) {
        engine::log::error("host message dropped");
    }
}

#else

namespace bridge::detail {
engine::HostChannel* jvmChannel()
{
    return nullptr;
}
} // namespace bridge::detail

#endif
