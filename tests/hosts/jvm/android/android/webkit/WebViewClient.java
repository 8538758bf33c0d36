package android.webkit;

/** Test stand-in (see android.media.Calls). */
public class WebViewClient {
    public boolean shouldOverrideUrlLoading(WebView view, WebResourceRequest request) {
        return false;
    }
}
