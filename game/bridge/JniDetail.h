#pragma once
// Inside the bridge's JVM end only: what its JNI parts share (built only with JNI).

#include <jni.h>

#include <string_view>

namespace bridge::detail {

// The VM that loaded the library, or null.
JavaVM* loadedVm();

// The calling thread's JNI environment, the thread attached to the VM for this object's life when
// the VM did not start it. get() is null when there is no VM or attaching failed.
class ThreadEnv {
public:
    ThreadEnv();
    ~ThreadEnv();
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env);

// UTF-8 text as a Java string, made from UTF-16 (NewStringUTF would read modified UTF-8); null
// (exception cleared) when the VM cannot make it.
jstring newJavaString(JNIEnv* env, std::string_view utf8);

// The app's sound class, looked up where the app's class loader is in reach (JNI_OnLoad, calls
// from Java) and kept until the library is unloaded.
void keepSoundClass(JNIEnv* env);
void forgetSoundClass(JNIEnv* env);

} // namespace bridge::detail
