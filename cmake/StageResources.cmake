# Script: mirrors the listed files of SOURCE into TARGET, removes staged files that are no
# longer listed (except the generated names in KEEP, separated by "|") and touches STAMP.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${LIST}" files)
string(REPLACE "|" ";" KEEP "${KEEP}")
file(MAKE_DIRECTORY "${TARGET}")
foreach(rel IN LISTS files)
  if(NOT rel STREQUAL "")
    get_filename_component(dir "${TARGET}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SOURCE}/${rel}" "${TARGET}/${rel}" ONLY_IF_DIFFERENT)
  endif()
endforeach()

file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${TARGET}" "${TARGET}/*")
foreach(rel IN LISTS staged)
  if(NOT rel IN_LIST files AND NOT rel IN_LIST KEEP)
    file(REMOVE "${TARGET}/${rel}")
  endif()
endforeach()

file(TOUCH "${STAMP}")
