# Where the scripts CTest includes at test time live.
set(VERDAXION_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Helpers that collect sources by folder, so that adding a class means adding
# its files: everything below DIR except the listed sub-folders.
function(verdaxion_glob out dir)
  cmake_parse_arguments(G "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.cpp")
  # Matched below DIR only: a folder of the checkout's own path (a clone in
  # .../main/ or .../gl/) must not drop every file.
  set(kept "")
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel "${dir}" "${f}")
    set(keep TRUE)
    foreach(ex IN LISTS G_EXCLUDE)
      if("/${rel}" MATCHES "/${ex}/")
        set(keep FALSE)
      endif()
    endforeach()
    if(keep)
      list(APPEND kept "${f}")
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# verdaxion_discover_tests(target [PER_SUITE] [LABELS ...] [ENVIRONMENT VAR=value ...])
# Registers the program's GoogleTest cases with CTest, each with the labels
# and environment variables given as lists: one test per case, or with
# PER_SUITE one per suite (a process start costs more than most cases; the
# output of a failed suite names its failed cases). Programs that draw
# pictures keep one process per case: their cases depend on order.
# gtest_discover_tests flattens every list handed to its PROPERTIES (a second
# label or variable would turn into a property name), so the lists are set by
# a script that CTest includes after the discovered tests.
function(verdaxion_discover_tests target)
  cmake_parse_arguments(D "PER_SUITE" "" "LABELS;ENVIRONMENT" ${ARGN})
  if(D_PER_SUITE)
    set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
    # Listed again whenever the program is newer than the list, as
    # gtest_discover_tests does before a test run.
    string(CONCAT content
      "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
      "  if(NOT EXISTS [==[${tests_file}]==] OR\n"
      "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
      "     NOT [==[${tests_file}]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})\n"
      "    include([==[${VERDAXION_CMAKE_DIR}/GTestSuiteTests.cmake]==])\n"
      "    verdaxion_write_suite_tests(EXECUTABLE [==[$<TARGET_FILE:${target}>]==]\n"
      "      CTEST_FILE [==[${tests_file}]==] TEST_LIST ${target}_TESTS\n"
      "      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==] TIMEOUT 60)\n"
      "  endif()\n"
      "  include([==[${tests_file}]==])\n"
      "else()\n"
      "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
      "endif()\n")
    file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_LIST ${target}_TESTS)
  endif()
  # CTest starts the costliest tests first; a clean clone has no timings of an
  # earlier run, so the tests labelled slow are named costly here and do not
  # start last and hold up the end of the run.
  set(cost "")
  if("slow" IN_LIST D_LABELS)
    set(cost "\n    COST 1000")
  endif()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${script}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    LABELS [==[${D_LABELS}]==]${cost}\n"
    "    ENVIRONMENT [==[${D_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# verdaxion_test(NAME name DIR dir LIBS ... [LABELS ...] [EXCLUDE ...] [ENVIRONMENT ...])
# A program labelled gui or gl gets a CTest test per case, any other one per suite.
# Every program finds the test data through VERDAXION_TEST_DATA. GL programs
# turn leak checking off themselves (see GlTestContext).
function(verdaxion_test)
  cmake_parse_arguments(T "" "NAME;DIR" "LIBS;LABELS;EXCLUDE;ENVIRONMENT" ${ARGN})
  verdaxion_glob(srcs "${T_DIR}" EXCLUDE ${T_EXCLUDE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest test_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  # A program without picture tests runs a process per suite.
  set(per_suite PER_SUITE)
  if("gui" IN_LIST T_LABELS OR "gl" IN_LIST T_LABELS)
    set(per_suite)
  endif()
  verdaxion_discover_tests(${T_NAME} ${per_suite}
    LABELS ${T_LABELS}
    ENVIRONMENT "VERDAXION_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data" ${T_ENVIRONMENT})
endfunction()

# verdaxion_path_definitions(FILES file ... DEFINITIONS NAME="path" ...)
# Hands paths of this checkout or build to the sources that use them, not to
# their whole program: a path differs between clones, and a source compiled
# with one misses the compiler cache in every other clone.
function(verdaxion_path_definitions)
  cmake_parse_arguments(P "" "" "FILES;DEFINITIONS" ${ARGN})
  set_property(SOURCE ${P_FILES} APPEND PROPERTY COMPILE_DEFINITIONS ${P_DEFINITIONS})
endfunction()

# verdaxion_bench(NAME name DIR dir [EXCLUDE ...] LIBS ...)
function(verdaxion_bench)
  cmake_parse_arguments(B "" "NAME;DIR" "LIBS;EXCLUDE" ${ARGN})
  verdaxion_glob(srcs "${B_DIR}" EXCLUDE ${B_EXCLUDE})
  if(NOT srcs)
    return()
  endif()
  add_executable(${B_NAME} ${srcs})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# verdaxion_library(NAME name DIR dir [EXCLUDE ...] [INCLUDE dir] [LIBS ...])
# A static library of the folder's sources; an interface target while the folder
# has none yet, so that dependants link either way.
function(verdaxion_library)
  cmake_parse_arguments(L "" "NAME;DIR;INCLUDE" "EXCLUDE;LIBS" ${ARGN})
  verdaxion_glob(srcs "${L_DIR}" EXCLUDE ${L_EXCLUDE})
  if(srcs)
    add_library(${L_NAME} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${L_NAME} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(L_INCLUDE)
    target_include_directories(${L_NAME} ${scope} "${L_INCLUDE}")
  endif()
  target_link_libraries(${L_NAME} ${scope} ${L_LIBS})
endfunction()
