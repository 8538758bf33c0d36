package android.media;

import java.util.ArrayList;
import java.util.List;

/**
 * Test stand-ins for the few classes of Android's media API that PhoneSound uses, with the same
 * signatures: each records what it was asked, one line a call, into this list. Not Android.
 */
public final class Calls {
    public static final List<String> log = new ArrayList<>();

    private Calls() {}

    static void add(String call) {
        log.add(call);
    }

    /** Takes what was recorded since the last take. */
    public static List<String> take() {
        List<String> taken = new ArrayList<>(log);
        log.clear();
        return taken;
    }
}
