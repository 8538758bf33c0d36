# Plays a runner script through the runner and through the JVM host, and checks that the app's
# player was told what the voice rule lets through of the runner's trace (played-as-ruled: the
# trace is what the game asked for, the rule decides what is heard, when, and how loud): the same
# music, volumes and stops in the same order, every effect when asked, every line when the rule
# starts it, stops and gain steps as it decides; each sound's file there; the player paused and
# resumed with the app at each trip to the background; and not one JNI complaint.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DRUNNER=... -DSCRIPT_FOR_JAVA=... -DCHECK=... -DASSETS=...
#       -DSCRIPT=... -DWORK=... [-DDELAYED=NAME] [-DPRELOAD=...] -P Sound_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var JAVA JAR LIB RUNNER SCRIPT_FOR_JAVA CHECK ASSETS SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The script's commands as the JVM host takes them: one argument each, every touch in window
# pixels, as the runner's driver gives it to the game.
execute_process(COMMAND "${SCRIPT_FOR_JAVA}" "${ASSETS}" "${SCRIPT}" 1
                RESULT_VARIABLE converted OUTPUT_VARIABLE command_text ERROR_VARIABLE convert_err)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} cannot be played by the JVM host:\n${convert_err}")
endif()
string(REGEX REPLACE "\n$" "" command_text "${command_text}")
string(REPLACE ";" "\\;" command_text "${command_text}")
string(REPLACE "\n" ";" commands "${command_text}")

execute_process(COMMAND "${RUNNER}" --assets "${ASSETS}" --seed 1 --strict-assets --script "${SCRIPT}"
                        --trace "${WORK}/trace.txt"
                RESULT_VARIABLE runner_status ERROR_VARIABLE runner_err)
if(NOT runner_status EQUAL 0)
  message(FATAL_ERROR "the runner ended with status ${runner_status}:\n${runner_err}")
endif()

set(environment LC_ALL=C.UTF-8)
if(PRELOAD)
  list(APPEND environment LD_PRELOAD=${PRELOAD} ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                        "${JAVA}" -Xcheck:jni -jar "${JAR}" --lib "${LIB}" --assets "${ASSETS}" --seed 1
                        --data "${WORK}/data" ${commands}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE "${WORK}/stdout.txt" "${out}")
file(WRITE "${WORK}/stderr.txt" "${err}")

set(failures "")
if(NOT status EQUAL 0)
  string(APPEND failures "  the JVM host ended with status ${status}\n")
endif()

set(check_args "")
if(DELAYED)
  list(APPEND check_args --delayed "${DELAYED}")
endif()
execute_process(COMMAND "${CHECK}" --trace "${WORK}/trace.txt" --java "${WORK}/stdout.txt" --assets "${ASSETS}"
                        ${check_args}
                RESULT_VARIABLE checked OUTPUT_VARIABLE check_out ERROR_VARIABLE check_err)
if(NOT checked EQUAL 0)
  string(APPEND failures "${check_out}${check_err}")
endif()

# The app's own pause and resume reach the player at each of the script's trips to the background.
file(STRINGS "${SCRIPT}" trips REGEX "^background")
list(LENGTH trips trip_count)
string(REGEX MATCHALL "java: [0-9.]+ sound (paused|resumed)" lifecycle "${out}")
list(LENGTH lifecycle lifecycle_count)
math(EXPR wanted_lifecycle "2 * ${trip_count}")
if(NOT lifecycle_count EQUAL wanted_lifecycle)
  string(APPEND failures "  the player was paused or resumed ${lifecycle_count} times, not once each for "
                         "${trip_count} trips: ${lifecycle}\n")
endif()

foreach(complaint "WARNING in native method" "FATAL ERROR" "Exception" "java: sound call on the thread")
  string(FIND "${out}${err}" "${complaint}" where)
  if(NOT where EQUAL -1)
    string(APPEND failures "  the JVM reported \"${complaint}\"\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "sound through the JVM host (output in ${WORK}):\n${failures}")
endif()
message(STATUS "${check_out}")
