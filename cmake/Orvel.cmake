# Helpers shared by every folder's CMakeLists.txt.

set(ORVEL_WARNINGS -Wall -Wextra)

# Every function in a section of its own, so that the program's link can lay out the
# functions a start runs together (app/CMakeLists.txt). Not in the checkers' builds.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  set(ORVEL_FUNCTION_SECTIONS ON)
  add_compile_options(-ffunction-sections)
endif()

# orvel_library(<target> SOURCES ... [LIBS ...])
# A static library whose public include root is the repository root, so that
# headers are included as "folder/Header.h" everywhere.
function(orvel_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_options(${target} PRIVATE ${ORVEL_WARNINGS})
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# orvel_test(<name> SOURCES ... [LIBS ...])
# A GoogleTest executable; every test case becomes a CTest test, except in a program of unit
# tests alone, where every suite does (below).
# Widget tests run under the offscreen platform, never on a real display;
# ORVEL_TEST_DATA_DIR names tests/data.
# Each test case carries one label, from what its source file does:
#   screen      drives the real program on a virtual X display (xdotool, Xvfb);
#   end-to-end  starts the real program (a script, its channel, a client);
#   unit        everything else, which runs in seconds.
# `ctest -L unit` is the quick loop; the whole suite runs before committing.
function(orvel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Qt6::Core Qt6::Network Qt6::Test)
  # The shared fixtures, found the same way inside and outside CTest.
  target_compile_definitions(${name} PRIVATE ORVEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # Under the checkers a test's own code is built unoptimised, without the fuzzers' coverage and
  # without the undefined-behaviour checks: it compiles in well under half the time, and the code
  # under test keeps all three (the address checks stay on the test's own code too).
  # Linked at a fixed address: a test program holds all the libraries it tests, and as a
  # position-independent program its loader fixed up hundreds of thousands of addresses (955,000
  # in orvel_app_tests) in every one of the suite's two thousand processes before its first test.
  if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    target_compile_options(${name} PRIVATE -O0 -fno-sanitize=fuzzer-no-link -fno-sanitize=undefined)
    target_link_options(${name} PRIVATE -no-pie)
  endif()

  orvel_test_suites_by_label("${ARG_SOURCES}" screen_suites end_to_end_suites)
  set(discover_options DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # A test's limit is for a test that hangs. The heaviest tests (drawings of tens of megabytes
  # opened under memory limits) take minutes when the machine runs other work beside them, and
  # the checked build runs several times slower again, so one generous limit serves both builds.
  set(test_timeout 900)
  set(test_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${test_timeout})

  # A program of unit tests alone runs each suite in one process, a CTest test named "<Suite>.*"
  # (the output names each case that failed). Such a case takes milliseconds, and its own process
  # cost far more: under the checkers a start and the leak scan at the exit take about 0.4 s of
  # processor time, most of the suite's unit time when each of 1,500 cases had a process.
  if(NOT screen_suites AND NOT end_to_end_suites)
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
    set(helper "${PROJECT_SOURCE_DIR}/cmake/OrvelGTestSuites.cmake")
    file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  if(NOT EXISTS [==[${base}_suites.cmake]==] OR
     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR
     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN [==[${helper}]==] OR
     NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include([==[${helper}]==])
    orvel_write_suite_tests(EXECUTABLE [==[$<TARGET_FILE:${name}>]==]
      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==] CTEST_FILE [==[${base}_suites.cmake]==]
      LABEL unit TIMEOUT ${test_timeout} ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  include([==[${base}_suites.cmake]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
    return()
  endif()
  set(others "")
  foreach(label screen end-to-end)
    string(REPLACE "-" "_" list_name "${label}_suites")
    if(NOT ${list_name})
      continue()
    endif()
    orvel_gtest_filter(filter ${${list_name}})
    set(label_properties "")
    if(label STREQUAL "screen")
      # test.sh runs two tests per processor, as most tests wait for a program
      # they started. A screen test keeps a processor busy of its own while it
      # draws (its X server, the program, the tools taking shots), so test.sh
      # runs no more of them at once than the machine has processors: each takes
      # one of the "screens" test.sh offers, one a processor. It takes one test
      # slot like any other test, so the tests beside it fill the time it spends
      # waiting on what it started (as two slots, two screen tests left the rest
      # of a two-processor machine idle, and a screen test waited for two slots
      # to come free at once). Without test.sh's offer (a plain ctest) the
      # property is ignored.
      #
      # The costs order a run that has no times of its own yet (a fresh
      # clone, as CI's): the long tests start first, screen tests before the
      # rest, so the quick ones fill the end instead of one long test running
      # on alone while the other processors wait.
      set(label_properties RESOURCE_GROUPS screens:1 COST 30)
    else()
      set(label_properties COST 10)
    endif()
    gtest_discover_tests(${name} ${discover_options} TEST_FILTER "${filter}"
      PROPERTIES ${test_properties} LABELS ${label} ${label_properties})
    list(APPEND others ${${list_name}})
  endforeach()
  # Unit tests are whatever is not named above, so no test case can fall between the labels.
  if(others)
    orvel_gtest_filter(filter ${others})
    set(filter "-${filter}")
  else()
    set(filter "*")
  endif()
  gtest_discover_tests(${name} ${discover_options} TEST_FILTER "${filter}"
    PROPERTIES ${test_properties} LABELS unit)
endfunction()

# orvel_test_suites_by_label(<sources> <screen_out> <end_to_end_out>)
# The names of the test suites defined in files that drive the program on a
# screen, and in files that start the program. A file counts by its own text
# and that of the test headers it includes (fixtures like ProgramOnScreen).
function(orvel_test_suites_by_label sources screen_out end_to_end_out)
  set(screen "")
  set(end_to_end "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(READ "${path}" text)
    set(scanned "${text}")
    string(REGEX MATCHALL "#include \"tests/[^\"]+\\.h\"" included "${text}")
    foreach(line IN LISTS included)
      string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" header "${line}")
      if(EXISTS "${PROJECT_SOURCE_DIR}/${header}")
        file(READ "${PROJECT_SOURCE_DIR}/${header}" header_text)
        string(APPEND scanned "${header_text}")
      endif()
    endforeach()
    if(scanned MATCHES "ProgramOnScreen|VirtualDisplay" OR text MATCHES "xdotool")
      set(kind screen)
    elseif(scanned MATCHES "ORVEL_BUILD_BIN_DIR|OrvelProgramPath|PrivateProgramHome")
      set(kind end_to_end)
    else()
      continue()
    endif()
    string(REGEX MATCHALL "(TEST|TEST_F|TEST_P)\\([ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*" found "${text}")
    foreach(match IN LISTS found)
      string(REGEX REPLACE ".*\\([ \t\r\n]*" "" suite "${match}")
      list(APPEND ${kind} ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES screen)
  list(REMOVE_DUPLICATES end_to_end)
  # A suite split over both kinds of file is labelled by its heavier side.
  if(screen)
    list(REMOVE_ITEM end_to_end ${screen})
  endif()
  set(${screen_out} "${screen}" PARENT_SCOPE)
  set(${end_to_end_out} "${end_to_end}" PARENT_SCOPE)
endfunction()

# orvel_gtest_filter(<out> <suite>...): a GoogleTest filter for every case of
# the suites, value-parameterised instances ("Prefix/Suite.Case/0") included.
function(orvel_gtest_filter out)
  set(patterns "")
  foreach(suite IN LISTS ARGN)
    list(APPEND patterns "${suite}.*" "*/${suite}.*")
  endforeach()
  list(JOIN patterns ":" joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# orvel_bench(<name> SOURCES ... [LIBS ...])
function(orvel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_compile_options(${name} PRIVATE ${ORVEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Qt6::Core)
endfunction()

# Adds every folder below the calling one that holds a CMakeLists.txt, in name
# order: `RECURSE` reaches folders at any depth, without it only the direct ones.
function(orvel_add_listed_subfolders)
  cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS */CMakeLists.txt)
  else()
    file(GLOB lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS */CMakeLists.txt)
  endif()
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
