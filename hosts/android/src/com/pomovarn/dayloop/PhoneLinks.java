package com.pomovarn.dayloop;

import android.app.Activity;
import android.app.Dialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.webkit.WebResourceRequest;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.webkit.WebViewClient;
import java.io.File;

/**
 * Opens the game's links on the phone, for the activity's "openUrl" message ({@link LinkTarget}
 * decides what a link is): an address in the browser, or the store, with an Intent to view it; a
 * page of the assets in the app's own viewer, a WebView in a dialog over the game that reads the
 * page straight from the APK's assets (file:///android_asset/...). Not the browser for a page: the
 * copy of the assets in the app's files folder is private to the app, Android refuses to hand
 * another app a file: URI, and a browser need not take a content: URI of a FileProvider; the
 * shipped page needs nothing that a WebView without JavaScript, file access or network lacks.
 * A link followed inside the page is checked again: one of the assets' pages opens in the
 * viewer, an address in the browser, anything else is ignored. The back key closes the viewer.
 *
 * <p>The library's message comes on the game's thread; the work is done on the UI thread.
 */
public final class PhoneLinks {
    static final String ASSET_PAGES = "file:///android_asset/";

    private final Activity activity;
    private final File assetFolder;

    /** @param assetFolder the app's copy of the assets, where a page is looked for first */
    public PhoneLinks(Activity activity, File assetFolder) {
        this.activity = activity;
        this.assetFolder = assetFolder;
    }

    /** The "url" of an "openUrl" message; returns what is done with it. */
    public LinkTarget open(String link) {
        LinkTarget target = LinkTarget.of(link, assetFolder);
        switch (target.kind) {
            case BROWSER:
                activity.runOnUiThread(() -> browse(target.text));
                break;
            case PAGE:
                activity.runOnUiThread(() -> show(target.text));
                break;
            default:
                System.err.println("PhoneLinks: not opened (" + target.text + "): " + link);
        }
        return target;
    }

    private void browse(String address) {
        Intent intent = new Intent(Intent.ACTION_VIEW, Uri.parse(address));
        intent.addCategory(Intent.CATEGORY_BROWSABLE);
        try {
            activity.startActivity(intent);
        } catch (ActivityNotFoundException e) {
            System.err.println("PhoneLinks: nothing on this phone opens " + address);
        }
    }

    private void show(String page) {
        WebView view = new WebView(activity);
        WebSettings settings = view.getSettings();
        settings.setJavaScriptEnabled(false);
        settings.setAllowFileAccess(false); // the APK's assets stay readable
        settings.setAllowContentAccess(false);
        settings.setBlockNetworkLoads(true);
        view.setWebViewClient(new WebViewClient() {
            @Override
            public boolean shouldOverrideUrlLoading(WebView v, WebResourceRequest request) {
                return !followedInViewer(request.getUrl().toString());
            }
        });
        Dialog dialog = new Dialog(activity);
        dialog.setContentView(view);
        dialog.setCancelable(true);
        dialog.show();
        view.loadUrl(ASSET_PAGES + page);
    }

    /** A link tapped in the viewer: true when the viewer itself goes there. */
    private boolean followedInViewer(String url) {
        if (url.startsWith(ASSET_PAGES)) {
            return LinkTarget.of(url.substring(ASSET_PAGES.length()), assetFolder).kind == LinkTarget.Kind.PAGE;
        }
        LinkTarget target = LinkTarget.of(url, assetFolder);
        if (target.kind == LinkTarget.Kind.BROWSER) {
            browse(target.text);
        }
        return false;
    }
}
