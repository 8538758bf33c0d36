package android.content;

import android.net.Uri;
import java.util.ArrayList;
import java.util.List;

/** Test stand-in (see android.media.Calls). */
public class Intent {
    public static final String ACTION_VIEW = "android.intent.action.VIEW";
    public static final String CATEGORY_BROWSABLE = "android.intent.category.BROWSABLE";

    private final String action;
    private final Uri data;
    private final List<String> categories = new ArrayList<>();

    public Intent(String action, Uri uri) {
        this.action = action;
        this.data = uri;
    }

    public Intent addCategory(String category) {
        categories.add(category);
        return this;
    }

    @Override
    public String toString() {
        return action + " " + data + " " + categories;
    }
}
