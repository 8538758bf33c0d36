# Runs the JVM host against libdayloop.so and checks what crossed the bridge in both directions.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DASSETS=... -DWORK=... [-DPRELOAD=ASAN_RUNTIME] -P RoundTrip_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/JvmTest.cmake)
jvm_test_begin(JAVA JAR LIB ASSETS WORK)
set(banner "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":")
set(request "{\"calling_method_name\":\"loadAdMobBanner\",\"calling_method_params\":{\"bundleid\":\"loadADMob\"}}")
set(hide "{\"calling_method_name\":\"hideAd\"}")

# The game asks for a banner when the main menu comes in, and again every 0.2 s until 8 s after
# the first answer; the host answers 50 on the next frame. The hand-made messages come after that.
# Then text straight into the entry: broken JSON, a null string, an answer with a character
# outside the BMP (it must come through UTF-16 intact, not as modified UTF-8, and is no height), a message over the
# size limit, and a last good answer that shows the library is still in order. A tap on the
# sound button and the lifecycle follow.
run_jvm_host(--assets "${ASSETS}" --data "${WORK}/data" --banner-height 50
             "wait 14"
             "host {not json"
             "host-null"
             "host ${banner}\"7😀\"}}"
             "host-padded 1048600 ${banner}\"9\"}}"
             "host ${banner}\"80\"}}"
             "tap 550 914"
             "key back"
             "wait 0.5"
             "background"
             "wait 1"
             "foreground"
             "wait 0.5")
set(out "${jvm_out}")
set(err "${jvm_err}")

set(failures "")
macro(fail text)
  string(APPEND failures "  ${text}\n")
endmacro()

# Lines that must come in this order on standard output (regular expressions, one whole line each;
# other lines may come between them).
set(expected
  "lib: host-out ${request}"
  "java: [0-9.]+ got loadAdMobBanner {\"bundleid\":\"loadADMob\"}"
  "java: send ${banner}\"50\"}}"
  "lib: host-in ${banner}\"50\"}}"
  "lib: set adData 50"
  "lib: set scaleY true"
  "lib: host-out ${hide}"
  "java: [0-9.]+ got hideAd -"
  # Sent one after another inside one frame; the library takes them in order at its next frame.
  "java: send {not json"
  "java: send null"
  "java: send ${banner}\"7😀\"}}"
  "java: send [0-9]+ characters"
  "java: send ${banner}\"80\"}}"
  "lib: set soundState false" # the tap that follows at once
  "lib: host-in {not json"
  # Not a height (it was once read as 7): refused with one line, nothing stored or answered.
  "lib: host-in ${banner}\"7😀\"}}"
  "lib: host-in { +[.][.][.]"
  "lib: host-in ${banner}\"80\"}}"
  "lib: set adData 80"
  "lib: host-out ${hide}"
  "java: [0-9.]+ got hideAd -")

set(patterns "")
foreach(pattern IN LISTS expected)
  # Regular-expression special characters of the JSON text.
  string(REGEX REPLACE "([][{}()\\\\^$|*+?])" "\\\\\\1" literal "${pattern}")
  string(REPLACE "\\[0-9.\\]\\+" "[0-9.]+" literal "${literal}")
  string(REPLACE "\\[0-9\\]\\+" "[0-9]+" literal "${literal}")
  string(REPLACE "{ \\+\\[.\\]\\[.\\]\\[.\\]" "{ +[.][.][.]" literal "${literal}")
  list(APPEND patterns "${literal}")
endforeach()
find_lines_in_order(failures REGEX "${out}" ${patterns})

function(count_lines text pattern result)
  # Matches are counted as a list: the semicolons of the lines must not split them.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE ";" "," pattern "${pattern}")
  string(REGEX MATCHALL "${pattern}" hits "${text}")
  list(LENGTH hits n)
  set(${result} ${n} PARENT_SCOPE)
endfunction()

# The host answers every banner request once.
count_lines("${out}" "java: [0-9.]+ got loadAdMobBanner " requests)
count_lines("${out}" "java: send ${banner}\"50\"}}" answers)
if(requests EQUAL 0 OR NOT requests EQUAL answers)
  fail("${requests} banner requests got ${answers} answers")
endif()

# Each bad text: exactly one clear line; the JVM's JNI checks: not one complaint.
count_lines("${err}" "error: host message is not JSON \\(on line 1: [^\n]+\\); dropped\n" parse_errors)
# The character outside the BMP came through whole, as the refusal quotes it.
count_lines("${err}" "error: host message \"returnFromBanner\": \"bundleid\" \"7😀\" is not a banner height [^\n]+\n"
            height_errors)
count_lines("${err}" "error: host message: null text; dropped\n" null_errors)
count_lines("${err}" "error: host message of [0-9]+ UTF-16 units is over the limit of [0-9]+ bytes; dropped\n"
            size_errors)
count_lines("${err}" "error: [^\n]*\n" all_errors)
foreach(kind parse_errors height_errors null_errors size_errors)
  if(NOT ${kind} EQUAL 1)
    fail("${kind}: ${${kind}} lines on standard error, not 1")
  endif()
endforeach()
if(NOT all_errors EQUAL 4)
  fail("${all_errors} error lines on standard error, not 4")
endif()
find_complaints(failures "${jvm_status}" "${out}${err}")

# What the library stored is on disk after the app went to the background and shut down.
set(settings_file "${WORK}/data/settings.json")
if(EXISTS "${settings_file}")
  file(READ "${settings_file}" settings)
  foreach(entry "\"adData\": 80" "\"scaleY\": true" "\"soundState\": false")
    string(FIND "${settings}" "${entry}" where)
    if(where EQUAL -1)
      fail("settings file lacks ${entry}")
    endif()
  endforeach()
else()
  fail("no settings file was written")
endif()

if(failures)
  message(FATAL_ERROR "JVM host round trip failed (output in ${WORK}):\n${failures}")
endif()
message(STATUS "JVM host round trip: all checks passed")
