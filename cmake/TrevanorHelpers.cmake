# Shared build settings and the helpers that add test, benchmark and fuzz targets.

add_library(trevanor_warnings INTERFACE)
target_compile_options(trevanor_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wformat=2 -Wcast-qual -Wold-style-cast -Wundef)
if(TREVANOR_WERROR)
  target_compile_options(trevanor_warnings INTERFACE -Werror)
endif()

add_library(trevanor_sanitize INTERFACE)
if(TREVANOR_FUZZ)
  # Coverage for the whole core, so libFuzzer is guided by the code under test.
  target_compile_options(trevanor_sanitize INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(trevanor_sanitize INTERFACE -fsanitize=address,undefined)
elseif(TREVANOR_SANITIZE)
  target_compile_options(trevanor_sanitize INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(trevanor_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# Debug info goes to .dwo files beside the objects instead of being copied into every test
# executable: the test build shrinks by gigabytes and links faster.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-gsplit-dwarf)
endif()

# The sanitized core is built at -Og so that the planners run fast enough under the tests
# (-O1 costs half as much again to compile for little run time); test sources stay at -O0,
# which halves their compile time.
add_library(trevanor_core_opt INTERFACE)
if(TREVANOR_SANITIZE AND NOT TREVANOR_FUZZ AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_options(trevanor_core_opt INTERFACE -Og)
endif()

# Test sources share one precompiled header of the heavy third-party headers they all parse.
set(TREVANOR_TEST_PCH
  <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <fmt/format.h>
  <algorithm> <cmath> <cstdint> <functional> <limits> <map> <memory> <optional> <set>
  <string> <string_view> <vector>)

# trevanor_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>])
# Adds a GoogleTest executable and registers it with CTest as one test.
function(trevanor_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ostrakel GTest::gtest GTest::gmock GTest::gtest_main
    trevanor_warnings trevanor_sanitize ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    TREVANOR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  if(TARGET trevanor_test_pch)
    target_precompile_headers(${name} REUSE_FROM trevanor_test_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(ARG_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()

# trevanor_add_bench(<name> SOURCES <files...>)
function(trevanor_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ostrakel benchmark::benchmark benchmark::benchmark_main
    trevanor_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bench")
endfunction()

# trevanor_add_fuzz(<name> SOURCES <files...> CORPUS <dir>)
# Under g++ the target replays its seed corpus as an ordinary test; with TREVANOR_FUZZ
# (clang) it links libFuzzer instead.
function(trevanor_add_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES" ${ARGN})
  if(TREVANOR_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ostrakel trevanor_warnings)
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name} PRIVATE ostrakel trevanor_warnings trevanor_sanitize)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
  endif()
endfunction()
