# The JVM host as a phone's game view drawing into an offscreen OpenGL ES 2.0 surface: after 8 s
# its frame is the main menu as the runner draws it (with SDL's renderer: at most 0.5% of the
# pixels more than 8 apart in a channel; with OpenGL ES: no pixel more than 2 apart; a picture of
# the difference written where not), and after the context is lost and a new one made, the next
# frame equals the one before (every picture uploaded again into the new context). Not one JNI
# complaint.
# cmake -DJAVA=... -DJAR=... -DLIB=... -DSURFACE=... -DRUNNER=... -DALIKE=... -DASSETS=...
#       -DSCRIPT=... -DWORK=... [-DPRELOAD=...] -P Frames_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/JvmTest.cmake)
jvm_test_begin(JAVA JAR LIB SURFACE RUNNER ALIKE ASSETS SCRIPT WORK)

set(failures "")
foreach(renderer gles sdl)
  execute_process(COMMAND "${RUNNER}" --assets "${ASSETS}" --seed 1 --strict-assets --script "${SCRIPT}"
                          --shots "${WORK}/${renderer}" --renderer ${renderer}
                  RESULT_VARIABLE runner_status ERROR_VARIABLE runner_err)
  if(NOT runner_status EQUAL 0)
    message(FATAL_ERROR "the runner (--renderer ${renderer}) ended with status ${runner_status}:\n${runner_err}")
  endif()
endforeach()

run_jvm_host(--assets "${ASSETS}" --seed 1 --data "${WORK}/data" --view --surface "${SURFACE}"
             "wait 8" "shot ${WORK}/view.png" "lose-context" "shot ${WORK}/view-new-context.png")

# The runner's OpenGL ES shot is drawn by the same renderer on the same GL: alike to rounding, so
# that a frame of another moment (0.2% of the pixels apart, within the tolerance) fails too.
foreach(pair "view.png|gles/main-menu.png|view-vs-gles.png|2|0"
             "view.png|sdl/main-menu.png|view-vs-sdl.png|8|0.005"
             "view-new-context.png|view.png|new-context-vs-old.png|0|0")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 frame)
  list(GET parts 1 against)
  list(GET parts 2 difference)
  list(GET parts 3 tolerance)
  list(GET parts 4 most)
  execute_process(COMMAND "${ALIKE}" "${WORK}/${frame}" "${WORK}/${against}" "${WORK}/${difference}" ${tolerance}
                          ${most}
                  RESULT_VARIABLE alike OUTPUT_VARIABLE said ERROR_VARIABLE alike_err)
  if(NOT alike EQUAL 0)
    string(APPEND failures "  ${frame} against ${against}: ${said}${alike_err}")
  endif()
endforeach()

find_complaints(failures "${jvm_status}" "${jvm_out}${jvm_err}" "not the view's" "error:")
if(failures)
  message(FATAL_ERROR "the JVM host's game view (output in ${WORK}):\n${failures}")
endif()
message(STATUS "the JVM host's game view draws the runner's main menu, and the same after a lost context")
