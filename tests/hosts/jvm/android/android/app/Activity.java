package android.app;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;

/** Test stand-in (see android.media.Calls): work for the UI thread runs at once, recorded. */
public class Activity extends Context {
    /** Set by a test: nothing on the phone takes an Intent. */
    public boolean nothingOpens;

    public void runOnUiThread(Runnable action) {
        android.media.Calls.add("on the UI thread:");
        action.run();
    }

    @Override
    public void startActivity(Intent intent) {
        super.startActivity(intent);
        if (nothingOpens) {
            throw new ActivityNotFoundException("no activity for " + intent);
        }
    }
}
