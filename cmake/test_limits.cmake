# Time limits of the tests: every ctest has a TIMEOUT of its own, so no run of the suite can
# hang, whatever starts it (a bare ctest has no default). The numbers are seconds, three times
# or more what the slowest of each kind took on two busy cores.
#   limit_tests()                    at the top of a CMakeLists.txt that adds tests: when the
#                                    file has been read, each of its tests without a TIMEOUT
#                                    gets TEST_LIMIT
#   TIMEOUT ${TEST_LIMIT}            for gtest_discover_tests(... PROPERTIES ...)
#   ${TEST_LIMIT_E2E}                an end-to-end scenario's, unless it gives its own
# scripts/check_timeouts.py (ctest every_test_has_a_time_limit) fails a tree where one is
# missing.

# The slowest took: one native test 24 s (a record of 200,000 files, slower again under the
# sanitizers); a Wine test program 33-40 s (the archive tests, with Wine's server to start),
# 23 s for the forms at 144 DPI in a copy of the prefix.
set(TEST_LIMIT 180)
# An end-to-end scenario without a "# limit: SECONDS" line of its own; each took 5-20 s.
set(TEST_LIMIT_E2E 90)

function(limit_tests)
  cmake_language(DEFER CALL _limit_tests_of_this_directory)
endfunction()

function(_limit_tests_of_this_directory)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${TEST_LIMIT})
    endif()
  endforeach()
endfunction()
