package android.net;

/** Test stand-in (see android.media.Calls): keeps the text it was parsed from. */
public abstract class Uri {
    public static Uri parse(String uriString) {
        return new Uri() {
            @Override
            public String toString() {
                return uriString;
            }
        };
    }
}
