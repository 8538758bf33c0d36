package com.pomovarn.dayloop;

/**
 * Where the game's sound is played. The library calls the static methods below on the game's
 * thread, one call for each thing the game does with sound, and they pass it on to the app's
 * {@link Player}: on a phone one that plays effects through SoundPool and the music through
 * MediaPlayer; on the desktop JVM the driver's, which prints each call. The app pauses and resumes
 * the player itself, with its activity.
 *
 * <p>Each sound comes with its name as the game gave it ("sounds/welcome .wav") and the file it
 * was found at under the asset folder the app passed at start, and a handle that later calls
 * name it by. The library decides when each sound starts and how loud it is at each frame, so that
 * spoken lines never sound over each other and the effects step back while one speaks: a line may
 * come a while after the game asked for it (or not at all, when another took its place), its gain
 * and the effects' change from frame to frame, and a line that gives way is stopped by its handle.
 * The player plays each call as it comes.
 */
public final class GameSound {
    /** Plays what the game asks for. Nothing thrown here reaches the game. */
    public interface Player {
        /**
         * @param handle names this sound in later calls (any int; never reused while it plays)
         * @param pitch 1 is the sound's own
         * @param pan -1 left to 1 right
         * @param gain 0 to 1
         */
        void playEffect(int handle, String name, String file, boolean loop, float pitch, float pan, float gain);

        /** The sound's gain from now on, 0 to 1 (its pan stays). A sound that has ended is ignored. */
        void setEffectGain(int handle, float gain);

        /** Stops one sound; one that has ended, or was never started, is ignored. */
        void stopEffect(int handle);

        void stopAllEffects();

        /** Replaces any music playing; it starts at the volume last set. */
        void playMusic(String name, String file, boolean loop);

        /** @param release whether the music's data may be let go as well */
        void stopMusic(boolean release);

        /** 0 to 1; kept for music started later. */
        void setMusicVolume(float volume);

        /** The app went to the background: what sounds is paused. */
        void pause();

        /** The app is back: what was paused goes on. */
        void resume();
    }

    private static volatile Player player;

    private GameSound() {}

    public static void setPlayer(Player p) {
        player = p;
    }

    /** For the activity's onPause. */
    public static void pause() {
        Player p = player;
        if (p != null) {
            guarded("pause", () -> p.pause());
        }
    }

    /** For the activity's onResume. */
    public static void resume() {
        Player p = player;
        if (p != null) {
            guarded("resume", () -> p.resume());
        }
    }

    // Called by the library.

    static void playEffect(int handle, String name, String file, boolean loop, float pitch, float pan, float gain) {
        Player p = player;
        if (p != null) {
            guarded("playEffect", () -> p.playEffect(handle, name, file, loop, pitch, pan, gain));
        }
    }

    static void setEffectGain(int handle, float gain) {
        Player p = player;
        if (p != null) {
            guarded("setEffectGain", () -> p.setEffectGain(handle, gain));
        }
    }

    static void stopEffect(int handle) {
        Player p = player;
        if (p != null) {
            guarded("stopEffect", () -> p.stopEffect(handle));
        }
    }

    static void stopAllEffects() {
        Player p = player;
        if (p != null) {
            guarded("stopAllEffects", () -> p.stopAllEffects());
        }
    }

    static void playMusic(String name, String file, boolean loop) {
        Player p = player;
        if (p != null) {
            guarded("playMusic", () -> p.playMusic(name, file, loop));
        }
    }

    static void stopMusic(boolean release) {
        Player p = player;
        if (p != null) {
            guarded("stopMusic", () -> p.stopMusic(release));
        }
    }

    static void setMusicVolume(float volume) {
        Player p = player;
        if (p != null) {
            guarded("setMusicVolume", () -> p.setMusicVolume(volume));
        }
    }

    private static void guarded(String what, Runnable call) {
        try {
            call.run();
        } catch (RuntimeException e) {
            System.err.println("GameSound: " + what + " failed: " + e);
        }
    }
}
