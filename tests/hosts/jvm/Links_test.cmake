# Plays the parent gate's script through the JVM host: both links out of the game (the store's and
# the privacy policy's) reach the app as "openUrl" messages, and the app makes of them what the
# phone's PhoneLinks does (LinkTarget): the store's address for the store, the shipped page for the
# app's own viewer. Not one JNI complaint.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DSCRIPT_FOR_JAVA=... -DASSETS=... -DSCRIPT=... -DWORK=...
#       [-DPRELOAD=...] -P Links_test.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var JAVA JAR LIB SCRIPT_FOR_JAVA ASSETS SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(COMMAND "${SCRIPT_FOR_JAVA}" "${ASSETS}" "${SCRIPT}" 1
                RESULT_VARIABLE converted OUTPUT_VARIABLE command_text ERROR_VARIABLE convert_err)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} cannot be played by the JVM host:\n${convert_err}")
endif()
string(REGEX REPLACE "\n$" "" command_text "${command_text}")
string(REPLACE ";" "\\;" command_text "${command_text}")
string(REPLACE "\n" ";" commands "${command_text}")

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
string(REGEX MATCHALL "java: open [^\n]*" opened "${out}")
set(wanted "java: open browser market://search?q=pub%3APomo%20Varn" "java: open page privacy/policy.html")
if(NOT opened STREQUAL wanted)
  string(APPEND failures "  the app was asked to open: ${opened}\n  wanted: ${wanted}\n")
endif()
foreach(complaint "WARNING in native method" "FATAL ERROR" "Exception")
  string(FIND "${out}${err}" "${complaint}" where)
  if(NOT where EQUAL -1)
    string(APPEND failures "  the JVM reported \"${complaint}\"\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "links through the JVM host (output in ${WORK}):\n${failures}")
endif()
