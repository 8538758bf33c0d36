package com.pomovarn.dayloop;

import org.json.JSONException;
import org.json.JSONObject;

/**
 * The host end of the library's message bridge. Every message is JSON text
 * {"calling_method_name": NAME, "calling_method_params": PARAMS}, parameters left out when there
 * are none. The library calls {@link #RecieveCppMessage} (the name is the library's, spelling
 * included); the host answers through the native {@link #CPPNativeCallHandler}, which the JVM
 * binds to the exported symbol of libdayloop.so once the library is loaded.
 *
 * <p>The JSON is org.json's: Android has it built in, and on the desktop JVM the same class runs
 * on Debian's build of Android's implementation (libandroid-json-java), so this file is the one
 * the app carries.
 */
public final class AndroidNDKHelper {
    /** What the host does with a message from the library; called on the thread that sent it. */
    public interface Receiver {
        /**
         * @param params a JSONObject, JSONArray, String, Boolean or Number, or null when there were
         *     none (or they were null)
         */
        void onMessage(String name, Object params);
    }

    private static volatile Receiver receiver;

    private AndroidNDKHelper() {}

    public static void SetNDKReceiver(Receiver r) {
        receiver = r;
    }

    /**
     * Called by the library for every message it sends. Text that is not an envelope is dropped
     * with one line on the error stream; nothing thrown here goes back into the library.
     */
    public static void RecieveCppMessage(String json) {
        if (json == null) {
            System.err.println("AndroidNDKHelper: message from the library is null; dropped");
            return;
        }
        JSONObject envelope;
        try {
            envelope = new JSONObject(json);
        } catch (JSONException e) {
            System.err.println("AndroidNDKHelper: message from the library is not a JSON object ("
                    + e.getMessage() + "); dropped");
            return;
        }
        Object name = envelope.opt("calling_method_name");
        if (!(name instanceof String)) {
            System.err.println("AndroidNDKHelper: message from the library has no name; dropped");
            return;
        }
        Object params = envelope.opt("calling_method_params");
        if (params == JSONObject.NULL) {
            params = null;
        }
        Receiver r = receiver;
        if (r == null) {
            return;
        }
        try {
            r.onMessage((String) name, params);
        } catch (RuntimeException e) {
            System.err.println("AndroidNDKHelper: handling \"" + name + "\" failed: " + e);
        }
    }

    /** The envelope for a message to the library; params (a JSON value) may be null (left out). */
    public static String envelope(String name, Object params) {
        JSONObject message = new JSONObject();
        try {
            message.put("calling_method_name", name);
            if (params != null) {
                message.put("calling_method_params", params);
            }
        } catch (JSONException e) {
            // Only a non-finite number is refused; the library would not take it either.
            throw new IllegalArgumentException("message \"" + name + "\": " + e.getMessage(), e);
        }
        return message.toString();
    }

    /** A JSON value as text, as it would stand in a message. */
    public static String text(Object value) {
        if (value == null) {
            return "null";
        }
        if (value instanceof String) {
            return JSONObject.quote((String) value);
        }
        return value.toString();
    }

    /** Sends a message to the library. */
    public static void SendMessageWithParameters(String name, Object params) {
        CPPNativeCallHandler(envelope(name, params));
    }

    /** The library's entry for messages from the host: JSON text, as it is. */
    public static native void CPPNativeCallHandler(String json);
}
