package android.webkit;

import android.content.Context;
import android.net.Uri;
import android.view.View;

/** Test stand-in (see android.media.Calls): follow() plays a tap on a link in the page. */
public class WebView extends View {
    /** The view made last. */
    public static WebView last;

    private final WebSettings settings = new WebSettings() {};
    private WebViewClient client = new WebViewClient();

    public WebView(Context context) {
        super(context);
        last = this;
    }

    public WebSettings getSettings() {
        return settings;
    }

    public void setWebViewClient(WebViewClient client) {
        this.client = client;
    }

    public void loadUrl(String url) {
        android.media.Calls.add("web load " + url);
    }

    /** A tap on a link to `url`: loaded here unless the client takes it. */
    public void follow(String url) {
        if (!client.shouldOverrideUrlLoading(this, () -> Uri.parse(url))) {
            loadUrl(url);
        }
    }

    @Override
    public String toString() {
        return "a web view";
    }
}
