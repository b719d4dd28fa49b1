# Run by CTest before the tests (see orvel_test): lists the suites of a GoogleTest executable and
# writes one CTest test per suite, named "<Suite>.*", that runs every case of the suite in one
# process. The list is read from the program itself, as the per-case discovery reads it, so no
# case is left out however it is declared (typed and value-parameterised instances included).
#
# orvel_write_suite_tests(EXECUTABLE <path> WORKING_DIR <dir> CTEST_FILE <file>
#                         LABEL <label> TIMEOUT <seconds> ENVIRONMENT <NAME=value>...)
function(orvel_write_suite_tests)
  cmake_parse_arguments(ARG "" "EXECUTABLE;WORKING_DIR;CTEST_FILE;LABEL;TIMEOUT" "ENVIRONMENT" ${ARGN})
  execute_process(
    COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${ARG_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ARG_EXECUTABLE} failed (${result}):\n${output}")
  endif()
  # A suite's line starts in the first column and ends its name with a dot ("Suite.",
  # "Prefix/Suite.", "Suite/0.  # TypeParam = int"); the cases below it are indented.
  string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\." heads "${output}")
  set(script "")
  foreach(head IN LISTS heads)
    string(STRIP "${head}" suite)
    string(REGEX REPLACE "\\.$" "" suite "${suite}")
    string(APPEND script
      "add_test([==[${suite}.*]==] [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}.*]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIR}]==]"
      " ENVIRONMENT [==[${ARG_ENVIRONMENT}]==] TIMEOUT ${ARG_TIMEOUT} LABELS ${ARG_LABEL})\n")
  endforeach()
  if(script STREQUAL "")
    message(FATAL_ERROR "${ARG_EXECUTABLE} lists no test suite:\n${output}")
  endif()
  file(WRITE "${ARG_CTEST_FILE}" "${script}")
endfunction()
