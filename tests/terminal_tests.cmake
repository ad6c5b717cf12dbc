# Read by ctest after the GoogleTest cases of mojak_tests are discovered (their names are in
# mojak_tests_TESTS): the cases that run the program in a pseudo-terminal or detached from one
# wait for its keys, signals and screens within set times, which a loaded machine makes them
# miss (a shell loop that Ctrl-C did not stop, beside the builds of other tests): each runs alone.
foreach(test IN LISTS mojak_tests_TESTS)
  if(test MATCHES "^(TerminalSession|DetachedRun|TmuxScreen)\\.")
    set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
  endif()
endforeach()
