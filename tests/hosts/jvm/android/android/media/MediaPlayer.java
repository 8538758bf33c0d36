package android.media;

import java.io.IOException;

/** Test stand-in (see Calls): each player is numbered from 1 in the order made. */
public final class MediaPlayer {
    private static int made;
    /** A data source with this in its path fails to prepare. */
    public static final String UNREADABLE = "unreadable";

    private final int number = ++made;

    /** The player made last. */
    public static MediaPlayer last;

    public MediaPlayer() {
        last = this;
    }

    /** As a piece that is not looped ends by itself. */
    public void playedToTheEnd() {
        playing = false;
    }

    /** The next player made is number 1 again. */
    public static void countAgain() {
        made = 0;
    }
    private String source = "";
    private boolean playing;

    public void setAudioAttributes(AudioAttributes attributes) {}

    public void setDataSource(String path) throws IOException {
        source = path;
        Calls.add("music " + number + " source " + path);
    }

    public void setLooping(boolean looping) {
        Calls.add("music " + number + " looping " + looping);
    }

    public void setVolume(float leftVolume, float rightVolume) {
        Calls.add("music " + number + " volume " + leftVolume + " " + rightVolume);
    }

    public void prepare() throws IOException {
        if (source.contains(UNREADABLE)) {
            throw new IOException("cannot read " + source);
        }
    }

    public void start() {
        playing = true;
        Calls.add("music " + number + " start");
    }

    public void pause() {
        playing = false;
        Calls.add("music " + number + " pause");
    }

    public void stop() {
        playing = false;
        Calls.add("music " + number + " stop");
    }

    public void release() {
        Calls.add("music " + number + " release");
    }

    public boolean isPlaying() {
        return playing;
    }
}
