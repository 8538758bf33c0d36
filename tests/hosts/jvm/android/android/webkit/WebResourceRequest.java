package android.webkit;

import android.net.Uri;

/** Test stand-in (see android.media.Calls). */
public interface WebResourceRequest {
    Uri getUrl();
}
