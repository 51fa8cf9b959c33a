# Run after a test program is built (cmake -P): lists its test suites and writes one CTest
# test per suite, "<Suite>.*", into OUT, which CTest includes. One process per suite, not
# per test: a sanitized test program takes about a second of processor time to start and
# to check for leaks at exit, which for 2,500 tests was a quarter of the test run.
#   PROGRAM  the test program
#   OUT      the file to write
#   WORKDIR  the tests' working folder
#   EACH     optional: "test" writes one CTest test per test instead
#   PROPS_FILE  optional: a file setting PROPS, the properties of every test as CMake text,
#               and SUITE_COSTS, "regex=cost" pairs: a suite whose name matches a regex
#               gets that cost (the first match), so CTest starts it before cheaper ones
foreach(v PROGRAM OUT WORKDIR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "ListSuites: ${v} is not set")
  endif()
endforeach()
set(PROPS "")
set(SUITE_COSTS "")
if(DEFINED PROPS_FILE)
  include("${PROPS_FILE}")
endif()
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 60
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "ListSuites: ${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
set(suite "")
foreach(line IN LISTS lines)
  # A suite line is "Suite." or "Prefix/Suite/0.  # TypeParam = ..." at the start of a line;
  # its tests' lines are indented ("  Name" or "  Name/0  # GetParam() = ...").
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(EACH STREQUAL "test" OR suite MATCHES "^DISABLED_")
      continue()
    endif()
    set(name "${suite}.*")
  elseif(EACH STREQUAL "test" AND suite AND NOT suite MATCHES "^DISABLED_"
         AND line MATCHES "^  ([^ #]+)")
    set(name "${suite}.${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_1 MATCHES "^DISABLED_")
      continue()
    endif()
  else()
    continue()
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${name}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]")
  if(PROPS)
    string(APPEND script " ${PROPS}")
  endif()
  foreach(pair IN LISTS SUITE_COSTS)
    if(NOT pair MATCHES "^(.+)=([0-9]+)$")
      message(FATAL_ERROR "ListSuites: a suite cost is \"regex=cost\", not \"${pair}\"")
    endif()
    set(cost "${CMAKE_MATCH_2}")
    if(suite MATCHES "${CMAKE_MATCH_1}")
      string(APPEND script " COST ${cost}")
      break()
    endif()
  endforeach()
  string(APPEND script ")\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "ListSuites: ${PROGRAM} lists no test")
endif()
file(WRITE "${OUT}" "${script}")
