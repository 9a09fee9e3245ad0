# Time limits of the tests: every ctest has a TIMEOUT of its own, so no run of the suite can
# hang, whatever starts it (a bare ctest has no default). The numbers are seconds, about three
# times what each kind took on two busy cores.
#   limit_tests()                    at the top of a CMakeLists.txt that adds tests: when the
#                                    file has been read, each of its tests without a TIMEOUT
#                                    gets TEST_LIMIT
#   TIMEOUT ${TEST_LIMIT}            for gtest_discover_tests(... PROPERTIES ...)
#   ${TEST_LIMIT_E2E}                an end-to-end scenario's, unless it gives its own
# scripts/check_timeouts.py (ctest every_test_has_a_time_limit) fails a tree where one is
# missing.

if(CMAKE_CROSSCOMPILING_EMULATOR)
  # A test here is a whole test program under Wine, which may have to start its server: the
  # archive tests took 33-40 s, the forms at 144 DPI (in a copy of the prefix) 23 s.
  set(TEST_LIMIT 180)
else()
  # One test of a native test program, or one native script.
  set(TEST_LIMIT 60)
endif()
# An end-to-end scenario without a "# limit: SECONDS" line of its own.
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
