package com.pomovarn.dayloop;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The host end of the library's message bridge. Every message is JSON text
 * {"calling_method_name": NAME, "calling_method_params": PARAMS}, parameters left out when there
 * are none. The library calls {@link #RecieveCppMessage} (the name is the library's, spelling
 * included); the host answers through the native {@link #CPPNativeCallHandler}, which the JVM
 * binds to the exported symbol of libdayloop.so once the library is loaded.
 */
public final class AndroidNDKHelper {
    /** What the host does with a message from the library; called on the thread that sent it. */
    public interface Receiver {
        /** @param params a Map, List, String or other JSON value, or null when there were none */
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
        Object parsed;
        try {
            parsed = Json.parse(json);
        } catch (Json.ParseException e) {
            System.err.println("AndroidNDKHelper: message from the library is not JSON (" + e.getMessage()
                    + "); dropped");
            return;
        }
        if (!(parsed instanceof Map)) {
            System.err.println("AndroidNDKHelper: message from the library is not an object; dropped");
            return;
        }
        Map<?, ?> envelope = (Map<?, ?>) parsed;
        Object name = envelope.get("calling_method_name");
        if (!(name instanceof String)) {
            System.err.println("AndroidNDKHelper: message from the library has no name; dropped");
            return;
        }
        Receiver r = receiver;
        if (r == null) {
            return;
        }
        try {
            r.onMessage((String) name, envelope.get("calling_method_params"));
        } catch (RuntimeException e) {
            System.err.println("AndroidNDKHelper: handling \"" + name + "\" failed: " + e);
        }
    }

    /** The envelope for a message to the library; params may be null (left out). */
    public static String envelope(String name, Object params) {
        Map<String, Object> message = new LinkedHashMap<>();
        message.put("calling_method_name", name);
        if (params != null) {
            message.put("calling_method_params", params);
        }
        return Json.write(message);
    }

    /** Sends a message to the library. */
    public static void SendMessageWithParameters(String name, Object params) {
        CPPNativeCallHandler(envelope(name, params));
    }

    /** The library's entry for messages from the host: JSON text, as it is. */
    public static native void CPPNativeCallHandler(String json);
}
