package android.media;

/** Test stand-in (see Calls): loads finish only when the test calls finishLoad. */
public final class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static final class Builder {
        public Builder setMaxStreams(int maxStreams) {
            return this;
        }

        public Builder setAudioAttributes(AudioAttributes attributes) {
            return this;
        }

        public SoundPool build() {
            last = new SoundPool();
            return last;
        }
    }

    /** The pool made last. */
    public static SoundPool last;

    private OnLoadCompleteListener listener;
    private int nextSample = 1, nextStream = 100;

    private SoundPool() {}

    public void setOnLoadCompleteListener(OnLoadCompleteListener l) {
        listener = l;
    }

    public int load(String path, int priority) {
        Calls.add("load " + path);
        return nextSample++;
    }

    /** As SoundPool reports a load on the main thread; status 0 is success. */
    public void finishLoad(int sample, int status) {
        listener.onLoadComplete(this, sample, status);
    }

    public int play(int soundID, float leftVolume, float rightVolume, int priority, int loop, float rate) {
        int stream = nextStream++;
        Calls.add("play " + soundID + " left=" + leftVolume + " right=" + rightVolume + " loop=" + loop + " rate="
                + rate + " -> " + stream);
        return stream;
    }

    public void setVolume(int streamID, float leftVolume, float rightVolume) {
        Calls.add("volume " + streamID + " left=" + leftVolume + " right=" + rightVolume);
    }

    public void stop(int streamID) {
        Calls.add("stop " + streamID);
    }

    public void autoPause() {
        Calls.add("autoPause");
    }

    public void autoResume() {
        Calls.add("autoResume");
    }

    public void release() {
        Calls.add("release pool");
    }
}
