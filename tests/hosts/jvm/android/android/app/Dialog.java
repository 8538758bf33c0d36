package android.app;

import android.content.Context;
import android.view.View;

/** Test stand-in (see android.media.Calls). */
public class Dialog {
    public Dialog(Context context) {}

    public void setContentView(View view) {
        android.media.Calls.add("dialog shows " + view);
    }

    public void setCancelable(boolean flag) {
        android.media.Calls.add("dialog cancelable " + flag);
    }

    public void show() {
        android.media.Calls.add("dialog show");
    }
}
