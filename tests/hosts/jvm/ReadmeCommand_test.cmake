# Runs the README's JVM host command as it stands there (the build paths swapped for this build's)
# and checks that it plays: status 0, the main menu reached, its banner asked for and answered.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DSOURCE=PROJECT_DIR -P ReadmeCommand_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/JvmTest.cmake)
foreach(var JAVA JAR LIB SOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(READ "${SOURCE}/README.md" readme)
# The command: from "java " to the end of the code block, continued lines joined.
if(NOT readme MATCHES "\n(java [^\n]*dayloop-jvm-host\\.jar[^`]*)\n```")
  message(FATAL_ERROR "no `java ... dayloop-jvm-host.jar ...` code block in README.md")
endif()
string(REPLACE "\\\n" " " command "${CMAKE_MATCH_1}")
foreach(path build/release/hosts/jvm/dayloop-jvm-host.jar build/release/game/libdayloop.so)
  string(FIND "${command}" "${path}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the README's command does not name ${path}:\n${command}")
  endif()
endforeach()
string(REPLACE "build/release/hosts/jvm/dayloop-jvm-host.jar" "'${JAR}'" command "${command}")
string(REPLACE "build/release/game/libdayloop.so" "'${LIB}'" command "${command}")
string(REGEX REPLACE "^java " "'${JAVA}' " command "${command}")

execute_process(COMMAND sh -c "${command}" WORKING_DIRECTORY "${SOURCE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(failures "")
foreach(line "java: [0-9.]+ got loadAdMobBanner "
             "java: send {\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"50\"}}"
             "lib: scene MainMenu")
  string(REGEX REPLACE "([{}])" "\\\\\\1" pattern "${line}")
  if(NOT out MATCHES "${pattern}")
    string(APPEND failures "  no line \"${line}\" on standard output\n")
  endif()
endforeach()
find_complaints(failures "${status}" "${out}${err}")
if(failures)
  message(FATAL_ERROR "the README's JVM command:\n  ${command}\nfailed:\n${failures}standard error:\n${err}")
endif()
message(STATUS "the README's JVM command plays")
