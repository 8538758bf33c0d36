package com.pomovarn.dayloop;

import android.media.Calls;
import android.media.MediaPlayer;
import android.media.SoundPool;
import java.util.Arrays;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.Supplier;

/**
 * The phone's player against stand-ins of SoundPool and MediaPlayer that record what they are
 * asked: what reaches them for each sequence of calls the game and the activity make.
 */
public final class PhoneSoundTest {
    private static final String SPLASH = "/a/sounds/splash.mp3", SHOWER = "/a/sounds/shower.mp3";
    private static final String BG = "/a/sounds/bg.mp3", OTHER = "/a/sounds/other.mp3";

    private static final class Case {
        final String name;
        final Consumer<PhoneSound> calls;
        final List<String> expected;

        Case(String name, Consumer<PhoneSound> calls, String... expected) {
            this(name, calls, () -> Arrays.asList(expected));
        }

        Case(String name, Consumer<PhoneSound> calls, Supplier<List<String>> expected) {
            this.name = name;
            this.calls = calls;
            this.expected = expected.get();
        }
    }

    private static void finishLoad(int sample, int status) {
        SoundPool.last.finishLoad(sample, status);
    }

    private static final Case[] CASES = {
        new Case("an effect waits for its file's load, then plays once, loops or not", s -> {
            s.playEffect(1, "splash", SPLASH, false, 1, 0, 1);
            s.playEffect(2, "shower", SHOWER, true, 1, 0, 0.5f);
            finishLoad(2, 0);
            finishLoad(1, 0);
        }, "load " + SPLASH, "load " + SHOWER,
                "play 2 left=0.5 right=0.5 loop=-1 rate=1.0 -> 100",
                "play 1 left=1.0 right=1.0 loop=0 rate=1.0 -> 101"),
        new Case("a file is loaded once; once loaded it plays at once", s -> {
            s.playEffect(1, "splash", SPLASH, false, 1, 0, 1);
            finishLoad(1, 0);
            s.playEffect(2, "splash", SPLASH, false, 1, 0, 1);
        }, "load " + SPLASH, "play 1 left=1.0 right=1.0 loop=0 rate=1.0 -> 100",
                "play 1 left=1.0 right=1.0 loop=0 rate=1.0 -> 101"),
        new Case("pan splits the gain between the sides; pitch is the rate, within SoundPool's range", s -> {
            s.playEffect(1, "splash", SPLASH, false, 4, -1, 0.8f);
            finishLoad(1, 0);
            s.playEffect(2, "splash", SPLASH, false, 0.1f, 0.5f, 2);
        }, "load " + SPLASH, "play 1 left=0.8 right=0.0 loop=0 rate=2.0 -> 100",
                "play 1 left=0.5 right=1.0 loop=0 rate=0.5 -> 101"),
        new Case("stopping the effects stops every stream and drops what waits for its load", s -> {
            s.playEffect(1, "splash", SPLASH, false, 1, 0, 1);
            finishLoad(1, 0);
            s.playEffect(2, "shower", SHOWER, true, 1, 0, 1);
            s.stopAllEffects();
            finishLoad(2, 0);
            s.stopAllEffects();
        }, "load " + SPLASH, "play 1 left=1.0 right=1.0 loop=0 rate=1.0 -> 100", "load " + SHOWER, "stop 100"),
        new Case("a file that fails to load drops its effect and is loaded again when asked again", s -> {
            s.playEffect(1, "splash", SPLASH, false, 1, 0, 1);
            finishLoad(1, 3);
            s.playEffect(2, "splash", SPLASH, false, 1, 0, 1);
            finishLoad(2, 0);
        }, "load " + SPLASH, "load " + SPLASH, "play 2 left=1.0 right=1.0 loop=0 rate=1.0 -> 100"),
        new Case("a gain step sets its stream's volumes, the pan kept; a stop stops only its stream", s -> {
            s.playEffect(1, "splash", SPLASH, false, 1, 0.5f, 1);
            finishLoad(1, 0);
            s.playEffect(2, "splash", SPLASH, false, 1, 0, 1);
            s.setEffectGain(1, 0.4f);
            s.stopEffect(1);
            s.setEffectGain(1, 1);
            s.stopEffect(1);
            s.setEffectGain(2, 0.5f);
        }, "load " + SPLASH, "play 1 left=0.5 right=1.0 loop=0 rate=1.0 -> 100",
                "play 1 left=1.0 right=1.0 loop=0 rate=1.0 -> 101", "volume 100 left=0.2 right=0.4", "stop 100",
                "volume 101 left=0.5 right=0.5"),
        new Case("a gain set while the file loads is the one it starts at; a stop then means it never starts", s -> {
            s.playEffect(1, "splash", SPLASH, false, 1, 0, 1);
            s.playEffect(2, "splash", SPLASH, false, 1, 0, 1);
            s.setEffectGain(1, 0.25f);
            s.stopEffect(2);
            finishLoad(1, 0);
        }, "load " + SPLASH, "play 1 left=0.25 right=0.25 loop=0 rate=1.0 -> 100"),
        new Case("handles never played, or long gone, are ignored; a handle played again names the new sound", s -> {
            s.setEffectGain(7, 0.5f);
            s.stopEffect(7);
            s.playEffect(1, "splash", SPLASH, false, 1, 0, 1);
            finishLoad(1, 0);
            for (int h = 2; h <= 40; h++) {
                s.playEffect(h, "splash", SPLASH, false, 1, 0, 1);
            }
            s.stopEffect(1);
            s.playEffect(40, "splash", SPLASH, true, 1, 0, 1);
        }, () -> {
            java.util.List<String> calls = new java.util.ArrayList<>();
            calls.add("load " + SPLASH);
            for (int h = 1; h <= 40; h++) {
                calls.add("play 1 left=1.0 right=1.0 loop=0 rate=1.0 -> " + (99 + h));
            }
            calls.add("stop 139");
            calls.add("play 1 left=1.0 right=1.0 loop=-1 rate=1.0 -> 140");
            return calls;
        }),
        new Case("music starts at the volume last set, follows it, and a new piece replaces the old", s -> {
            s.setMusicVolume(0);
            s.playMusic("bg", BG, true);
            s.setMusicVolume(1);
            s.playMusic("other", OTHER, false);
            s.stopMusic(false);
            s.stopMusic(false);
        }, "music 1 source " + BG, "music 1 looping true", "music 1 volume 0.0 0.0", "music 1 start",
                "music 1 volume 1.0 1.0", "music 1 stop", "music 1 release",
                "music 2 source " + OTHER, "music 2 looping false", "music 2 volume 1.0 1.0", "music 2 start",
                "music 2 stop", "music 2 release"),
        new Case("the background pauses the effects and the music; the return goes on with both", s -> {
            s.playMusic("bg", BG, true);
            s.pause();
            s.pause();
            s.resume();
            s.resume();
        }, "music 1 source " + BG, "music 1 looping true", "music 1 volume 1.0 1.0", "music 1 start",
                "autoPause", "music 1 pause", "autoResume", "music 1 start"),
        new Case("music that had played to its end before the background is not started again", s -> {
            s.playMusic("other", OTHER, false);
            MediaPlayer.last.playedToTheEnd();
            s.pause();
            s.resume();
        }, "music 1 source " + OTHER, "music 1 looping false", "music 1 volume 1.0 1.0", "music 1 start",
                "autoPause", "autoResume"),
        new Case("music stopped in the background stays stopped on return", s -> {
            s.playMusic("bg", BG, true);
            s.pause();
            s.stopMusic(true);
            s.resume();
        }, "music 1 source " + BG, "music 1 looping true", "music 1 volume 1.0 1.0", "music 1 start",
                "autoPause", "music 1 pause", "music 1 stop", "music 1 release", "autoResume"),
        new Case("in the background music waits for the return and effects are not started", s -> {
            s.pause();
            s.playMusic("bg", BG, true);
            s.playEffect(1, "splash", SPLASH, false, 1, 0, 1);
            finishLoad(1, 0);
            s.resume();
        }, "autoPause", "music 1 source " + BG, "music 1 looping true", "music 1 volume 1.0 1.0",
                "load " + SPLASH, "autoResume", "music 1 start"),
        new Case("music that cannot be read is one line and no player", s -> {
            s.playMusic("bad", "/a/" + MediaPlayer.UNREADABLE + ".mp3", true);
            s.setMusicVolume(0.5f);
            s.stopMusic(true);
        }, "music 1 source /a/" + MediaPlayer.UNREADABLE + ".mp3", "music 1 looping true",
                "music 1 volume 1.0 1.0", "music 1 release"),
        new Case("release lets everything go", s -> {
            s.playMusic("bg", BG, true);
            s.release();
        }, "music 1 source " + BG, "music 1 looping true", "music 1 volume 1.0 1.0", "music 1 start",
                "music 1 stop", "music 1 release", "release pool"),
    };

    public static void main(String[] args) {
        int failed = 0;
        for (Case c : CASES) {
            MediaPlayer.countAgain();
            Calls.take();
            PhoneSound sound = new PhoneSound();
            c.calls.accept(sound);
            List<String> got = Calls.take();
            if (!got.equals(c.expected)) {
                failed++;
                System.out.println("FAILED: " + c.name + "\n  expected " + c.expected + "\n  got      " + got);
            }
        }
        System.out.println((CASES.length - failed) + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
