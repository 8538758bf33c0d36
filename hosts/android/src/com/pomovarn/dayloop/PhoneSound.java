package com.pomovarn.dayloop;

import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import java.io.IOException;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The phone's player: effects through SoundPool (each file decoded once and kept), the music
 * through MediaPlayer. The activity pauses it in onPause and resumes it in onResume, and releases
 * it in onDestroy.
 *
 * <p>The library calls from the game's thread, SoundPool reports finished loads on the main
 * thread: every method is synchronized. SoundPool loads a file in the background, so an effect
 * asked for before its file is ready waits and starts when the load is done, unless the effects
 * were stopped meanwhile.
 */
public final class PhoneSound implements GameSound.Player {
    private static final int MAX_STREAMS = 8;
    // Streams remembered for a stop: SoundPool itself ends the oldest beyond MAX_STREAMS.
    private static final int REMEMBERED_STREAMS = 4 * MAX_STREAMS;
    private static final float MIN_RATE = 0.5f, MAX_RATE = 2.0f;

    private static final class Waiting {
        final int sample;
        final boolean loop;
        final float pitch, pan, gain;

        Waiting(int sample, boolean loop, float pitch, float pan, float gain) {
            this.sample = sample;
            this.loop = loop;
            this.pitch = pitch;
            this.pan = pan;
            this.gain = gain;
        }
    }

    private final AudioAttributes attributes;
    private final SoundPool pool;
    private final Map<String, Integer> samples = new HashMap<>(); // file -> sample id
    private final Set<Integer> ready = new HashSet<>();
    private final List<Waiting> waiting = new ArrayList<>();
    private final ArrayDeque<Integer> streams = new ArrayDeque<>();

    private MediaPlayer music;
    private float musicVolume = 1;
    private boolean paused;
    private boolean musicPausedHere; // paused by pause(), to go on at resume()

    public PhoneSound() {
        attributes = new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(attributes).build();
        pool.setOnLoadCompleteListener((p, sample, status) -> loaded(sample, status));
    }

    @Override
    public synchronized void playEffect(String name, String file, boolean loop, float pitch, float pan, float gain) {
        Integer sample = samples.get(file);
        if (sample == null) {
            sample = pool.load(file, 1);
            if (sample == 0) {
                System.err.println("PhoneSound: cannot load " + name);
                return;
            }
            samples.put(file, sample);
        }
        if (ready.contains(sample)) {
            start(sample, loop, pitch, pan, gain);
        } else {
            waiting.add(new Waiting(sample, loop, pitch, pan, gain));
        }
    }

    private synchronized void loaded(int sample, int status) {
        if (status == 0) {
            ready.add(sample);
        } else {
            // Asked again, it is loaded again.
            samples.values().remove(sample);
            System.err.println("PhoneSound: a sound did not load (status " + status + ")");
        }
        for (Iterator<Waiting> i = waiting.iterator(); i.hasNext(); ) {
            Waiting w = i.next();
            if (w.sample == sample) {
                i.remove();
                if (status == 0) {
                    start(w.sample, w.loop, w.pitch, w.pan, w.gain);
                }
            }
        }
    }

    private void start(int sample, boolean loop, float pitch, float pan, float gain) {
        if (paused) {
            return; // asked for in the background: stale by the time the app is back
        }
        float clampedPan = Math.max(-1f, Math.min(1f, pan));
        float volume = Math.max(0f, Math.min(1f, gain));
        float left = volume * Math.min(1f, 1f - clampedPan);
        float right = volume * Math.min(1f, 1f + clampedPan);
        float rate = Math.max(MIN_RATE, Math.min(MAX_RATE, pitch));
        int stream = pool.play(sample, left, right, 1, loop ? -1 : 0, rate);
        if (stream == 0) {
            return;
        }
        streams.addLast(stream);
        if (streams.size() > REMEMBERED_STREAMS) {
            streams.removeFirst();
        }
    }

    @Override
    public synchronized void stopAllEffects() {
        for (int stream : streams) {
            pool.stop(stream);
        }
        streams.clear();
        waiting.clear();
    }

    @Override
    public synchronized void playMusic(String name, String file, boolean loop) {
        releaseMusic();
        MediaPlayer player = new MediaPlayer();
        try {
            player.setAudioAttributes(attributes);
            player.setDataSource(file);
            player.setLooping(loop);
            player.setVolume(musicVolume, musicVolume);
            player.prepare();
        } catch (IOException | RuntimeException e) {
            System.err.println("PhoneSound: cannot play the music " + name + ": " + e);
            player.release();
            return;
        }
        music = player;
        if (paused) {
            musicPausedHere = true;
        } else {
            player.start();
        }
    }

    @Override
    public synchronized void stopMusic(boolean release) {
        // A stopped MediaPlayer must be prepared again before it plays: it is let go either way.
        releaseMusic();
    }

    @Override
    public synchronized void setMusicVolume(float volume) {
        musicVolume = Math.max(0f, Math.min(1f, volume));
        if (music != null) {
            music.setVolume(musicVolume, musicVolume);
        }
    }

    @Override
    public synchronized void pause() {
        if (paused) {
            return;
        }
        paused = true;
        pool.autoPause();
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPausedHere = true;
        }
    }

    @Override
    public synchronized void resume() {
        if (!paused) {
            return;
        }
        paused = false;
        pool.autoResume();
        if (music != null && musicPausedHere) {
            music.start();
        }
        musicPausedHere = false;
    }

    /** For the activity's onDestroy: nothing plays after it. */
    public synchronized void release() {
        releaseMusic();
        pool.release();
        samples.clear();
        ready.clear();
        waiting.clear();
        streams.clear();
    }

    private void releaseMusic() {
        if (music != null) {
            try {
                music.stop();
            } catch (IllegalStateException e) {
                // it had failed: released all the same
            }
            music.release();
            music = null;
        }
        musicPausedHere = false;
    }
}
