package android.media;

import java.util.ArrayList;
import java.util.List;

/**
 * Test stand-ins for the few classes of Android's API that PhoneSound and PhoneLinks use (media,
 * an activity, intents, a dialog, a web view), with the same signatures: each records what it was
 * asked, one line a call, into this list. Not Android.
 */
public final class Calls {
    public static final List<String> log = new ArrayList<>();

    private Calls() {}

    public static void add(String call) {
        log.add(call);
    }

    /** Takes what was recorded since the last take. */
    public static List<String> take() {
        List<String> taken = new ArrayList<>(log);
        log.clear();
        return taken;
    }
}
