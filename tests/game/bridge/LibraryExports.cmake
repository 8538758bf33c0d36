# What libdayloop.so shows an app and what it asks of the phone, read from the built file.
# - It exports exactly the JVM's load hooks and one entry for each `native` method of the host's
#   Java classes: no more (the engine stays private) and no less (a missing one would only show
#   on the phone, as an UnsatisfiedLinkError).
# - Every shared library it needs is one that Android provides or one that the app carries.
# cmake -DREADELF=... -DLIB=... -DJAVA_SOURCES=DIR -P LibraryExports.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var READELF LIB JAVA_SOURCES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# Linux names on the left (the file is built here); what stands for each on a phone on the right.
set(allowed_needed
  # Android's own system libraries (the NDK's stable ones).
  "^libc\\.so(\\.6)?$"          # bionic's C library
  "^libm\\.so(\\.6)?$"
  "^libdl\\.so(\\.2)?$"
  "^liblog\\.so$"
  "^libandroid\\.so$"
  "^libz\\.so(\\.1)?$"
  "^libEGL\\.so(\\.1)?$"      # the GL context; Mesa's here, the GPU vendor's on a phone
  "^libGLESv2\\.so(\\.2)?$"   # OpenGL ES 2.0, the game view's drawing
  # The dynamic loader, for thread-local storage (__tls_get_addr on x86-64); Android's linker
  # and C library serve it.
  "^ld-linux-[a-z0-9_-]+\\.so\\.[0-9]+$"
  # The C++ runtime, which the app carries: libc++_shared.so from the NDK; a Linux build has GCC's
  # libstdc++ and its unwinder libgcc_s in its place (the NDK links its unwinder in statically).
  "^libc\\+\\+_shared\\.so$"
  "^libstdc\\+\\+\\.so\\.6$"
  "^libgcc_s\\.so\\.1$"
  # Built with the NDK for the app's ABI and carried in its jniLibs beside libdayloop.so.
  "^libjansson\\.so(\\.4)?$"
  "^libsimdjson\\.so(\\.[0-9]+)?$"
  "^libpng16\\.so(\\.16)?$")

set(failures "")

execute_process(COMMAND "${READELF}" --wide --dyn-syms "${LIB}" RESULT_VARIABLE status OUTPUT_VARIABLE symbols)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} could not read ${LIB}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
  # Num: Value Size Type Bind Vis Ndx Name
  if(line MATCHES "^ *[0-9]+: +[0-9a-f]+ +[0-9]+ +[A-Z_]+ +(GLOBAL|WEAK|UNIQUE) +[A-Z]+ +([0-9]+|ABS|COM) +([^ @]+)")
    list(APPEND exported "${CMAKE_MATCH_3}")
  endif()
endforeach()

# The entries the JVM looks for: Java_<package>_<class>_<method>, '_' in a name written "_1".
set(expected JNI_OnLoad JNI_OnUnload)
file(GLOB_RECURSE java_files "${JAVA_SOURCES}/*.java")
foreach(java IN LISTS java_files)
  file(READ "${java}" source)
  if(NOT source MATCHES "package ([a-z0-9_.]+);")
    continue()
  endif()
  string(REPLACE "_" "_1" package "${CMAKE_MATCH_1}")
  string(REPLACE "." "_" package "${package}")
  get_filename_component(class "${java}" NAME_WE)
  # A declaration starts its line with its modifiers (comment lines start with "*" or "//").
  string(REGEX MATCHALL "\n[ \t]*(((public|private|protected|static|final|synchronized)[ \t]+)*native[ \t]+[A-Za-z0-9_<>.]+[] \t[]*[ \t]+[A-Za-z0-9_]+)[ \t]*\\("
         natives "${source}")
  foreach(declaration IN LISTS natives)
    string(REGEX REPLACE ".*[ \t]([A-Za-z0-9_]+)[ \t]*\\($" "\\1" method "${declaration}")
    string(REPLACE "_" "_1" method "${method}")
    list(APPEND expected "Java_${package}_${class}_${method}")
  endforeach()
endforeach()
list(LENGTH expected expected_count)
if(expected_count LESS 3)
  string(APPEND failures "  found no native methods in ${JAVA_SOURCES}\n")
endif()

set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
set(lacking ${expected})
list(REMOVE_ITEM lacking ${exported})
list(LENGTH extra extra_count)
if(extra)
  list(SUBLIST extra 0 20 shown)
  string(REPLACE ";" " " shown "${shown}")
  string(APPEND failures "  ${extra_count} symbols exported that no host binds, for example: ${shown}\n")
endif()
foreach(name IN LISTS lacking)
  string(APPEND failures "  the native entry ${name} is not exported\n")
endforeach()

execute_process(COMMAND "${READELF}" --dynamic "${LIB}" OUTPUT_VARIABLE dynamic)
string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]+\\]" needed_lines "${dynamic}")
set(needed_count 0)
foreach(entry IN LISTS needed_lines)
  string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" needed "${entry}")
  math(EXPR needed_count "${needed_count} + 1")
  set(known FALSE)
  foreach(pattern IN LISTS allowed_needed)
    if(needed MATCHES "${pattern}")
      set(known TRUE)
    endif()
  endforeach()
  if(NOT known)
    string(APPEND failures "  it needs ${needed}, which Android does not provide and the app does not carry\n")
  endif()
endforeach()
if(needed_count EQUAL 0)
  string(APPEND failures "  no NEEDED entries read: not a shared library?\n")
endif()

if(failures)
  message(FATAL_ERROR "${LIB}:\n${failures}")
endif()
message(STATUS "${LIB}: exports the ${expected_count} JNI entries only; needs ${needed_count} libraries, all at hand on a phone")
