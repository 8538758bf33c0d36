# Plays the JVM host as a phone's game view does (--view): the view's own thread creates the
# surface and draws every frame, the main thread (the UI thread) sends touches and keys and
# pauses and resumes. Checks that a touch from the UI thread reaches the game at the view's next
# frame, that the game's calls to the app come on the view's thread, the lifecycle in its place,
# and not one JNI complaint with two threads in the library.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DASSETS=... -DWORK=... [-DPRELOAD=...] -P View_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var JAVA JAR LIB ASSETS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(environment LC_ALL=C.UTF-8)
if(PRELOAD)
  list(APPEND environment LD_PRELOAD=${PRELOAD} ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0)
endif()
# At 6 s the main menu is up; the music button is at window pixels 550 914.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                        "${JAVA}" -Xcheck:jni -jar "${JAR}" --lib "${LIB}" --assets "${ASSETS}" --data "${WORK}/data"
                        --view "wait 6" "tap 550 914" "wait 0.1" "background" "wait 1" "foreground" "key back"
                        "wait 1"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE "${WORK}/stdout.txt" "${out}")
file(WRITE "${WORK}/stderr.txt" "${err}")

set(failures "")
if(NOT status EQUAL 0)
  string(APPEND failures "  the JVM host ended with status ${status}\n")
endif()
# In order (other lines between): the tap is taken in by the first frame after it (6.033, where a
# host that drives the game from one thread has it at once, at 6.000); the app pauses and resumes
# the player; the back key after the return opens the exit dialog at the next frame.
set(expected
  "java: 6.033 sound music-volume 0"
  "java: 6.100 sound paused"
  "java: 7.100 sound resumed"
  "lib: anim exitMenu exitIn loop=0")
string(REPLACE ";" "," escaped "${out}")
string(REPLACE "\n" ";" lines "${escaped}")
list(LENGTH lines line_count)
set(at 0)
foreach(wanted IN LISTS expected)
  set(found FALSE)
  while(at LESS line_count)
    list(GET lines ${at} line)
    math(EXPR at "${at} + 1")
    if(line STREQUAL wanted)
      set(found TRUE)
      break()
    endif()
  endwhile()
  if(NOT found)
    string(APPEND failures "  missing, or out of order, on standard output: ${wanted}\n")
    break()
  endif()
endforeach()
foreach(complaint "not the view's" "WARNING in native method" "FATAL ERROR" "Exception")
  string(FIND "${out}${err}" "${complaint}" where)
  if(NOT where EQUAL -1)
    string(APPEND failures "  reported: \"${complaint}\"\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "the JVM host as a game view (output in ${WORK}):\n${failures}")
endif()
message(STATUS "the JVM host plays as a game view")
