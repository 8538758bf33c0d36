# Plays a runner script through the runner and through the JVM host, and checks that the app's
# player was told what the voice rule lets through of the runner's trace (played-as-ruled: the
# trace is what the game asked for, the rule decides what is heard, when, and how loud): the same
# music, volumes and stops in the same order, every effect when asked, every line when the rule
# starts it, stops and gain steps as it decides; each sound's file there; the player paused and
# resumed with the app at each trip to the background; and not one JNI complaint.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DRUNNER=... -DSCRIPT_FOR_JAVA=... -DCHECK=... -DASSETS=...
#       -DSCRIPT=... -DWORK=... [-DDELAYED=NAME] [-DPRELOAD=...] -P Sound_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/JvmTest.cmake)
jvm_test_begin(JAVA JAR LIB RUNNER SCRIPT_FOR_JAVA CHECK ASSETS SCRIPT WORK)
script_for_java(commands "${SCRIPT}")

execute_process(COMMAND "${RUNNER}" --assets "${ASSETS}" --seed 1 --strict-assets --script "${SCRIPT}"
                        --trace "${WORK}/trace.txt"
                RESULT_VARIABLE runner_status ERROR_VARIABLE runner_err)
if(NOT runner_status EQUAL 0)
  message(FATAL_ERROR "the runner ended with status ${runner_status}:\n${runner_err}")
endif()

run_jvm_host(--assets "${ASSETS}" --seed 1 --data "${WORK}/data" ${commands})
set(failures "")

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
string(REGEX MATCHALL "java: [0-9.]+ sound (paused|resumed)" lifecycle "${jvm_out}")
list(LENGTH lifecycle lifecycle_count)
math(EXPR wanted_lifecycle "2 * ${trip_count}")
if(NOT lifecycle_count EQUAL wanted_lifecycle)
  string(APPEND failures "  the player was paused or resumed ${lifecycle_count} times, not once each for "
                         "${trip_count} trips: ${lifecycle}\n")
endif()

find_complaints(failures "${jvm_status}" "${jvm_out}${jvm_err}" "java: sound call on the thread")

if(failures)
  message(FATAL_ERROR "sound through the JVM host (output in ${WORK}):\n${failures}")
endif()
message(STATUS "${check_out}")
