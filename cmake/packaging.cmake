# The Debian packages that `cpack -G DEB` makes from this build: `mojak` (both programs, the
# dictionaries, manual pages, bash completion), `libmojak-dev` (header, static library, CMake
# package, pkg-config file) and, when the Python module is built, `python3-mojak`. Also the
# parts of the install that Debian shapes for everyone.

# Debian's build flags (dpkg-buildflags, with all of its hardening), for a build that makes the
# packages; a developer's build keeps the project's own flags. No debug information: there is
# no debug-symbols package to put it in.
option(MOJAK_DEBIAN_BUILDFLAGS "Compile and link with Debian's build flags, as for the packages"
  OFF)
if(MOJAK_DEBIAN_BUILDFLAGS)
  find_program(MOJAK_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT MOJAK_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "MOJAK_DEBIAN_BUILDFLAGS needs dpkg-buildflags (package dpkg-dev)")
  endif()
  set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  if(maint_options STREQUAL "")
    set(maint_options "hardening=+all")
  endif()
  foreach(flags IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${maint_options}
        DEB_${flags}_MAINT_STRIP=-g ${MOJAK_DPKG_BUILDFLAGS} --get ${flags}
      OUTPUT_VARIABLE MOJAK_DEB_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${flags} failed: ${status}")
    endif()
  endforeach()
  # CMake has no variable of its own for the preprocessor's flags.
  string(APPEND CMAKE_CXX_FLAGS " ${MOJAK_DEB_CPPFLAGS} ${MOJAK_DEB_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${MOJAK_DEB_LDFLAGS}")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${MOJAK_DEB_LDFLAGS}")
endif()

# Whatever is installed without a component of its own belongs with the programs; the library
# for developers is the component `dev`, the shared library `shared`.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME mojak)
# Folders as Debian wants them whatever the umask of the one who makes the packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(MOJAK_MAINTAINER "mojak maintainers <maintainers@users.noreply.c-seed-3859ed84.example>")
set(MOJAK_DEB_RELEASE 1)
set(MOJAK_DEB_VERSION ${PROJECT_VERSION}-${MOJAK_DEB_RELEASE})

# Compressed as Debian keeps them: gzip at its best, with no name or time stamp inside.
function(mojak_gzip source compressed)
  get_filename_component(folder ${compressed} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${compressed}
    COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${source} ${compressed}
    DEPENDS ${source} VERBATIM)
endfunction()

# Every manual page in man/, compressed for any install: man reads them so everywhere.
file(GLOB MOJAK_MANUAL_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.[1-9])
set(MOJAK_COMPRESSED_FILES)
foreach(page IN LISTS MOJAK_MANUAL_PAGES)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[1-9]$" section ${name})
  mojak_gzip(${page} ${PROJECT_BINARY_DIR}/man/${name}.gz)
  list(APPEND MOJAK_COMPRESSED_FILES ${PROJECT_BINARY_DIR}/man/${name}.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/${name}.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# The changelog of the packages and their copyright go into each package's documentation
# folder, and only there: an install of the build alone has no use for them. The entry is dated
# when the build is configured, or by SOURCE_DATE_EPOCH for a build that is to be repeated.
string(TIMESTAMP MOJAK_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
  ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
mojak_gzip(${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
list(APPEND MOJAK_COMPRESSED_FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_target(mojak_compressed_files ALL DEPENDS ${MOJAK_COMPRESSED_FILES})

# The components packaged, each as component:package.
set(MOJAK_DEB_COMPONENTS mojak:mojak dev:libmojak-dev)
if(MOJAK_BUILD_PYTHON_ON)
  list(APPEND MOJAK_DEB_COMPONENTS python:python3-mojak)
endif()
foreach(pair IN LISTS MOJAK_DEB_COMPONENTS)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
      ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${package}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# Bash completion, where bash-completion looks for it under the prefix.
install(FILES ${PROJECT_SOURCE_DIR}/completion/mojak ${PROJECT_SOURCE_DIR}/completion/mojak-text
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/completion/mojak-dict
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

set(CPACK_PACKAGE_NAME mojak)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MOJAK_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
# The shared library is left out: see doc/library.md on the packaged library.
set(CPACK_COMPONENTS_ALL mojak dev)
if(MOJAK_BUILD_PYTHON_ON)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MOJAK_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MOJAK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SOURCE mojak)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_MOJAK_PACKAGE_NAME mojak)
set(CPACK_DEBIAN_MOJAK_PACKAGE_SECTION text)
# Readings (ruby) open MeCab at run time: without it, the rest of the programs works.
set(CPACK_DEBIAN_MOJAK_PACKAGE_RECOMMENDS "libmecab2, mecab-ipadic-utf8")
set(CPACK_DEBIAN_MOJAK_DESCRIPTION "random Japanese sentences that look grammatical
mojak composes an endless stream of random Japanese sentences from a
phrase dictionary: clauses chained by conjunctive phrases or by the
continuative form of the predicate, grouped into paragraphs. Use it for
Japanese placeholder text, test data, or fun.

This package holds two programs: mojak, a console program that shows the
text on the terminal and appends it to a Shift-JIS file until a key is
pressed, and mojak-text, a filter that writes filler text of an exact
length to standard output, in UTF-8 or Shift-JIS, as plain text, HTML or
JSON. The shipped dictionaries are included.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libmojak-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS mojak)
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "library that composes random Japanese sentences (development files)
The library that the mojak programs are built on: phrase dictionaries read
from files or bytes, composers that give sentences and paragraphs for a
seed, whole texts of a length in paragraphs, sentences or characters, and
the wrapping of Japanese text into lines, in UTF-8 or Shift-JIS.

This package holds the C++ header, the static library, a CMake package
(find_package(mojak)) and a pkg-config file (mojak.pc).")

# The module is built for one version of Python 3 (its extension's name says which), and reads
# the installed dictionaries of the package mojak.
if(MOJAK_BUILD_PYTHON_ON)
  set(python ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
  math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-mojak)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "mojak (= ${MOJAK_DEB_VERSION}), python3 (>= ${python}), python3 (<< 3.${next_minor})")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
    "random Japanese sentences that look grammatical (Python 3 module)
The Python module mojak composes random Japanese sentences from a phrase
dictionary, the text that mojak-text writes for the same dictionary, seed
and length: mojak.compose(seed=42, chars=200), mojak.Composer(dictionary,
seed).sentence() and .paragraph(), mojak.Dictionary(path), with
mojak.Dictionary() the dictionary installed by the package mojak.

This package holds the module, built with pybind11, and its type stubs.")
endif()

# A Debian package installs under /usr: the build must have been configured for it, so that the
# library lands in the multiarch folder and the programs' last resort for the data is /usr.
string(CONFIGURE [[
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT "@CMAKE_INSTALL_PREFIX@" STREQUAL "/usr")
  message(FATAL_ERROR "The Debian packages install under /usr: configure this build with "
    "-DCMAKE_INSTALL_PREFIX=/usr (it has @CMAKE_INSTALL_PREFIX@)")
endif()
]] MOJAK_CPACK_PROJECT @ONLY)
file(WRITE ${PROJECT_BINARY_DIR}/packaging/cpack-project.cmake "${MOJAK_CPACK_PROJECT}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/cpack-project.cmake)

include(CPack)
