package com.pomovarn.dayloop;

import android.app.Activity;
import android.media.Calls;
import android.webkit.WebView;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;
import java.util.function.BiConsumer;

/**
 * What the activity is asked to do for each link the game opens (PhoneLinks, against stand-ins of
 * the Android classes that record it), and what LinkTarget makes of every kind of link.
 */
public final class PhoneLinksTest {
    private static final String BROWSE = "startActivity android.intent.action.VIEW ";
    private static final String BROWSABLE = " [android.intent.category.BROWSABLE]";
    private static final String[] VIEWER = {"on the UI thread:", "web javascript false", "web file access false",
        "web content access false", "web network blocked true", "dialog shows a web view", "dialog cancelable true",
        "dialog show"};

    private static final class Case {
        final String name;
        final BiConsumer<PhoneLinks, Activity> calls;
        final List<String> expected;

        Case(String name, BiConsumer<PhoneLinks, Activity> calls, String... expected) {
            this.name = name;
            this.calls = calls;
            this.expected = Arrays.asList(expected);
        }
    }

    private static String[] viewer(String... after) {
        String[] all = Arrays.copyOf(VIEWER, VIEWER.length + after.length);
        System.arraycopy(after, 0, all, VIEWER.length, after.length);
        return all;
    }

    private static final Case[] CASES = {
        new Case("an https address goes to the browser from the UI thread", (l, a) -> l.open("https://example.org/p?q=1"),
                "on the UI thread:", BROWSE + "https://example.org/p?q=1" + BROWSABLE),
        new Case("the store's address goes to the store", (l, a) -> l.open("market://search?q=pub%3APomo%20Varn"),
                "on the UI thread:", BROWSE + "market://search?q=pub%3APomo%20Varn" + BROWSABLE),
        new Case("a page of the assets opens in the app's viewer, from the APK's assets",
                (l, a) -> l.open("privacy/policy.html"), viewer("web load file:///android_asset/privacy/policy.html")),
        new Case("other links reach no other app",
                (l, a) -> {
                    for (String link : new String[] {"file:///data/data/app/files/x.html", "javascript:alert(1)",
                            "intent://x#Intent;end", "content://a/b.html", "http://example.org", "../x.html",
                            "privacy/missing.html"}) {
                        l.open(link);
                    }
                }),
        new Case("a phone with no browser is told so and the game goes on",
                (l, a) -> {
                    a.nothingOpens = true;
                    l.open("https://example.org");
                }, "on the UI thread:", BROWSE + "https://example.org" + BROWSABLE),
        new Case("in the viewer, a page of the assets opens there, an address in the browser, other links nowhere",
                (l, a) -> {
                    l.open("privacy/policy.html");
                    WebView.last.follow("file:///android_asset/privacy/policy.html");
                    WebView.last.follow("https://example.org/more");
                    WebView.last.follow("file:///android_asset/../../data/x.html");
                    WebView.last.follow("file:///sdcard/x.html");
                    WebView.last.follow("javascript:alert(1)");
                }, viewer("web load file:///android_asset/privacy/policy.html",
                        "web load file:///android_asset/privacy/policy.html",
                        BROWSE + "https://example.org/more" + BROWSABLE)),
    };

    // Link, what LinkTarget makes of it ("browser ADDRESS", "page PATH", or "refused").
    private static final String[][] TARGETS = {
        {"https://example.org/privacy", "browser https://example.org/privacy"},
        {"HTTPS://Example.org/x", "browser https://Example.org/x"},
        {"market://search?q=pub%3APomo%20Varn", "browser market://search?q=pub%3APomo%20Varn"},
        {"privacy/policy.html", "page privacy/policy.html"},
        {"help.htm", "page help.htm"},
        {"http://example.org", "refused"},
        {"file:///etc/passwd", "refused"},
        {"content://provider/page.html", "refused"},
        {"intent://scan#Intent;scheme=zxing;end", "refused"},
        {"javascript:alert(1)", "refused"},
        {"https:nohost", "refused"},
        {"https://user@example.org/", "refused"},
        {"https://example.org/a b", "refused"},
        {"https://example.org/\u00e9", "refused"},
        {"https://exa mple.org", "refused"},
        {"https://example.org/%zz", "refused"},
        {"", "refused"},
        {"privacy/missing.html", "refused"},
        {"../outside.html", "refused"},
        {"privacy/../privacy/policy.html", "refused"},
        {"./privacy/policy.html", "refused"},
        {"/privacy/policy.html", "refused"},
        {"privacy//policy.html", "refused"},
        {"privacy\\policy.html", "refused"},
        {"privacy/policy.txt", "refused"},
        {"privacy", "refused"},
        {"escape/policy.html", "refused"}, // a link in the assets to a page outside them
        {"privacy/policy.html\n", "refused"},
        {"https://example.org/" + "a".repeat(3000), "refused"},
    };

    public static void main(String[] args) throws IOException {
        File assets = Files.createTempDirectory("dayloop-links").toFile();
        File outside = Files.createTempDirectory("dayloop-outside").toFile();
        try {
            new File(assets, "privacy").mkdirs();
            Files.writeString(new File(assets, "privacy/policy.html").toPath(), "<p>policy</p>");
            Files.writeString(new File(assets, "help.htm").toPath(), "<p>help</p>");
            Files.writeString(new File(outside, "policy.html").toPath(), "<p>not ours</p>");
            Files.createSymbolicLink(new File(assets, "escape").toPath(), outside.toPath());
            int failed = run(assets);
            System.exit(failed == 0 ? 0 : 1);
        } finally {
            for (File f : new File[] {new File(assets, "escape"), new File(assets, "privacy/policy.html"),
                    new File(assets, "privacy"), new File(assets, "help.htm"), assets,
                    new File(outside, "policy.html"), outside}) {
                f.delete();
            }
        }
    }

    private static int run(File assets) {
        int failed = 0, count = 0;
        for (String[] t : TARGETS) {
            count++;
            LinkTarget target = LinkTarget.of(t[0], assets);
            String got = target.kind == LinkTarget.Kind.REFUSED ? "refused" : target.toString();
            if (!got.equals(t[1])) {
                failed++;
                System.out.println("FAILED: LinkTarget of \"" + t[0] + "\"\n  expected " + t[1] + "\n  got      " + target);
            }
        }
        for (Case c : CASES) {
            count++;
            Calls.take();
            Activity activity = new Activity();
            c.calls.accept(new PhoneLinks(activity, assets), activity);
            List<String> got = Calls.take();
            if (!got.equals(c.expected)) {
                failed++;
                System.out.println("FAILED: " + c.name + "\n  expected " + c.expected + "\n  got      " + got);
            }
        }
        System.out.println((count - failed) + " passed, " + failed + " failed");
        return failed;
    }
}
