# The project's own build options: the warnings (errors with MOJAK_WERROR), and the sanitizers
# (MOJAK_SANITIZE) or the fuzzers' instrumentation (MOJAK_FUZZ). They go to the targets that the
# project defines and to nothing else: a project that adds this one (add_subdirectory,
# FetchContent) compiles its own code with its own options, and links our libraries without a
# sanitizer's runtime.

# Gives the options to TARGET.
function(mojak_build_options target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  # First on the command line, so that a target's own -Wno-... comes after them.
  set(options -Wall -Wextra)
  if(MOJAK_WERROR)
    list(APPEND options -Werror)
  endif()
  set(link_options)
  if(MOJAK_SANITIZE)
    list(APPEND options -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
    list(APPEND link_options -fsanitize=address,undefined)
  endif()
  if(MOJAK_FUZZ)
    # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
    list(APPEND options -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer -g)
    list(APPEND link_options -fsanitize=address,undefined)
  endif()
  get_target_property(own ${target} COMPILE_OPTIONS)
  if(NOT own)
    set(own)
  endif()
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS ${options} ${own})
  if(link_options AND type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
    target_link_options(${target} PRIVATE ${link_options})
  endif()
endfunction()

# Gives the options to every target defined in DIRECTORY and in the directories it adds. Called
# once, for the project's own directory, after everything is defined; a directory that brought
# in someone else's sources would have to be left out of it.
function(mojak_build_options_in directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    mojak_build_options(${target})
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    mojak_build_options_in(${subdirectory})
  endforeach()
endfunction()
