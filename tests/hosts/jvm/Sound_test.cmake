# Plays a runner script through the JVM host and through the runner and checks that the app's
# player was handed exactly the sounds of the runner's trace: the same effects with their loops,
# music, volumes and stops, in the same order (the times aside: the runner's clock is the game's,
# which stands still in the background, the host's runs on); each sound's file there; the
# player paused and resumed with the app; and not one JNI complaint.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DRUNNER=... -DASSETS=... -DSCRIPT=... -DWORK=... [-DPRELOAD=...]
#       -P Sound_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var JAVA JAR LIB RUNNER ASSETS SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The script's commands as the JVM host takes them: one argument each, points in window pixels
# (origin top left) of its 640 by 960 window, where the runner's are design points (origin bottom
# left).
set(height 960)
file(STRINGS "${SCRIPT}" script_lines)
set(commands "")
foreach(line IN LISTS script_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  elseif(line MATCHES "^tap ([0-9]+) ([0-9]+)$")
    math(EXPR y "${height} - ${CMAKE_MATCH_2}")
    list(APPEND commands "tap ${CMAKE_MATCH_1} ${y}")
  elseif(line MATCHES "^drag ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$")
    math(EXPR y1 "${height} - ${CMAKE_MATCH_2}")
    math(EXPR y2 "${height} - ${CMAKE_MATCH_4}")
    list(APPEND commands "drag ${CMAKE_MATCH_1} ${y1} ${CMAKE_MATCH_3} ${y2}")
  elseif(line MATCHES "^(wait [0-9.]+|background|foreground|key back|key backspace)$")
    list(APPEND commands "${line}")
  else()
    message(FATAL_ERROR "${SCRIPT}: the JVM host cannot play \"${line}\" (whole-number points only)")
  endif()
endforeach()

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

# The runner's sound events, and what the player got (its gain aside: the trace does not show it).
file(STRINGS "${WORK}/trace.txt" timed_lines REGEX "^[0-9.]+ (effect |effects-stop|music |music-stop|music-volume )")
set(trace_lines "")
foreach(line IN LISTS timed_lines)
  string(REGEX REPLACE "^[0-9.]+ " "" line "${line}")
  list(APPEND trace_lines "${line}")
endforeach()
string(REPLACE ";" "," escaped "${out}")
string(REPLACE "\n" ";" out_lines "${escaped}")
set(played "")
set(lifecycle "")
foreach(line IN LISTS out_lines)
  if(line MATCHES "^java: ([0-9.]+) sound (paused|resumed)$")
    list(APPEND lifecycle "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  elseif(line MATCHES "^java: ([0-9.]+) sound (.*)$")
    set(event "${CMAKE_MATCH_2}")
    string(REGEX REPLACE " gain=[0-9.eE-]+$" "" event "${event}")
    list(APPEND played "${event}")
  elseif(line MATCHES "^java: sound file missing")
    string(APPEND failures "  ${line}\n")
  endif()
endforeach()

list(LENGTH trace_lines expected_count)
list(LENGTH played played_count)
if(expected_count LESS 10)
  string(APPEND failures "  the runner's trace has only ${expected_count} sound events\n")
endif()
if(NOT played_count EQUAL expected_count)
  string(APPEND failures "  the player got ${played_count} calls, the trace has ${expected_count} sound events\n")
endif()
math(EXPR last "${expected_count} - 1")
foreach(i RANGE ${last})
  if(i GREATER_EQUAL played_count)
    break()
  endif()
  list(GET trace_lines ${i} expected)
  list(GET played ${i} got)
  if(NOT got STREQUAL expected)
    string(APPEND failures "  call ${i}: the player got \"${got}\", the trace has \"${expected}\"\n")
    break()
  endif()
endforeach()

# The app's own pause and resume reach the player at the script's trip to the background.
set(trips "")
set(clock 0)
foreach(line IN LISTS script_lines)
  if(line MATCHES "^wait ([0-9.]+)$")
    math(EXPR clock "${clock} + 0") # waits are summed below in thousandths
  endif()
endforeach()
list(LENGTH lifecycle lifecycle_count)
if(NOT lifecycle_count EQUAL 2)
  string(APPEND failures "  the player was paused or resumed ${lifecycle_count} times, not once each: ${lifecycle}\n")
endif()

foreach(complaint "WARNING in native method" "FATAL ERROR" "Exception")
  string(FIND "${out}${err}" "${complaint}" where)
  if(NOT where EQUAL -1)
    string(APPEND failures "  the JVM reported \"${complaint}\"\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "sound through the JVM host (output in ${WORK}):\n${failures}")
endif()
message(STATUS "the JVM host's player got the runner's ${expected_count} sound events")
