package com.pomovarn.dayloop;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import javax.imageio.ImageIO;
import org.json.JSONException;
import org.json.JSONObject;

/**
 * Drives libdayloop.so the way the app's activity does on a phone, on the desktop JVM and in
 * virtual time: loads the library, starts the game, pumps frames, passes touches and keys on,
 * goes to the background and back, and plays the banner advertising host. Every message from the
 * library is printed; a banner request is answered with "returnFromBanner" between frames, as an
 * advertising service answers later and never inside the request. Every sound the game plays is
 * printed as well, in the runner's trace words ("java: T sound effect PATH loop=0 gain=1 #H", H
 * its handle), with the steps of its gain ("java: T sound gain #H G") and its stop ("java: T sound
 * stop #H") as the library decides them, and a sound whose file is not there is reported.
 *
 * <p>With {@code --view} it plays as a phone's game view does: a thread of its own (the view's GL
 * thread) calls surface created and changed, then draws a frame at once and one at every interval
 * of the virtual clock, passed as nanoseconds; touches, keys and host text come from the main
 * thread (the UI thread) and reach the game at its next frame. With {@code --surface LIB} (the
 * driver's libdayloop_offscreen.so) the view draws into an offscreen OpenGL ES 2.0 surface of the
 * window's size, and {@code shot FILE} writes what it shows.
 *
 * <pre>
 * DayLoopActivity --lib PATH [--assets DIR] [--data DIR] [--size WxH] [--seed N]
 *                 [--banner-height N|none] [--view [--surface LIB]] [COMMAND ...]
 * COMMAND, one argument each:
 *   wait S                 advance the virtual clock by S seconds, in whole frames
 *   tap X Y                touch down and up at window pixels X Y (origin top left)
 *   drag X1 Y1 X2 Y2       touch down, 12 moves on a line, up
 *   down|move|up X Y [F]   one touch event of finger F (default 0)
 *   cancel X Y             the touch in progress is cancelled
 *   key back|backspace     key released
 *   background|foreground  the activity pauses or resumes
 *   host JSON              the text handed to the library's message entry as it is
 *   host-null              a null string handed to the library's message entry
 *   host-padded N JSON     the text with N spaces after its first character (a huge message)
 *   banner N|none          the banner height answered from now on
 *   shot FILE              the view's last frame as a PNG file (--surface only)
 *   lose-context           the view's context goes and a new one comes, as on a phone whose app
 *                          was long away: surface created and changed again, a frame at once
 *                          (--surface only)
 * </pre>
 *
 * Exit status: 0, 2 on a bad command line, or the status the game ended the process with.
 */
public final class DayLoopActivity implements AndroidNDKHelper.Receiver {
    private static final int KEYCODE_BACK = 4;
    private static final int KEYCODE_DEL = 67;
    private static final int TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3;
    private static final int DRAG_MOVES = 12;
    private static final long MAX_PADDING = 1L << 26;
    private static final String VIEW_THREAD = "GLThread";

    // Autoflush, so that these lines keep their place among the library's own.
    private static final PrintStream out =
            new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

    private static native void nativeStart(String assets, String data, int width, int height, long seed);
    private static native void nativeShutdown();
    private static native double nativeAnimationInterval();
    private static native void nativeStep(double dt);
    private static native void nativeTouch(int phase, int pointer, float x, float y);
    private static native void nativeKey(int keyCode);
    private static native void nativePause();
    private static native void nativeResume();
    private static native int nativeExitStatus();
    // The game view's entries, on its GL thread.
    private static native void nativeSurfaceCreated();
    private static native void nativeSurfaceChanged(int width, int height);
    private static native void nativeDrawFrame(long frameTimeNanos);

    private static final class UsageException extends Exception {
        private static final long serialVersionUID = 1L;

        UsageException(String message) {
            super(message);
        }
    }

    private String library;
    private String assets = "";
    private String data = "";
    private int width = 640, height = 960;
    private long seed = 1;
    private Integer bannerHeight; // null: no banner to offer, no answer
    private final List<String> commands = new ArrayList<>();

    private boolean viewMode;
    private String surfaceLibrary; // --surface
    private ExecutorService viewThread; // the view's GL thread, with --view

    private volatile double now; // virtual seconds
    private volatile boolean paused;
    private boolean bannerShown;
    private final ConcurrentLinkedQueue<String> answers = new ConcurrentLinkedQueue<>();

    public static void main(String[] args) {
        DayLoopActivity activity = new DayLoopActivity();
        try {
            activity.readOptions(args);
        } catch (UsageException e) {
            System.err.println("DayLoopActivity: " + e.getMessage());
            System.exit(2);
        }
        activity.onCreate();
        int status = activity.run();
        activity.onDestroy();
        System.exit(status);
    }

    private void readOptions(String[] args) throws UsageException {
        int i = 0;
        for (; i < args.length && args[i].startsWith("--"); i += 2) {
            if (args[i].equals("--view")) {
                viewMode = true;
                i--;
                continue;
            }
            if (i + 1 >= args.length) {
                throw new UsageException(args[i] + " needs a value");
            }
            String value = args[i + 1];
            switch (args[i]) {
                case "--lib": library = value; break;
                case "--assets": assets = value; break;
                case "--data": data = value; break;
                case "--surface": surfaceLibrary = value; break;
                case "--seed": seed = parseLong("--seed", value); break;
                case "--banner-height": bannerHeight = parseBanner(value); break;
                case "--size": {
                    String[] parts = value.split("x", -1);
                    if (parts.length != 2) {
                        throw new UsageException("--size wants WxH, not " + value);
                    }
                    width = (int) parseLong("--size", parts[0]);
                    height = (int) parseLong("--size", parts[1]);
                    break;
                }
                default: throw new UsageException("unknown option " + args[i]);
            }
        }
        if (library == null) {
            throw new UsageException("--lib PATH (libdayloop.so) is required");
        }
        if (surfaceLibrary != null && !viewMode) {
            throw new UsageException("--surface draws the game view: it needs --view");
        }
        for (; i < args.length; i++) {
            commands.add(args[i]);
        }
    }

    private static long parseLong(String what, String text) throws UsageException {
        try {
            return Long.parseLong(text.trim());
        } catch (NumberFormatException e) {
            throw new UsageException(what + ": not a whole number: " + text);
        }
    }

    private static Integer parseBanner(String text) throws UsageException {
        if (text.equals("none")) {
            return null;
        }
        long value = parseLong("banner height", text);
        if (value < 0 || value > Integer.MAX_VALUE) {
            throw new UsageException("banner height out of range: " + text);
        }
        return (int) value;
    }

    private void onCreate() {
        // System.load takes only absolute paths; a relative --lib is taken from the working folder.
        System.load(Paths.get(library).toAbsolutePath().toString());
        if (surfaceLibrary != null) {
            System.load(Paths.get(surfaceLibrary).toAbsolutePath().toString());
        }
        AndroidNDKHelper.SetNDKReceiver(this);
        GameSound.setPlayer(new PrintedSound());
        if (!viewMode) {
            nativeStart(assets, data, width, height, seed);
        } else {
            // Started where it will run: on the view's thread, before its first surface.
            viewThread = Executors.newSingleThreadExecutor(r -> new Thread(r, VIEW_THREAD));
            onView(() -> {
                nativeStart(assets, data, width, height, seed);
                if (surfaceLibrary != null && !OffscreenSurface.make(width, height)) {
                    throw new IllegalStateException("no offscreen GL surface");
                }
                nativeSurfaceCreated();
                nativeSurfaceChanged(width, height);
                drawFrame(); // a view draws as soon as its surface is there
            });
        }
    }

    private void onDestroy() {
        if (viewThread != null) {
            if (surfaceLibrary != null) {
                onView(OffscreenSurface::release);
            }
            viewThread.shutdown();
        }
        nativeShutdown();
        GameSound.setPlayer(null);
        AndroidNDKHelper.SetNDKReceiver(null);
    }

    /** Runs the commands; returns the exit status. */
    private int run() {
        for (int n = 0; n < commands.size(); n++) {
            String command = commands.get(n);
            Integer ended;
            try {
                ended = perform(command);
            } catch (UsageException e) {
                System.err.println("DayLoopActivity: command " + (n + 1) + " \"" + command + "\": " + e.getMessage());
                return 2;
            }
            if (ended != null) {
                out.println("java: game ended with status " + ended);
                return ended;
            }
        }
        return 0;
    }

    /** Returns the game's exit status when it ended the process, otherwise null. */
    private Integer perform(String command) throws UsageException {
        String[] words = command.trim().split("\\s+", 2);
        String verb = words[0];
        String rest = words.length > 1 ? words[1] : "";
        switch (verb) {
            case "wait": return waitFor(parseSeconds(rest));
            case "tap": {
                float[] p = numbers(rest, 2);
                nativeTouch(TOUCH_BEGAN, 0, p[0], p[1]);
                nativeTouch(TOUCH_ENDED, 0, p[0], p[1]);
                break;
            }
            case "drag": {
                float[] p = numbers(rest, 4);
                nativeTouch(TOUCH_BEGAN, 0, p[0], p[1]);
                for (int i = 1; i <= DRAG_MOVES; i++) {
                    float t = (float) i / DRAG_MOVES;
                    nativeTouch(TOUCH_MOVED, 0, p[0] + (p[2] - p[0]) * t, p[1] + (p[3] - p[1]) * t);
                }
                nativeTouch(TOUCH_ENDED, 0, p[2], p[3]);
                break;
            }
            case "down":
            case "move":
            case "up": {
                int phase = verb.equals("down") ? TOUCH_BEGAN : verb.equals("move") ? TOUCH_MOVED : TOUCH_ENDED;
                float[] p = numbers(rest, rest.trim().split("\\s+").length == 3 ? 3 : 2);
                int finger = p.length == 3 ? (int) p[2] : 0;
                if (finger != (p.length == 3 ? p[2] : 0) || finger < 0) {
                    throw new UsageException("a finger is a whole number from 0");
                }
                nativeTouch(phase, finger, p[0], p[1]);
                break;
            }
            case "cancel": {
                float[] p = numbers(rest, 2);
                nativeTouch(TOUCH_CANCELLED, 0, p[0], p[1]);
                break;
            }
            case "key":
                if (rest.equals("back")) {
                    nativeKey(KEYCODE_BACK);
                } else if (rest.equals("backspace")) {
                    nativeKey(KEYCODE_DEL);
                } else {
                    throw new UsageException("key back|backspace");
                }
                break;
            case "background":
                paused = true;
                nativePause();
                GameSound.pause();
                break;
            case "foreground":
                paused = false;
                nativeResume();
                GameSound.resume();
                break;
            case "host":
                out.println("java: send " + rest);
                AndroidNDKHelper.CPPNativeCallHandler(rest);
                break;
            case "host-padded": {
                String[] parts = rest.split(" ", 2);
                long spaces = parts.length == 2 ? parseLong("host-padded", parts[0]) : -1;
                if (spaces < 0 || spaces > MAX_PADDING || parts[1].isEmpty()) {
                    throw new UsageException("host-padded N JSON, N from 0 to " + MAX_PADDING);
                }
                String text = parts[1].charAt(0) + " ".repeat((int) spaces) + parts[1].substring(1);
                out.println("java: send " + text.length() + " characters");
                AndroidNDKHelper.CPPNativeCallHandler(text);
                break;
            }
            case "host-null":
                out.println("java: send null");
                AndroidNDKHelper.CPPNativeCallHandler(null);
                break;
            case "banner": bannerHeight = parseBanner(rest); break;
            case "lose-context":
                if (surfaceLibrary == null) {
                    throw new UsageException("lose-context needs --view --surface LIB");
                }
                return onView(() -> {
                    OffscreenSurface.release();
                    if (!OffscreenSurface.make(width, height)) {
                        throw new IllegalStateException("no new offscreen GL surface");
                    }
                    nativeSurfaceCreated();
                    nativeSurfaceChanged(width, height);
                    drawFrame();
                });
            case "shot":
                if (surfaceLibrary == null || rest.isEmpty()) {
                    throw new UsageException("shot FILE needs --view --surface LIB");
                }
                onView(() -> writeShot(rest));
                break;
            default: throw new UsageException("unknown command");
        }
        int status = nativeExitStatus();
        return status >= 0 ? status : null;
    }

    private static double parseSeconds(String text) throws UsageException {
        try {
            double s = Double.parseDouble(text);
            if (s >= 0 && s <= 3600) {
                return s;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new UsageException("wait wants seconds from 0 to 3600");
    }

    private static float[] numbers(String text, int count) throws UsageException {
        String[] parts = text.trim().split("\\s+");
        if (parts.length != count) {
            throw new UsageException("wants " + count + " numbers");
        }
        float[] values = new float[count];
        for (int i = 0; i < count; i++) {
            try {
                values[i] = Float.parseFloat(parts[i]);
            } catch (NumberFormatException e) {
                throw new UsageException("not a number: " + parts[i]);
            }
            if (!Float.isFinite(values[i])) {
                throw new UsageException("not a finite number: " + parts[i]);
            }
        }
        return values;
    }

    /** Whole frames of the game's interval; a paused activity draws no frames, time still passes. */
    private Integer waitFor(double seconds) {
        double dt = nativeAnimationInterval();
        long count = Math.round(seconds / dt);
        if (viewMode) {
            // The main thread waits while the view draws, as a UI thread idles between events.
            return onView(() -> {
                for (long f = 0; f < count; f++) {
                    now += dt;
                    if (!paused && drawFrame() >= 0) {
                        return;
                    }
                }
            });
        }
        for (long f = 0; f < count; f++) {
            now += dt;
            if (paused) {
                continue;
            }
            deliverAnswers();
            nativeStep(dt);
            int status = nativeExitStatus();
            if (status >= 0) {
                return status;
            }
        }
        return null;
    }

    /** One frame of the view, on its thread, at the virtual clock's moment; the game's exit status or -1. */
    private int drawFrame() {
        deliverAnswers();
        nativeDrawFrame(Math.round(now * 1e9));
        return nativeExitStatus();
    }

    /** The surface's frame as a PNG file; on the view's thread. */
    private void writeShot(String file) {
        byte[] rgba = OffscreenSurface.readFrame();
        if (rgba == null) {
            throw new IllegalStateException("no frame to read");
        }
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0, at = 0; y < height; y++) {
            for (int x = 0; x < width; x++, at += 4) {
                int r = rgba[at] & 0xff, g = rgba[at + 1] & 0xff, b = rgba[at + 2] & 0xff, a = rgba[at + 3] & 0xff;
                image.setRGB(x, y, a << 24 | r << 16 | g << 8 | b);
            }
        }
        try {
            if (!ImageIO.write(image, "png", new File(file))) {
                throw new IllegalStateException("no PNG writer");
            }
        } catch (IOException e) {
            throw new IllegalStateException("cannot write " + file + ": " + e.getMessage(), e);
        }
        out.println("java: shot " + file);
    }

    /** Runs work on the view's thread and waits for it; the game's exit status if it ended. */
    private Integer onView(Runnable work) {
        Future<?> done = viewThread.submit(work);
        try {
            done.get();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException("interrupted while the view drew", e);
        } catch (ExecutionException e) {
            throw new IllegalStateException("the view's thread failed", e.getCause());
        }
        int status = nativeExitStatus();
        return status >= 0 ? status : null;
    }

    private void deliverAnswers() {
        // Answers to messages sent while delivering wait for the next frame.
        for (int n = answers.size(); n > 0; n--) {
            String answer = answers.poll();
            out.println("java: send " + answer);
            AndroidNDKHelper.CPPNativeCallHandler(answer);
        }
    }

    // What the app does with an "openUrl" message's link, as the phone's PhoneLinks does it.
    private LinkTarget linkTarget(Object params) {
        String url = params instanceof JSONObject ? ((JSONObject) params).optString("url", "") : "";
        return LinkTarget.of(url, new File(assets));
    }

    /** Prints what a phone's player would play, in the runner's trace words. */
    private final class PrintedSound implements GameSound.Player {
        @Override
        public void playEffect(int handle, String name, String file, boolean loop, float pitch, float pan, float gain) {
            played(file, "effect " + name + " loop=" + (loop ? 1 : 0) + " gain=" + shortest(gain) + " #" + handle);
        }

        @Override
        public void setEffectGain(int handle, float gain) {
            fromGame("gain #" + handle + " " + shortest(gain));
        }

        @Override
        public void stopEffect(int handle) {
            fromGame("stop #" + handle);
        }

        @Override
        public void stopAllEffects() {
            fromGame("effects-stop");
        }

        @Override
        public void playMusic(String name, String file, boolean loop) {
            played(file, "music " + name);
        }

        @Override
        public void stopMusic(boolean release) {
            fromGame("music-stop");
        }

        @Override
        public void setMusicVolume(float volume) {
            fromGame("music-volume " + shortest(volume));
        }

        @Override
        public void pause() {
            sound("paused");
        }

        @Override
        public void resume() {
            sound("resumed");
        }

        private void played(String file, String what) {
            fromGame(what);
            if (!new File(file).isFile()) {
                out.println("java: sound file missing: " + file);
            }
        }

        private void sound(String what) {
            out.printf("java: %.3f sound %s%n", now, what);
        }

        /** The game's calls come on the thread that runs its frames: with --view, the view's. */
        private void fromGame(String what) {
            sound(what);
            if (viewMode && !Thread.currentThread().getName().equals(VIEW_THREAD)) {
                out.println("java: sound call on the thread " + Thread.currentThread().getName() + ", not the view's");
            }
        }
    }

    /** 1 and 0.5 as the trace writes them, not 1.0. */
    private static String shortest(float value) {
        String text = Float.toString(value);
        return text.endsWith(".0") ? text.substring(0, text.length() - 2) : text;
    }

    @Override
    public void onMessage(String name, Object params) {
        out.printf("java: %.3f got %s %s%n", now, name, params == null ? "-" : AndroidNDKHelper.text(params));
        switch (name) {
            case "loadAdMobBanner":
                if (bannerHeight != null) {
                    bannerShown = true;
                    JSONObject answer = new JSONObject();
                    try {
                        answer.put("bundleid", Integer.toString(bannerHeight));
                    } catch (JSONException e) {
                        throw new IllegalStateException(e); // a string member is always taken
                    }
                    answers.add(AndroidNDKHelper.envelope("returnFromBanner", answer));
                }
                break;
            case "hideAd":
                if (bannerShown) {
                    out.println("java: banner hidden");
                }
                bannerShown = false;
                break;
            case "openUrl":
                // On a phone: an address in the browser, a page of the assets in the app's viewer
                // (PhoneLinks); here what would be done is printed.
                out.println("java: open " + linkTarget(params));
                break;
            default:
                out.println("java: no handler for " + name);
        }
    }
}
