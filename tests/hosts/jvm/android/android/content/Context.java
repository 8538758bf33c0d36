package android.content;

/** Test stand-in (see android.media.Calls): what an activity is asked to start is recorded. */
public class Context {
    public void startActivity(Intent intent) {
        android.media.Calls.add("startActivity " + intent);
    }
}
