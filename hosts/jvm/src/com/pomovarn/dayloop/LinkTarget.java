package com.pomovarn.dayloop;

import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.util.Locale;

/**
 * What the app does with a link the game asks it to open (the library's "openUrl" message): an
 * https address, or the store's own market address, goes to the phone's browser (or store); a page
 * that ships with the game, named by its path relative to the asset folder ("privacy/policy.html"),
 * is shown in the app's own viewer, from the app's assets; anything else is refused, with the
 * reason. The link comes from the library, but the library passes on what the app's host set, so
 * it is checked here as outside text: no other scheme (no file:, content:, intent: or javascript:
 * address reaches another app), no page outside the assets or that the app's copy lacks.
 */
public final class LinkTarget {
    public enum Kind { BROWSER, PAGE, REFUSED }

    /** The schemes given to other apps: the web's, and the store's for the publisher's apps. */
    private static final String[] OPENED_SCHEMES = {"https", "market"};
    private static final int MAX_LENGTH = 2048;

    public final Kind kind;
    /** The address for the browser, the page's path in the assets, or why the link is refused. */
    public final String text;

    private LinkTarget(Kind kind, String text) {
        this.kind = kind;
        this.text = text;
    }

    /** @param assetFolder the app's copy of the assets, where a page must be */
    public static LinkTarget of(String link, File assetFolder) {
        if (link == null || link.isEmpty()) {
            return refused("no link");
        }
        if (link.length() > MAX_LENGTH) {
            return refused("a link of " + link.length() + " characters");
        }
        for (int i = 0; i < link.length(); i++) {
            char c = link.charAt(i);
            if (c <= ' ' || c >= 0x7f) {
                return refused("a link with a space, a control character or one outside ASCII");
            }
        }
        int colon = link.indexOf(':');
        int slash = link.indexOf('/');
        if (colon > 0 && (slash < 0 || colon < slash)) {
            return address(link, link.substring(0, colon).toLowerCase(Locale.ROOT));
        }
        return page(link, assetFolder);
    }

    private static LinkTarget address(String link, String scheme) {
        boolean opened = false;
        for (String s : OPENED_SCHEMES) {
            opened |= s.equals(scheme);
        }
        if (!opened) {
            return refused("the scheme " + scheme + ": only https addresses and the store's are opened");
        }
        URI uri;
        try {
            uri = new URI(link);
        } catch (URISyntaxException e) {
            return refused("not an address: " + e.getReason());
        }
        if (scheme.equals("https") && (uri.getHost() == null || uri.getRawUserInfo() != null)) {
            return refused("an https address without a host, or with a user in it");
        }
        // Intent filters match schemes as written in lower case.
        return new LinkTarget(Kind.BROWSER, scheme + link.substring(scheme.length()));
    }

    private static LinkTarget page(String link, File assetFolder) {
        if (!link.endsWith(".html") && !link.endsWith(".htm")) {
            return refused("not a page");
        }
        for (String part : link.split("/", -1)) {
            if (part.isEmpty() || part.equals(".") || part.equals("..") || !part.matches("[A-Za-z0-9._-]+")) {
                return refused("a page's path of plain names, relative to the assets, is wanted");
            }
        }
        if (assetFolder == null) {
            return refused("no asset folder to find the page in");
        }
        try {
            File folder = assetFolder.getCanonicalFile();
            File file = new File(folder, link).getCanonicalFile();
            if (!file.toPath().startsWith(folder.toPath()) || !file.isFile()) {
                return refused("no such page in the assets");
            }
        } catch (IOException e) {
            return refused("the page cannot be found: " + e.getMessage());
        }
        return new LinkTarget(Kind.PAGE, link);
    }

    private static LinkTarget refused(String why) {
        return new LinkTarget(Kind.REFUSED, why);
    }

    @Override
    public String toString() {
        return kind.name().toLowerCase(Locale.ROOT) + " " + text;
    }
}
