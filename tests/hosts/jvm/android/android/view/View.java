package android.view;

import android.content.Context;

/** Test stand-in (see android.media.Calls). */
public class View {
    public View(Context context) {}
}
