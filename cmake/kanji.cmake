# The kanji tables of the core (school grades and the 常用漢字), written at build time by
# tools/kanji-table.py from the build machine's kanjidic and Unihan data, and compiled into
# every form of the core as one of MOJAK_CORE_SOURCES. Without Python or the data the tables
# are written empty, and the library tells that it has none.
set(MOJAK_KANJIDIC /usr/share/edict/kanjidic CACHE FILEPATH "kanjidic (EUC-JP), for school grades")
set(MOJAK_UNIHAN_OTHER_MAPPINGS /usr/share/unicode/Unihan_OtherMappings.txt.bz2
    CACHE FILEPATH "Unihan's other mappings, for the 常用漢字")
set(MOJAK_KANJI_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/kanji-table.py)
set(MOJAK_KANJI_TABLE ${CMAKE_CURRENT_BINARY_DIR}/kanji_table.cc)
find_package(Python3 COMPONENTS Interpreter QUIET)
set(kanji_inputs)
foreach(input ${MOJAK_KANJIDIC} ${MOJAK_UNIHAN_OTHER_MAPPINGS})
  if(EXISTS ${input})
    list(APPEND kanji_inputs ${input})
  endif()
endforeach()
if(Python3_Interpreter_FOUND)
  add_custom_command(
    OUTPUT ${MOJAK_KANJI_TABLE}
    COMMAND Python3::Interpreter ${MOJAK_KANJI_GENERATOR} ${MOJAK_KANJIDIC}
            ${MOJAK_UNIHAN_OTHER_MAPPINGS} ${MOJAK_KANJI_TABLE}
    DEPENDS ${MOJAK_KANJI_GENERATOR} ${kanji_inputs}
    COMMENT "Writing the kanji tables")
else()
  message(STATUS "No Python: the kanji tables are left empty (no joyo or grade ruby levels)")
  file(WRITE ${MOJAK_KANJI_TABLE}
       "#include \"core/kanji_table.h\"\nnamespace mojak::core::kanji {\n"
       "const bool kBuilt = false;\nconst std::uint32_t kGraded[] = {0};\n"
       "const std::size_t kGradedCount = 0;\nconst char32_t kJoyo[] = {0};\n"
       "const std::size_t kJoyoCount = 0;\n}\n")
endif()
list(LENGTH kanji_inputs kanji_input_count)
if(kanji_input_count LESS 2)
  message(STATUS "kanjidic or Unihan not found: the kanji tables are left empty")
endif()
list(APPEND MOJAK_CORE_SOURCES ${MOJAK_KANJI_TABLE})
