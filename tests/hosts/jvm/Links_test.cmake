# Plays the parent gate's script through the JVM host: both links out of the game (the store's and
# the privacy policy's) reach the app as "openUrl" messages, and the app makes of them what the
# phone's PhoneLinks does (LinkTarget): the store's address for the store, the shipped page for the
# app's own viewer. Not one JNI complaint.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DSCRIPT_FOR_JAVA=... -DASSETS=... -DSCRIPT=... -DWORK=...
#       [-DPRELOAD=...] -P Links_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/JvmTest.cmake)
jvm_test_begin(JAVA JAR LIB SCRIPT_FOR_JAVA ASSETS SCRIPT WORK)

script_for_java(commands "${SCRIPT}")
run_jvm_host(--assets "${ASSETS}" --seed 1 --data "${WORK}/data" ${commands})

set(failures "")
string(REGEX MATCHALL "java: open [^\n]*" opened "${jvm_out}")
set(wanted "java: open browser market://search?q=pub%3APomo%20Varn" "java: open page privacy/policy.html")
if(NOT opened STREQUAL wanted)
  string(APPEND failures "  the app was asked to open: ${opened}\n  wanted: ${wanted}\n")
endif()
find_complaints(failures "${jvm_status}" "${jvm_out}${jvm_err}")
if(failures)
  message(FATAL_ERROR "links through the JVM host (output in ${WORK}):\n${failures}")
endif()
