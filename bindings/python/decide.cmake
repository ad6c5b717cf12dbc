# Whether the Python module is built: when pybind11 and Python's headers are found (AUTO), or on
# request. Decided before the Debian packaging, which then makes the package python3-mojak too.
set(MOJAK_BUILD_PYTHON ${MOJAK_EXTRAS_DEFAULT} CACHE STRING
  "Build the Python module: AUTO, ON or OFF")
set(MOJAK_PYTHON_FOUND OFF)
if(NOT MOJAK_BUILD_PYTHON STREQUAL "OFF")
  find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
  if(Python3_Development.Module_FOUND)
    find_package(pybind11 CONFIG QUIET)
  endif()
  if(pybind11_FOUND)
    set(MOJAK_PYTHON_FOUND ON)
  endif()
endif()
# A sanitized extension would need the sanitizers' runtime loaded into the interpreter first.
if(MOJAK_BUILD_PYTHON STREQUAL "AUTO" AND (MOJAK_SANITIZE OR MOJAK_FUZZ))
  set(MOJAK_PYTHON_FOUND OFF)
endif()
mojak_decide(MOJAK_BUILD_PYTHON "pybind11 (pybind11-dev) or Python's headers (python3-dev)"
  ${MOJAK_PYTHON_FOUND})
