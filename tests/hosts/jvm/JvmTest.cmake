# What the JVM host's test scripts share: their settings checked and a fresh work folder, a runner
# script as the JVM host's commands, the JVM host run with every JNI call checked, and what it
# printed searched for lines in order and for complaints.

# Fails unless each variable named is set; empties ${WORK}.
macro(jvm_test_begin)
  foreach(var ${ARGN})
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${var} is not set")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
endmacro()

# The commands of a runner script as the JVM host takes them, into the list `out_var`: one
# argument each, every touch in window pixels as the runner's driver gives it to the game.
function(script_for_java out_var script)
  execute_process(COMMAND "${SCRIPT_FOR_JAVA}" "${ASSETS}" "${script}" 1
                  RESULT_VARIABLE converted OUTPUT_VARIABLE text ERROR_VARIABLE convert_err)
  if(NOT converted EQUAL 0)
    message(FATAL_ERROR "${script} cannot be played by the JVM host:\n${convert_err}")
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Runs the JVM host on ${LIB} with -Xcheck:jni and the arguments given; sets jvm_status, jvm_out
# and jvm_err, and writes the output to ${WORK}/stdout.txt and stderr.txt.
function(run_jvm_host)
  set(environment LC_ALL=C.UTF-8) # the JVM reads the command line as UTF-8
  if(PRELOAD)
    # The JVM handles its own SEGVs and never frees much at exit: leaks are the unit tests' business.
    list(APPEND environment LD_PRELOAD=${PRELOAD} ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment}
                          "${JAVA}" -Xcheck:jni -jar "${JAR}" --lib "${LIB}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(WRITE "${WORK}/stdout.txt" "${out}")
  file(WRITE "${WORK}/stderr.txt" "${err}")
  set(jvm_status "${status}" PARENT_SCOPE)
  set(jvm_out "${out}" PARENT_SCOPE)
  set(jvm_err "${err}" PARENT_SCOPE)
endfunction()

# Appends to the variable `failures_var` a line for each of the JVM's complaints (and of the
# further texts given) found in `text`, and one when the JVM host did not end with status 0.
function(find_complaints failures_var status text)
  set(failures "${${failures_var}}")
  if(NOT status EQUAL 0)
    string(APPEND failures "  the JVM host ended with status ${status}\n")
  endif()
  foreach(complaint "WARNING in native method" "FATAL ERROR" "Exception" ${ARGN})
    string(FIND "${text}" "${complaint}" where)
    if(NOT where EQUAL -1)
      string(APPEND failures "  reported: \"${complaint}\"\n")
    endif()
  endforeach()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()

# Appends to the variable `failures_var` a line for the first of the wanted lines (ARGN) that
# `text` lacks after the one before it; other lines may come between. `how` is EXACT (each wanted
# line is the whole line) or REGEX (each is a regular expression for the whole line).
function(find_lines_in_order failures_var how text)
  set(failures "${${failures_var}}")
  # Semicolons in the text would split its lines further.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines line_count)
  set(at 0)
  foreach(wanted IN LISTS ARGN)
    set(found FALSE)
    while(at LESS line_count)
      list(GET lines ${at} line)
      math(EXPR at "${at} + 1")
      if((how STREQUAL "EXACT" AND line STREQUAL wanted) OR (how STREQUAL "REGEX" AND line MATCHES "^${wanted}$"))
        set(found TRUE)
        break()
      endif()
    endwhile()
    if(NOT found)
      string(APPEND failures "  missing, or out of order, on standard output: ${wanted}\n")
      break()
    endif()
  endforeach()
  set(${failures_var} "${failures}" PARENT_SCOPE)
endfunction()
