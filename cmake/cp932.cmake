# The code page 932 <-> Unicode tables of the core, written at build time by a program of the
# build machine (tools/cp932-table.cc) from its C library's CP932 converter, and compiled into
# every form of the core as one of MOJAK_CORE_SOURCES. When the build cross-compiles (to
# WebAssembly, say), that program is compiled with the build machine's own compiler:
# MOJAK_HOST_CXX, c++ by default.
set(MOJAK_CP932_GENERATOR_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../tools/cp932-table.cc)
set(MOJAK_CP932_TABLE ${CMAKE_CURRENT_BINARY_DIR}/cp932_table.cc)
if(CMAKE_CROSSCOMPILING)
  set(MOJAK_HOST_CXX c++ CACHE STRING "The build machine's C++ compiler")
  set(generator ${CMAKE_CURRENT_BINARY_DIR}/cp932-table)
  add_custom_command(
    OUTPUT ${generator}
    COMMAND ${MOJAK_HOST_CXX} -std=c++20 -O2 ${MOJAK_CP932_GENERATOR_SOURCE} -o ${generator}
    DEPENDS ${MOJAK_CP932_GENERATOR_SOURCE}
    COMMENT "Building the code page 932 table writer for the build machine")
else()
  add_executable(mojak_cp932_table_writer ${MOJAK_CP932_GENERATOR_SOURCE})
  set_target_properties(mojak_cp932_table_writer PROPERTIES OUTPUT_NAME cp932-table)
  set(generator mojak_cp932_table_writer)
endif()
add_custom_command(
  OUTPUT ${MOJAK_CP932_TABLE}
  COMMAND ${generator} ${MOJAK_CP932_TABLE}
  DEPENDS ${generator}
  COMMENT "Writing the code page 932 tables")
# Compiled with the core's own sources, into every form of the core.
list(APPEND MOJAK_CORE_SOURCES ${MOJAK_CP932_TABLE})
