# Shared compile settings for every target of the project.
add_library(gc_options INTERFACE)
target_compile_options(gc_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports string concatenation as an overlapping memcpy at -O2 (a known false
  # positive in its own headers), which would drown real warnings in optimised builds.
  target_compile_options(gc_options INTERFACE -Wno-restrict)
endif()
if(GC_WERROR)
  target_compile_options(gc_options INTERFACE -Werror)
endif()
# Debug builds keep their debug sections compressed: a developer build is about a
# third of the disk, and sanitizer traces still resolve to lines.
target_compile_options(gc_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
target_link_options(gc_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
# The ASan builds (dev, ci) link through mold where it is installed (scripts/setup installs
# it): a sanitized test program links in seconds instead of minutes (the game tests: 5 s
# against 277 s with the toolchain's linker), in a fraction of the memory. Their programs
# are linked at a fixed address (-no-pie): a position-independent program carries one
# relative relocation per data pointer, millions under the sanitizers, and this mold cannot
# pack them (it writes packed relocations without the C library's version mark, which the
# loader refuses); a fixed-address program carries none and is as small as the packed one.
# GC_LINKER=default keeps the toolchain's linker. The ThreadSanitizer build keeps it too:
# its runtime expects a position-independent program.
set(GC_LINKER "auto" CACHE STRING "Linker of the ASan builds: auto (mold when found) or default")
find_program(GC_MOLD mold)
if(GC_SANITIZE AND GC_LINKER STREQUAL "auto" AND GC_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  target_link_options(gc_options INTERFACE -fuse-ld=mold
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
  set(GC_USES_MOLD ON)
endif()
# Sanitized builds on the toolchain's linker pack their relocations.
if((GC_SANITIZE OR GC_TSAN) AND NOT GC_USES_MOLD)
  target_link_options(gc_options INTERFACE -Wl,-z,pack-relative-relocs)
endif()
if(GC_SANITIZE)
  target_compile_options(gc_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(gc_options INTERFACE -fsanitize=address,undefined)
endif()
if(GC_BUILD_FUZZ)
  # Coverage for the fuzz targets in every library they read through.
  target_compile_options(gc_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(GC_TSAN)
  if(GC_SANITIZE)
    message(FATAL_ERROR "GC_TSAN and GC_SANITIZE cannot be on together")
  endif()
  target_compile_options(gc_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(gc_options INTERFACE -fsanitize=thread)
endif()

# Precompiled headers: what nearly every file of a big target parses anew otherwise (the
# standard library's containers and the message catalogue's records make up most of a
# feature file's compile). gc_precompile(<target> [STD] [CATALOGUE] [TESTS]) adds the
# standard library's, the catalogue's and the test framework's; GC_PCH=OFF turns them
# off (to check that every file includes what it uses).
option(GC_PCH "Precompile the headers nearly every file includes" ON)
function(gc_precompile target)
  cmake_parse_arguments(P "STD;CATALOGUE;TESTS" "" "" ${ARGN})
  if(NOT GC_PCH)
    return()
  endif()
  set(headers)
  if(P_STD)
    list(APPEND headers <algorithm> <array> <chrono> <cstdint> <functional> <map> <memory>
                        <optional> <set> <string> <string_view> <tuple> <unordered_map>
                        <utility> <variant> <vector>)
  endif()
  if(P_CATALOGUE)
    list(APPEND headers <trans/gen/Records.h> <trans/gen/RecordMeta.h> <trans/gen/Constants.h>)
  endif()
  if(P_TESTS)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# gc_add_layer(<target> DIRS <dir>... [DEPS <target>...])
# One static library per layer; sources are every .cpp under the given folders,
# so adding a module never means editing a build file. A layer's files include headers
# of src/ only from its own folders and those of the layers below it (its DEPS, and
# theirs): the build checks every .h and .cpp of the layer before compiling it.
function(gc_add_layer target)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;EXTRA" ${ARGN})
  set(srcs)
  set(folders)
  foreach(d IN LISTS L_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS "${d}/*.cpp")
    list(APPEND srcs ${s})
    get_filename_component(abs "${d}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${abs}")
    list(APPEND folders "${rel}")
  endforeach()
  set(reachable ${folders})
  foreach(dep IN LISTS L_DEPS)
    if(TARGET ${dep})
      get_target_property(below ${dep} GC_LAYER_FOLDERS)
      if(below)
        list(APPEND reachable ${below})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES reachable)
  list(APPEND srcs ${L_EXTRA})
  if(NOT srcs)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE gc_options ${L_DEPS})
    set_property(TARGET ${target} PROPERTY GC_LAYER_FOLDERS ${reachable})
    return()  # an empty layer so far; its users still see its include path and deps
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC gc_options ${L_DEPS})
  set_property(TARGET ${target} PROPERTY GC_LAYER_FOLDERS ${reachable})
  gc_check_layer_includes(${target} "${L_DIRS}" "${reachable}")
endfunction()

# The include check of one layer: a stamp made by cmake/CheckLayerIncludes.cmake over the
# layer's files, which the library waits for.
function(gc_check_layer_includes target dirs reachable)
  set(files)
  foreach(d IN LISTS dirs)
    file(GLOB_RECURSE f CONFIGURE_DEPENDS "${d}/*.h" "${d}/*.cpp")
    list(APPEND files ${f})
  endforeach()
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.cmake")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT
    "set(LAYER ${target})\nset(REACHABLE \"${reachable}\")\nset(FILES \"${files}\")\n" @ONLY)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp")
  set(script "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DSRC_ROOT=${PROJECT_SOURCE_DIR}/src
            -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} "${list_file}" "${script}"
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()

# The feature folders' check of one layer: no two folders of <dir> include each other (a
# stamp made by cmake/CheckFeaturePairs.cmake over every .h and .cpp under it), which the
# library waits for.
function(gc_check_feature_pairs target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*.h" "${dir}/*.cpp")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_pairs.cmake")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "set(FILES \"${files}\")\n" @ONLY)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_pairs.stamp")
  set(script "${PROJECT_SOURCE_DIR}/cmake/CheckFeaturePairs.cmake")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DGAME_ROOT=${dir} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${files} "${list_file}" "${script}"
    COMMENT "Checking that no two folders of ${target} include each other"
    VERBATIM)
  add_custom_target(${target}_pairs DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_pairs)
endfunction()

# gc_add_tests(<target> DIR <dir> DEPS <target>... [ENVIRONMENT <var=value>...] [COST <n>]
#              [EACH_TEST])
# Each test suite runs as one process, as one CTest test "<Suite>.*". COST puts a program's
# tests first in a parallel run: a fresh clone has no timings yet, and a long test started
# last is the whole run's tail. EACH_TEST runs each test in a process of its own instead.
function(gc_add_tests target)
  # COST: the program's tests' cost; SUITE_COSTS: "regex=cost" pairs for suites that take
  # minutes, so a fresh clone (no timings yet) starts them first instead of as its tail.
  cmake_parse_arguments(T "EACH_TEST" "DIR;COST" "DEPS;ENVIRONMENT;SUITE_COSTS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    GC_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    GC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gc_precompile(${target} STD TESTS)
  # One CTest test per suite (cmake/ListSuites.cmake), listed when the program is built.
  set(props "")
  if(T_ENVIRONMENT)
    string(APPEND props " ENVIRONMENT [==[${T_ENVIRONMENT}]==]")
  endif()
  if(T_COST)
    string(APPEND props " COST ${T_COST}")
  endif()
  set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suite_props.cmake")
  file(WRITE "${props_file}" "set(PROPS [===[${props}]===])\nset(SUITE_COSTS [===[${T_SUITE_COSTS}]===])\n")
  set(suites "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(each suite)
  if(T_EACH_TEST)
    set(each test)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "OUT=${suites}"
            -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}" -D "PROPS_FILE=${props_file}" -D "EACH=${each}"
            -P "${PROJECT_SOURCE_DIR}/cmake/ListSuites.cmake"
    BYPRODUCTS "${suites}" VERBATIM)
  # Until the program is built its suites are one failing placeholder, as CTest shows it.
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${include}"
    "if(EXISTS [==[${suites}]==])\n"
    "  include([==[${suites}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
