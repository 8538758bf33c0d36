# Plays one scenario on two builds of the runner (one of them for another processor, run through
# its emulator) and fails unless both wrote the very same trace and the very same frame digests,
# byte for byte: the same game, sound for sound and picture for picture.
# cmake -DREFERENCE=RUNNER -DRUNNER=RUNNER [-DEMULATOR=CMD|ARG|...] -DASSETS=DIR -DSEED=N
#       [-DSCRIPT=FILE] [-DSECONDS=S] [-DMONKEY=SEED] -DWORK=DIR -P CompareRunners.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var REFERENCE RUNNER ASSETS SEED WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(play --assets "${ASSETS}" --seed "${SEED}" --strict-assets)
if(SCRIPT)
  list(APPEND play --script "${SCRIPT}")
endif()
if(SECONDS)
  list(APPEND play --seconds "${SECONDS}")
endif()
if(MONKEY)
  # Random play that goes through every screen.
  list(APPEND play --monkey "${MONKEY}" --events 3000)
endif()

# Both must end alike. A script written for one seed may stop at a line with another seed (the
# parent gate's sums come from the seed): that is still the same game if both stop there, with
# the same status and the same lines. A crash is not.
set(failures "")
foreach(side reference this)
  if(side STREQUAL "reference")
    set(command "${REFERENCE}")
  else()
    set(command ${EMULATOR} "${RUNNER}")
  endif()
  # The same fresh data folder for both, so that a line naming it reads the same.
  file(REMOVE_RECURSE "${WORK}/data")
  execute_process(COMMAND ${command} ${play} --trace "${WORK}/${side}.trace"
                          --frame-digests "${WORK}/${side}.frames" --data "${WORK}/data"
                  RESULT_VARIABLE status_${side} ERROR_VARIABLE err_${side})
  # Only the monkey's replay file is named by the process.
  string(REGEX REPLACE "(dayloop-monkey-[0-9]+-)[0-9]+" "\\1PID" err_${side} "${err_${side}}")
  if(NOT status_${side} MATCHES "^[023]$")
    string(APPEND failures "  the ${side} runner ended with status ${status_${side}}: ${err_${side}}\n")
  endif()
endforeach()
if(NOT status_reference STREQUAL status_this OR NOT err_reference STREQUAL err_this)
  string(APPEND failures "  they ended differently:\n    reference: status ${status_reference}: ${err_reference}\n"
                         "    this:      status ${status_this}: ${err_this}\n")
endif()

# The first line where the two differ, with its neighbours.
function(first_difference a b result)
  file(STRINGS "${a}" left)
  file(STRINGS "${b}" right)
  list(LENGTH left n)
  list(LENGTH right m)
  set(i 0)
  while(i LESS n AND i LESS m)
    list(GET left ${i} l)
    list(GET right ${i} r)
    if(NOT l STREQUAL r)
      break()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  math(EXPR line "${i} + 1")
  set(l "(end)")
  set(r "(end)")
  if(i LESS n)
    list(GET left ${i} l)
  endif()
  if(i LESS m)
    list(GET right ${i} r)
  endif()
  set(${result} "line ${line} (of ${n} and ${m}):\n    reference: ${l}\n    this:      ${r}" PARENT_SCOPE)
endfunction()

set(label_trace "trace lines")
set(label_frames "frame digests")
if(NOT failures)
  foreach(kind trace frames)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/reference.${kind}" "${WORK}/this.${kind}"
                    RESULT_VARIABLE differ)
    if(differ)
      first_difference("${WORK}/reference.${kind}" "${WORK}/this.${kind}" where)
      string(APPEND failures "  the ${label_${kind}} differ at ${where}\n")
    else()
      file(STRINGS "${WORK}/this.${kind}" lines)
      list(LENGTH lines count)
      if(count EQUAL 0)
        string(APPEND failures "  the ${label_${kind}} are empty: nothing was compared\n")
      endif()
    endif()
  endforeach()
endif()

if(failures)
  message(FATAL_ERROR "the two runners played differently (files in ${WORK}):\n${failures}")
endif()
if(status_this EQUAL 0)
  message(STATUS "the same trace and frames on both runners")
else()
  message(STATUS "the same trace and frames on both runners, both stopping with status ${status_this}: ${err_this}")
endif()
