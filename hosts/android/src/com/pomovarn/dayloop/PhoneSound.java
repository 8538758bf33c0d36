package com.pomovarn.dayloop;

import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.Set;

/**
 * The phone's player: effects through SoundPool (each file decoded once and kept), the music
 * through MediaPlayer. The activity pauses it in onPause and resumes it in onResume, and releases
 * it in onDestroy.
 *
 * <p>The library calls from the game's thread, SoundPool reports finished loads on the main
 * thread: every method is synchronized. SoundPool loads a file in the background, so an effect
 * asked for before its file is ready waits and starts when the load is done, unless it or all the
 * effects were stopped meanwhile; a gain set while it waits is the gain it starts at. Each sound's
 * handle keeps its stream for the library's gain steps and stops: SoundPool tells no one when a
 * stream ends, so the most recent handles are kept, more than SoundPool's streams.
 */
public final class PhoneSound implements GameSound.Player {
    private static final int MAX_STREAMS = 8;
    private static final int REMEMBERED_STREAMS = 4 * MAX_STREAMS;
    private static final float MIN_RATE = 0.5f, MAX_RATE = 2.0f;

    private static final class Effect {
        final int sample;
        final boolean loop;
        final float pitch, pan;
        float gain;
        int stream; // 0 while its file loads

        Effect(int sample, boolean loop, float pitch, float pan, float gain) {
            this.sample = sample;
            this.loop = loop;
            this.pitch = pitch;
            this.pan = Math.max(-1f, Math.min(1f, pan));
            this.gain = gain;
        }

        float left() {
            return volume() * Math.min(1f, 1f - pan);
        }

        float right() {
            return volume() * Math.min(1f, 1f + pan);
        }

        private float volume() {
            return Math.max(0f, Math.min(1f, gain));
        }
    }

    private final AudioAttributes attributes;
    private final SoundPool pool;
    private final Map<String, Integer> samples = new HashMap<>(); // file -> sample id
    private final Set<Integer> ready = new HashSet<>();
    // By handle, oldest first: those still waiting for their file, and the streams last started.
    private final Map<Integer, Effect> effects = new LinkedHashMap<Integer, Effect>() {
        private static final long serialVersionUID = 1L;

        @Override
        protected boolean removeEldestEntry(Map.Entry<Integer, Effect> eldest) {
            return size() > REMEMBERED_STREAMS;
        }
    };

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
    public synchronized void playEffect(int handle, String name, String file, boolean loop, float pitch, float pan,
            float gain) {
        Integer sample = samples.get(file);
        if (sample == null) {
            sample = pool.load(file, 1);
            if (sample == 0) {
                System.err.println("PhoneSound: cannot load " + name);
                return;
            }
            samples.put(file, sample);
        }
        stopEffect(handle); // a handle names one sound at a time
        Effect effect = new Effect(sample, loop, pitch, pan, gain);
        if (ready.contains(sample)) {
            start(effect);
            if (effect.stream == 0) {
                return;
            }
        }
        effects.put(handle, effect);
    }

    @Override
    public synchronized void setEffectGain(int handle, float gain) {
        Effect effect = effects.get(handle);
        if (effect == null) {
            return;
        }
        effect.gain = gain;
        if (effect.stream != 0) {
            pool.setVolume(effect.stream, effect.left(), effect.right());
        }
    }

    @Override
    public synchronized void stopEffect(int handle) {
        Effect effect = effects.remove(handle);
        if (effect != null && effect.stream != 0) {
            pool.stop(effect.stream);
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
        for (Iterator<Effect> i = effects.values().iterator(); i.hasNext(); ) {
            Effect effect = i.next();
            if (effect.sample == sample && effect.stream == 0) {
                if (status == 0) {
                    start(effect);
                }
                if (effect.stream == 0) {
                    i.remove();
                }
            }
        }
    }

    private void start(Effect effect) {
        if (paused) {
            return; // asked for in the background: stale by the time the app is back
        }
        float rate = Math.max(MIN_RATE, Math.min(MAX_RATE, effect.pitch));
        effect.stream = pool.play(effect.sample, effect.left(), effect.right(), 1, effect.loop ? -1 : 0, rate);
    }

    @Override
    public synchronized void stopAllEffects() {
        for (Effect effect : effects.values()) {
            if (effect.stream != 0) {
                pool.stop(effect.stream);
            }
        }
        effects.clear();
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
        effects.clear();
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
