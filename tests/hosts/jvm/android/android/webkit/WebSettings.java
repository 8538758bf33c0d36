package android.webkit;

/** Test stand-in (see android.media.Calls): an abstract class on Android, each setting recorded. */
public abstract class WebSettings {
    public void setJavaScriptEnabled(boolean flag) {
        android.media.Calls.add("web javascript " + flag);
    }

    public void setAllowFileAccess(boolean allow) {
        android.media.Calls.add("web file access " + allow);
    }

    public void setAllowContentAccess(boolean allow) {
        android.media.Calls.add("web content access " + allow);
    }

    public void setBlockNetworkLoads(boolean flag) {
        android.media.Calls.add("web network blocked " + flag);
    }
}
