# Included by CTest before the tests (see verdaxion_discover_tests ... PER_SUITE):
# lists a GoogleTest program's cases and writes one CTest test per suite,
# named "Suite.*" and running the program with that filter. One process per
# suite instead of per case: a sanitizer program takes about a second to
# start, longer than most of its cases take to run.
#
#   verdaxion_write_suite_tests(EXECUTABLE exe CTEST_FILE file TEST_LIST var
#                               WORKING_DIR dir TIMEOUT seconds)
function(verdaxion_write_suite_tests)
  cmake_parse_arguments(S "" "EXECUTABLE;CTEST_FILE;TEST_LIST;WORKING_DIR;TIMEOUT" "" ${ARGN})
  execute_process(
    COMMAND "${S_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${S_WORKING_DIR}"
    TIMEOUT ${S_TIMEOUT}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${S_EXECUTABLE} failed (${result}):\n${output}")
  endif()

  # Suite lines start in the first column ("Suite.  # TypeParam = ..." for
  # typed ones); their cases follow, indented.
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(script "")
  set(names "")
  set(suite "")
  set(cases 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^  ")
      math(EXPR cases "${cases} + 1")
      continue()
    endif()
    if(NOT line MATCHES "^([^ #]+)\\.( *#.*)?$")
      continue()
    endif()
    set(next "${CMAKE_MATCH_1}")
    if(suite)
      _verdaxion_suite_test()
    endif()
    set(suite "${next}")
    set(cases 0)
  endforeach()
  if(suite)
    _verdaxion_suite_test()
  endif()
  string(APPEND script "set(${S_TEST_LIST} [==[${names}]==])\n")
  file(WRITE "${S_CTEST_FILE}" "${script}")
endfunction()

# Appends the suite's test to script and its name to names. The program's own
# main exits with 77 when every case it ran was skipped, so such a suite is
# reported skipped; a suite with a failed case fails and its output names the
# case. COST starts the suites with many cases first on a clean clone, which
# has no timings from an earlier run yet.
macro(_verdaxion_suite_test)
  set(name "${suite}.*")
  string(APPEND script
    "add_test([==[${name}]==] [==[${S_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${S_WORKING_DIR}]==]"
    " SKIP_RETURN_CODE 77 COST ${cases})\n")
  list(APPEND names "${name}")
endmacro()

