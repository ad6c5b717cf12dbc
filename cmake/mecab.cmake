# MeCab, for the analysis library: its header <mecab.h> (Debian's libmecab-dev) at configure
# time gives the types; the library itself is opened at run time. MOJAK_MECAB: AUTO (built when
# the header is found), ON (an error without it) or OFF.
set(MOJAK_MECAB AUTO CACHE STRING "Build the analysis library's MeCab part: AUTO, ON or OFF")
set(MOJAK_MECAB_FOUND OFF)
if(NOT MOJAK_MECAB STREQUAL "OFF")
  find_path(MOJAK_MECAB_INCLUDE_DIR mecab.h)
  if(MOJAK_MECAB_INCLUDE_DIR)
    set(MOJAK_MECAB_FOUND ON)
  endif()
endif()
mojak_decide(MOJAK_MECAB "MeCab's header <mecab.h> (libmecab-dev)" ${MOJAK_MECAB_FOUND})
