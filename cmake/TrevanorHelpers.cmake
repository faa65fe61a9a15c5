# Shared build settings and the helpers that add test, benchmark and fuzz targets.

# Unity builds: a group of sources compiles as one, so the headers and the templates they
# instantiate are compiled once per group instead of once per file (most of a file's compile
# time here). Both configurations batch alike, so one set of file-local names has to stay clear
# of its neighbours'. Sources whose private helpers share a neighbour's names are listed in
# cmake/unity-standalone.txt and compile on their own.
option(TREVANOR_UNITY "Compile each target's sources in batches" ON)
set(TREVANOR_UNITY_BATCH 24 CACHE STRING "Sources per batch of a unity build")
# The application's batches are twice the default: each batch of screens spends much of its time
# on the Qt and core templates its neighbours instantiate too, so halving the batches of the large
# areas takes some four percent off the application's compile time in the sanitized build and
# eight in the optimised one, at up to a minute and a half for a one-file rebuild. The
# application's file-local helpers are named apart across each area for this.
set(TREVANOR_APP_UNITY_BATCH 48 CACHE STRING "Application sources per batch of a unity build")
# The core's batches are twice as large: its areas are many small files over the same templates
# (the JSON library, fmt, the standard containers), which each batch instantiates and compiles
# again, so halving the batches takes some thirty percent off the core's compile time in both
# configurations, at about a minute for a one-file rebuild of the sanitized core.
set(TREVANOR_CORE_UNITY_BATCH 48 CACHE STRING "Core library sources per batch of a unity build")
# Test files keep their code in a namespace of their own (named after the file), so their
# batches never clash and can be larger: most of a small test batch's time is the headers it
# parses and the templates it instantiates again (each batch of the Qt suites spends some fifteen
# seconds on what its neighbour compiles too). 56 puts the Qt suites in four batches and the
# largest core suite in two.
set(TREVANOR_TEST_UNITY_BATCH 56 CACHE STRING "Test sources per batch of a unity build")
# The fuzz targets keep their helpers in unnamed namespaces, under names their neighbours in a
# larger batch share.
set(TREVANOR_FUZZ_UNITY_BATCH 32 CACHE STRING "Fuzz replay sources per batch of a unity build")
# trevanor_unity(<target> [BATCH <sources per batch>] [WHOLE])
# WHOLE lets batches cross areas, for test files that keep their names in namespaces of their own.
# The batches are laid out once the target's folder is read, so that sources added and properties
# set after this call count as they would for CMake's own unity builds.
function(trevanor_unity target)
  if(NOT TREVANOR_UNITY)
    return()
  endif()
  cmake_parse_arguments(ARG "WHOLE" "BATCH" "" ${ARGN})
  set(batch_size ${TREVANOR_UNITY_BATCH})
  if(ARG_BATCH)
    set(batch_size ${ARG_BATCH})
  endif()
  # A deferred call reads its arguments when it runs: pass the values, not this call's variables.
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL trevanor_unity_batches [[${target}]] [[${batch_size}]] [[${ARG_WHOLE}]])")
endfunction()

# A generated source is written only when it changes, so that a fresh configure recompiles nothing.
function(trevanor_write_if_changed file text)
  set(old "")
  if(EXISTS "${file}")
    file(READ "${file}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${file}" "${text}")
  endif()
endfunction()

# A batch is a generated source that includes its members by their path in the checkout, not
# their absolute path: the compiler cache then takes the objects of one checkout for those of
# any other (each helper's worktree, a fresh clone), as it does for the sources compiled alone.
function(trevanor_unity_batches target batch_size whole)
  # Batches never cross an area (a folder under ostrakel/ or trevanor/, with its sub-folders):
  # the sources of one area share their helpers' habits, and a file's unnamed-namespace helpers
  # then meet only its neighbours'. Every batch costs the headers it parses, so an area's
  # sub-folders share batches, and an area is cut into batches of equal size.
  set(list_file "${PROJECT_SOURCE_DIR}/cmake/unity-standalone.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}")
  file(STRINGS "${list_file}" standalone REGEX "^[^#]")
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(keys "")
  foreach(src ${sources})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    if(relative IN_LIST standalone OR relative MATCHES "^\\.\\./")
      continue()
    endif()
    # What CMake's own batches leave out: a source with flags of its own, or marked to stay out.
    # A source another target of the folder has batched is marked as a header there, for every
    # target of the folder, so it goes into this target's batches too.
    get_property(batched DIRECTORY "${source_dir}" PROPERTY TREVANOR_BATCHED_SOURCES)
    set(own "")
    foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_DEFINITIONS
        COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
      if(value AND NOT (property STREQUAL "HEADER_FILE_ONLY" AND path IN_LIST batched))
        set(own "${property}")
      endif()
    endforeach()
    if(own)
      continue()
    endif()
    string(REPLACE "/" ";" parts "${relative}")
    list(LENGTH parts depth)
    set(area_depth 2)
    if(relative MATCHES "^tests/")
      set(area_depth 3)
    endif()
    if(depth LESS_EQUAL area_depth)
      math(EXPR area_depth "${depth} - 1")
    endif()
    list(SUBLIST parts 0 ${area_depth} area)
    string(JOIN "_" key ${area})
    if(whole)
      set(key "${target}")
    endif()
    string(MAKE_C_IDENTIFIER "${key}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
      list(APPEND keys ${key})
    endif()
    list(APPEND sources_${key} "${path}")
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
  set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
  # Headers every batch reads first, after the precompiled header (TREVANOR_UNITY_PRELUDE).
  get_target_property(prelude ${target} TREVANOR_UNITY_PRELUDE)
  set(prelude_text "")
  if(prelude)
    foreach(header ${prelude})
      string(APPEND prelude_text "#include ${header}\n")
    endforeach()
  endif()
  # The meta-object code of a source's header (trevanor_moc) follows the source in its batch.
  get_target_property(moc_headers ${target} TREVANOR_MOC_HEADERS)
  foreach(key ${keys})
    math(EXPR batches "(${count_${key}} + ${batch_size} - 1) / ${batch_size}")
    set(index 0)
    foreach(path ${sources_${key}})
      math(EXPR batch "${index} * ${batches} / ${count_${key}}")
      math(EXPR index "${index} + 1")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      string(APPEND text_${key}_${batch} "#include \"${relative}\"\n")
      string(REGEX REPLACE "\\.cpp$" ".hpp" header "${relative}")
      if(moc_headers AND header IN_LIST moc_headers)
        get_filename_component(header_dir "${header}" DIRECTORY)
        get_filename_component(header_stem "${header}" NAME_WE)
        string(APPEND text_${key}_${batch} "#include \"${header_dir}/moc_${header_stem}.cpp\"\n")
        set_property(TARGET ${target} APPEND PROPERTY TREVANOR_MOC_BATCHED "${header}")
      endif()
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES
        HEADER_FILE_ONLY ON)
      set_property(DIRECTORY "${source_dir}" APPEND PROPERTY TREVANOR_BATCHED_SOURCES "${path}")
    endforeach()
    math(EXPR last "${batches} - 1")
    foreach(batch RANGE ${last})
      set(file "${batch_dir}/${key}_${batch}.cxx")
      trevanor_write_if_changed("${file}"
        "// Generated: one batch of ${target}'s sources.\n${prelude_text}${text_${key}_${batch}}")
      target_sources(${target} PRIVATE "${file}")
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES TREVANOR_BATCHED ON)
endfunction()

# A batched source is marked as a header for its whole folder: a target of that folder that does
# not batch would then silently leave it out. Checked once every folder is read.
function(trevanor_unity_check dir)
  get_property(batched DIRECTORY "${dir}" PROPERTY TREVANOR_BATCHED_SOURCES)
  if(batched)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(other ${targets})
      get_target_property(type ${other} TYPE)
      get_target_property(batches ${other} TREVANOR_BATCHED)
      if(type STREQUAL "INTERFACE_LIBRARY" OR batches)
        continue()
      endif()
      get_target_property(sources ${other} SOURCES)
      foreach(src ${sources})
        get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${dir}")
        if(path IN_LIST batched)
          message(FATAL_ERROR "${other} compiles ${src}, which a batched target of its folder "
            "includes in a batch: batch ${other} too (trevanor_unity) or move the source")
        endif()
      endforeach()
    endforeach()
  endif()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    trevanor_unity_check("${sub}")
  endforeach()
endfunction()
if(TREVANOR_UNITY)
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL trevanor_unity_check
    "${PROJECT_SOURCE_DIR}")
endif()

# mold links the large sanitized libraries and the many test executables several times faster
# than the default linker.
find_program(TREVANOR_MOLD mold)
if(TREVANOR_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=mold)
endif()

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
  # Test code (targets marked with trevanor_test_code: the core suites and the fuzz replays)
  # compiles with AddressSanitizer only: the undefined-behaviour checks belong to the product,
  # and in the tests' own heavy template code they cost more than a third of the test build. The
  # product keeps both, and so do the Qt suites, which compile as the application's code to share
  # its precompiled header (the checks cost them little). The application's code (marked with trevanor_app_code) leaves out the
  # null and alignment checks at each member access and reference binding: together they cost a
  # third of its compile time, and its only reinterpreted buffers are bytes and Qt's aligned
  # image lines; the core keeps every check.
  target_compile_options(trevanor_sanitize INTERFACE -fsanitize=address
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:TREVANOR_TEST_CODE>>>:-fsanitize=undefined;-fno-sanitize-recover=undefined>"
    "$<$<BOOL:$<TARGET_PROPERTY:TREVANOR_APP_CODE>>:-fno-sanitize=null,alignment>"
    -fno-omit-frame-pointer)
  target_link_options(trevanor_sanitize INTERFACE -fsanitize=address,undefined)
endif()

# trevanor_test_code(<targets...>): the targets hold test code, not product code.
function(trevanor_test_code)
  set_target_properties(${ARGN} PROPERTIES TREVANOR_TEST_CODE ON)
endfunction()

# trevanor_app_code(<targets...>): the targets hold the application's code, not the core's.
function(trevanor_app_code)
  set_target_properties(${ARGN} PROPERTIES TREVANOR_APP_CODE ON)
endfunction()

# Debug info goes to .dwo files beside the objects instead of being copied into every test
# executable: the test build shrinks by gigabytes and links faster.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-gsplit-dwarf)
  # The sanitized test build keeps line tables only: enough for every sanitizer report and
  # backtrace, at a fraction of the compile time and disk of full debug info.
  if(TREVANOR_SANITIZE)
    add_compile_options(-g1)
  endif()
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

# The application's sources and the Qt suites share one precompiled header of the Qt modules
# they all parse: most of a screen's compile time went to reading them.
set(TREVANOR_QT_PCH
  <QtCore> <QtGui> <QtWidgets> <nlohmann/json.hpp> <fmt/format.h>
  <algorithm> <cmath> <cstdint> <functional> <limits> <map> <memory> <optional> <set>
  <string> <string_view> <vector>)
# The core records most screens and suites read. The state's headers stay out: a change to one
# road of the state would rebuild every object, and each road's header is cheap to parse.
# Named by their path in the checkout, as the batches name their sources (trevanor_unity).
set(TREVANOR_CORE_PCH [["trevanor/state/core_records.hpp"]])

# The checkout's paths for the suites (tests/support/checkout_paths.hpp), in one object.
macro(trevanor_checkout_paths)
  if(NOT TARGET trevanor_checkout_paths)
    set(paths_source "${PROJECT_BINARY_DIR}/tests/checkout_paths.cpp")
    file(GENERATE OUTPUT "${paths_source}" CONTENT
"// Generated: where this checkout's test data and sources are.
#include \"tests/support/checkout_paths.hpp\"

namespace trevanor_checkout {
const char* const testDataDir = \"${PROJECT_SOURCE_DIR}/tests/data\";
const char* const sourceDir = \"${PROJECT_SOURCE_DIR}\";
const char* const stagedResources = \"${TREVANOR_STAGED_RESOURCES}\";
} // namespace trevanor_checkout
")
    add_library(trevanor_checkout_paths OBJECT "${paths_source}")
    target_include_directories(trevanor_checkout_paths PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(trevanor_checkout_paths PRIVATE trevanor_warnings)
  endif()
endmacro()

# trevanor_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>])
# Adds a GoogleTest executable and registers it with CTest as one test.
function(trevanor_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ostrakel GTest::gtest GTest::gmock GTest::gtest_main
    trevanor_warnings trevanor_sanitize ${ARG_LIBS})
  trevanor_test_code(${name})
  trevanor_checkout_paths()
  target_link_libraries(${name} PRIVATE trevanor_checkout_paths)
  if(TARGET trevanor_test_pch)
    target_precompile_headers(${name} REUSE_FROM trevanor_test_pch)
  endif()
  trevanor_unity(${name} BATCH ${TREVANOR_TEST_UNITY_BATCH})
  # A fixture over a file-local type is flagged only inside a batch, where GCC takes the test file
  # for a header.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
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
  # Each benchmark file keeps its code in a namespace named after it (trevanor_bench::<stem>).
  trevanor_unity(${name})
endfunction()

# The fuzz targets' shared precompiled header (the replay build only: libFuzzer builds compile
# with flags of their own).
set(TREVANOR_FUZZ_PCH
  <nlohmann/json.hpp> <fmt/format.h>
  <algorithm> <cstddef> <cstdint> <map> <memory> <optional> <string> <string_view> <vector>)

# The replay entry point and the precompiled header the g++ replays share.
macro(trevanor_fuzz_replay_support)
  if(NOT TARGET trevanor_fuzz_replay)
    add_library(trevanor_fuzz_replay OBJECT ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp
      ${PROJECT_SOURCE_DIR}/fuzz/replay_corpus.cpp)
    target_include_directories(trevanor_fuzz_replay PRIVATE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(trevanor_fuzz_replay PRIVATE trevanor_warnings trevanor_sanitize)
    trevanor_test_code(trevanor_fuzz_replay)
  endif()
  # The heavy headers every fuzz target parses, compiled once for all of them.
  if(NOT TARGET trevanor_fuzz_pch)
    add_library(trevanor_fuzz_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/support/pch_anchor.cpp)
    target_link_libraries(trevanor_fuzz_pch PRIVATE ostrakel trevanor_warnings
      trevanor_sanitize)
    target_precompile_headers(trevanor_fuzz_pch PRIVATE ${TREVANOR_FUZZ_PCH})
    trevanor_test_code(trevanor_fuzz_pch)
  endif()
endmacro()

# trevanor_add_fuzz_replays(TARGETS <names...> DIRECTORY <dir>)
# Under g++ the fuzz targets <dir>/<name>_fuzz.cpp replay their seed corpora <dir>/corpus/<name>
# from one executable, each target's entry point renamed after it, and compiled in batches:
# built one executable each, they spent most of their time on the same headers and links. Each
# target stays a test of its own, fuzz_<name>.
function(trevanor_add_fuzz_replays)
  cmake_parse_arguments(ARG "" "DIRECTORY" "TARGETS" ${ARGN})
  trevanor_fuzz_replay_support()
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/replay")
  set(entries "")
  set(declarations "")
  set(rows "")
  foreach(name ${ARG_TARGETS})
    set(entry "${generated}/${name}_entry.cpp")
    file(CONFIGURE OUTPUT "${entry}" CONTENT
"// Generated: the fuzz target ${name} under a name of its own.
#ifndef TREVANOR_FUZZ_SHARED_REPLAY
#define TREVANOR_FUZZ_SHARED_REPLAY
#endif
#define LLVMFuzzerTestOneInput trevanor_fuzz_${name}
#include \"${ARG_DIRECTORY}/${name}_fuzz.cpp\"
#undef LLVMFuzzerTestOneInput
")
    list(APPEND entries "${entry}")
    string(APPEND declarations
      "extern \"C\" int trevanor_fuzz_${name}(const std::uint8_t* data, std::size_t size);\n")
    string(APPEND rows "    {\"${name}\", trevanor_fuzz_${name}},\n")
  endforeach()
  list(LENGTH ARG_TARGETS count)
  set(table "${generated}/replay_table.cpp")
  file(CONFIGURE OUTPUT "${table}" CONTENT
"// Generated: the fuzz targets replayed by fuzz_replay.
#include \"fuzz/replay_corpus.hpp\"

${declarations}
namespace trevanor_fuzz {

const ReplayTarget replayTargets[] = {
${rows}};
const std::size_t replayTargetCount = ${count};

} // namespace trevanor_fuzz
")
  add_executable(fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/replay_all_main.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/replay_corpus.cpp "${table}" ${entries})
  target_include_directories(fuzz_replay PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(fuzz_replay PRIVATE ostrakel trevanor_warnings trevanor_sanitize)
  trevanor_test_code(fuzz_replay)
  target_precompile_headers(fuzz_replay REUSE_FROM trevanor_fuzz_pch)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/fuzz/replay_all_main.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/replay_corpus.cpp "${table}" TARGET_DIRECTORY fuzz_replay
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  if(TREVANOR_UNITY)
    set_target_properties(fuzz_replay PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${TREVANOR_FUZZ_UNITY_BATCH})
  endif()
  foreach(name ${ARG_TARGETS})
    # Each replay also checks that it leaves nothing behind in the temporary folders.
    add_test(NAME fuzz_${name} COMMAND bash "${PROJECT_SOURCE_DIR}/fuzz/replay_leaves_nothing.sh"
      $<TARGET_FILE:fuzz_replay> ${name} "${ARG_DIRECTORY}/corpus/${name}")
  endforeach()
endfunction()

# trevanor_add_fuzz(<name> SOURCES <files...> CORPUS <dir> [OWN_FLAGS])
# Under g++ the target replays its seed corpus as an ordinary test; with TREVANOR_FUZZ
# (clang) it links libFuzzer instead. OWN_FLAGS: the target adds compile flags or libraries of
# its own, so it cannot share the precompiled header.
function(trevanor_add_fuzz name)
  cmake_parse_arguments(ARG "OWN_FLAGS" "CORPUS" "SOURCES" ${ARGN})
  if(TREVANOR_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ostrakel trevanor_warnings)
  else()
    trevanor_fuzz_replay_support()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ostrakel trevanor_warnings trevanor_sanitize
      trevanor_fuzz_replay)
    trevanor_test_code(${name})
    if(NOT ARG_OWN_FLAGS)
      target_precompile_headers(${name} REUSE_FROM trevanor_fuzz_pch)
    endif()
    add_test(NAME ${name} COMMAND bash "${PROJECT_SOURCE_DIR}/fuzz/replay_leaves_nothing.sh"
      $<TARGET_FILE:${name}> ${ARG_CORPUS})
  endif()
endfunction()
