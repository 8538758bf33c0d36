# Plays the JVM host as a phone's game view does (--view): the view's own thread creates the
# surface and draws every frame, the main thread (the UI thread) sends touches and keys and
# pauses and resumes. Checks that a touch from the UI thread reaches the game at the view's next
# frame, that the game's calls to the app come on the view's thread, the lifecycle in its place,
# and not one JNI complaint with two threads in the library.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DASSETS=... -DWORK=... [-DPRELOAD=...] -P View_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/JvmTest.cmake)
jvm_test_begin(JAVA JAR LIB ASSETS WORK)

# At 6 s the main menu is up; the music button is at window pixels 550 914.
run_jvm_host(--assets "${ASSETS}" --data "${WORK}/data" --view "wait 6" "tap 550 914" "wait 0.1" "background"
             "wait 1" "foreground" "key back" "wait 1")
set(out "${jvm_out}")

set(failures "")
# In order (other lines between): the tap is taken in by the first frame after it (6.033, where a
# host that drives the game from one thread has it at once, at 6.000); the app pauses and resumes
# the player; the back key after the return opens the exit dialog at the next frame.
set(expected
  "java: 6.033 sound music-volume 0"
  "java: 6.100 sound paused"
  "java: 7.100 sound resumed"
  "lib: anim exitMenu exitIn loop=0")
find_lines_in_order(failures EXACT "${out}" ${expected})
find_complaints(failures "${jvm_status}" "${jvm_out}${jvm_err}" "not the view's")
if(failures)
  message(FATAL_ERROR "the JVM host as a game view (output in ${WORK}):\n${failures}")
endif()
message(STATUS "the JVM host plays as a game view")
