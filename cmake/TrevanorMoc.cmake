# Meta-object code for the Qt targets, generated without following includes.
#
# CMake's AUTOMOC hands moc every include directory of the target, and moc then reads each
# header a file includes, the standard library's and Qt's among them: some 0.4 CPU-seconds per
# file, over four CPU-minutes a build for the application's and the suites' six hundred files,
# though moc's output depends only on the file itself and on the macros in force. Here moc reads
# the file alone, with the macros of the compiler and of the target's Qt modules dumped once per
# target (under Q_MOC_RUN, as moc defines it), so the conditions a class may test (QT_CONFIG,
# QT_VERSION) still hold; a run costs a few hundredths of a second. Macros of our own headers are
# not seen: classes that moc reads do not build their declarations from them.
#
# trevanor_moc(<target> MODULES <Qt modules...>), called after trevanor_unity(<target>) if at all.
# Every header among the target's sources that declares a class for moc gets its meta-object code
# in moc_<name>.cpp. That code compiles in the batch of the header's own source, which has read
# the header and what it includes already; the code of the other headers compiles in one unit for
# the target. Every source that declares such a class includes "<file stem>.moc" after it, as with
# AUTOMOC; the stems of those sources differ within a target.
#
# Which files declare such a class is read when the build is configured: moc over the others
# costs a tenth of a CPU-minute a build for nothing. A file that starts to declare one is caught
# by a check that runs before the target's compiles (a few milliseconds, when one of those files
# changed): it stops the build with a message naming the file and marks the configuration stale,
# so that the next build configures again and runs moc over it.
include(TrevanorMocClasses)
set(TREVANOR_MOC_CHECK_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TrevanorMocCheck.cmake")

function(trevanor_moc target)
  cmake_parse_arguments(ARG "" "" "MODULES" ${ARGN})
  set(moc_dir "${CMAKE_CURRENT_BINARY_DIR}/moc/${target}")
  set(moc_exe "$<TARGET_FILE:Qt6::moc>")

  # The macros moc sees: the compiler's, the target's definitions and its Qt modules'.
  set(umbrella "${moc_dir}/qt_macros.cpp")
  set(text "// Generated: the Qt modules whose macros ${target}'s meta-object code reads.\n")
  foreach(module Core ${ARG_MODULES})
    string(APPEND text "#include <Qt${module}>\n")
  endforeach()
  trevanor_write_if_changed("${umbrella}" "${text}")
  set(macros "${moc_dir}/qt_macros.h")
  # The compiler's own folders stay out: named again on the command line they break the
  # standard library's #include_next.
  set(implicit "")
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" dir "${dir}")
    list(APPEND implicit "${dir}")
  endforeach()
  list(JOIN implicit "|" implicit)
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(includes "$<FILTER:${includes},EXCLUDE,^(${implicit})/?$>")
  set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  add_custom_command(OUTPUT "${macros}"
    COMMAND "${CMAKE_CXX_COMPILER}" -std=c++${CMAKE_CXX_STANDARD} -dM -E -DQ_MOC_RUN
      "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
      "$<$<BOOL:${includes}>:-isystem;$<JOIN:${includes},;-isystem;>>"
      "${umbrella}" -o "${macros}"
    DEPENDS "${umbrella}"
    COMMENT "Collecting the Qt macros for ${target}'s meta-object code"
    COMMAND_EXPAND_LISTS VERBATIM)

  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(outputs "")
  set(headers "")
  set(stems "")
  set(without "")
  foreach(src ${sources})
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${source_dir}")
    string(FIND "${path}" "${PROJECT_BINARY_DIR}/" in_build)
    if(NOT path MATCHES "\\.(hpp|cpp)$" OR in_build EQUAL 0)
      continue()
    endif()
    file(STRINGS "${path}" classes REGEX "${TREVANOR_MOC_CLASS_REGEX}")
    if(NOT classes)
      list(APPEND without "${path}")
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    get_filename_component(relative_dir "${relative}" DIRECTORY)
    get_filename_component(stem "${path}" NAME_WE)
    if(path MATCHES "\\.hpp$")
      # Named by the checkout-relative path of the header, as the batches name their sources,
      # so the objects are the same for any checkout.
      set(output "${moc_dir}/${relative_dir}/moc_${stem}.cpp")
      set(prefix -p "${relative_dir}")
      list(APPEND headers "${relative}")
    else()
      if(stem IN_LIST stems)
        message(FATAL_ERROR "${target}: two sources named ${stem}.cpp would share ${stem}.moc")
      endif()
      list(APPEND stems "${stem}")
      set(output "${moc_dir}/${stem}.moc")
      set(prefix "")
    endif()
    add_custom_command(OUTPUT "${output}"
      COMMAND "${moc_exe}" --no-notes --include "${macros}" ${prefix} "${path}" -o "${output}"
      DEPENDS "${path}" "${macros}" "${moc_exe}"
      COMMENT "moc ${relative}"
      VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  # The files moc skips, checked again whenever one of them changes.
  if(without)
    set(list_file "${moc_dir}/without_classes.txt")
    list(JOIN without "\n" text)
    trevanor_write_if_changed("${list_file}" "${text}\n")
    set(stale "${moc_dir}/classes_added.txt")
    if(NOT EXISTS "${stale}")
      file(TOUCH "${stale}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${stale}")
    set(stamp "${moc_dir}/without_classes.stamp")
    add_custom_command(OUTPUT "${stamp}"
      COMMAND "${CMAKE_COMMAND}" "-DLIST=${list_file}" "-DSTALE=${stale}" "-DSTAMP=${stamp}"
        -P "${TREVANOR_MOC_CHECK_SCRIPT}"
      DEPENDS ${without} "${list_file}" "${TREVANOR_MOC_CHECK_SCRIPT}"
        "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TrevanorMocClasses.cmake"
      COMMENT "Checking that ${target}'s files without meta-object code still declare no class"
      VERBATIM)
    list(APPEND outputs "${stamp}")
  endif()
  # Listed as headers, so that every compile of the target waits for them.
  set_source_files_properties(${outputs} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PRIVATE "${moc_dir}")
  set_target_properties(${target} PROPERTIES TREVANOR_MOC_HEADERS "${headers}")
  # After the batches, which take the code of their own sources' headers.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL trevanor_moc_unit [[${target}]]
    [[${moc_dir}]] [[Core;${ARG_MODULES}]])")
endfunction()

# The unit of the headers' code that no batch took.
function(trevanor_moc_unit target moc_dir modules)
  get_target_property(headers ${target} TREVANOR_MOC_HEADERS)
  get_target_property(batched ${target} TREVANOR_MOC_BATCHED)
  if(batched)
    list(REMOVE_ITEM headers ${batched})
  endif()
  if(NOT headers)
    return()
  endif()
  # moc reads no Qt header, so the types that Qt's headers ask the meta-object code to see
  # (Q_MOC_INCLUDE) come with the modules.
  set(text "// Generated: the meta-object code of ${target}'s headers that no batch compiles.\n")
  foreach(module ${modules})
    string(APPEND text "#include <Qt${module}>\n")
  endforeach()
  foreach(header ${headers})
    get_filename_component(dir "${header}" DIRECTORY)
    get_filename_component(stem "${header}" NAME_WE)
    string(APPEND text "#include \"${dir}/moc_${stem}.cpp\"\n")
  endforeach()
  set(unit "${moc_dir}/moc_unit.cpp")
  trevanor_write_if_changed("${unit}" "${text}")
  target_sources(${target} PRIVATE "${unit}")
  set_source_files_properties("${unit}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
