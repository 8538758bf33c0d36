// libdayloop.so is the game library linked whole; its exported entries (the JNI functions) live
// in the bridge and the JVM driver glue. Nothing else needs to be here.
