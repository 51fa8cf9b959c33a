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
# GC_LINKER=mold links through mold where it is installed (scripts/setup installs it): a
# sanitized test program links in seconds, in a fraction of the memory. It is not the
# default: this mold cannot pack relocations (below), and without them a sanitized build
# with its benchmarks takes 35 GB of disk instead of about 10.
set(GC_LINKER "default" CACHE STRING "Linker: mold (when found) or default")
find_program(GC_MOLD mold)
if(GC_LINKER STREQUAL "mold" AND GC_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  target_link_options(gc_options INTERFACE -fuse-ld=mold)
  set(GC_USES_MOLD ON)
endif()
# Sanitized builds carry millions of data pointers: pack their relocations (this mold
# writes packed relocations without the C library's version mark, which the loader then
# refuses, so only with the toolchain's linker).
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

# gc_add_tests(<target> DIR <dir> DEPS <target>... [ENVIRONMENT <var=value>...] [COST <n>])
# COST puts a program's tests first in a parallel run: a fresh clone has no timings yet, and
# a long test started last is the whole run's tail.
function(gc_add_tests target)
  cmake_parse_arguments(T "" "DIR;COST" "DEPS;ENVIRONMENT" ${ARGN})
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
  set(props)
  if(T_ENVIRONMENT)
    string(REPLACE ";" "\\;" env "${T_ENVIRONMENT}")
    list(APPEND props ENVIRONMENT "${env}")
  endif()
  if(T_COST)
    list(APPEND props COST ${T_COST})
  endif()
  if(props)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
