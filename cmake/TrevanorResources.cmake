# Assembles the core library's resource bundle in the build tree: a copy of every file of
# resources/ except the catalogue sources, plus the catalogue arrays generated from
# resources/catalog/*.json. Target `trevanor_resources`; folder TREVANOR_STAGED_RESOURCES.

set(TREVANOR_STAGED_RESOURCES "${PROJECT_BINARY_DIR}/resources")
set(_res_source "${PROJECT_SOURCE_DIR}/resources")

file(GLOB_RECURSE _res_all CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE "${_res_source}"
  "${_res_source}/*")
list(SORT _res_all)

set(_res_catalogs)
set(_res_plain)
set(_res_plain_abs)
foreach(rel IN LISTS _res_all)
  if(rel MATCHES "^catalog/")
    if(rel MATCHES "^catalog/[^/]+\\.json$")
      list(APPEND _res_catalogs "${_res_source}/${rel}")
    else()
      message(FATAL_ERROR "resources/${rel}: only catalogue files (*.json) belong in resources/catalog")
    endif()
  else()
    list(APPEND _res_plain "${rel}")
    list(APPEND _res_plain_abs "${_res_source}/${rel}")
  endif()
endforeach()

set(_res_generated_names ru.json en.json de.json es.json zh.json zh-Hant.json source-ids.json)
set(_res_generated)
foreach(name IN LISTS _res_generated_names)
  if(name IN_LIST _res_plain)
    message(FATAL_ERROR "resources/${name} would hide the generated catalogue; author texts in resources/catalog/ instead")
  endif()
  list(APPEND _res_generated "${TREVANOR_STAGED_RESOURCES}/${name}")
endforeach()

add_custom_command(
  OUTPUT ${_res_generated}
  COMMAND trevanor_catalog_gen --out "${TREVANOR_STAGED_RESOURCES}" ${_res_catalogs}
  DEPENDS trevanor_catalog_gen ${_res_catalogs}
  COMMENT "Generating the text catalogues"
  VERBATIM)

# The list of staged files is a file of its own, rewritten only when it changes, so adding or
# removing a resource re-runs the staging even when the new file is older than the stamp.
set(_res_list_file "${PROJECT_BINARY_DIR}/resources-staged.txt")
string(REPLACE ";" "\n" _res_list_text "${_res_plain}")
set(_res_old_list "")
if(EXISTS "${_res_list_file}")
  file(READ "${_res_list_file}" _res_old_list)
endif()
if(NOT _res_old_list STREQUAL "${_res_list_text}\n")
  file(WRITE "${_res_list_file}" "${_res_list_text}\n")
endif()

set(_res_stamp "${PROJECT_BINARY_DIR}/resources-staged.stamp")
string(REPLACE ";" "|" _res_keep "${_res_generated_names}")
add_custom_command(
  OUTPUT "${_res_stamp}"
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${_res_source}" "-DTARGET=${TREVANOR_STAGED_RESOURCES}"
          "-DLIST=${_res_list_file}" "-DKEEP=${_res_keep}" "-DSTAMP=${_res_stamp}"
          -P "${PROJECT_SOURCE_DIR}/cmake/StageResources.cmake"
  DEPENDS "${_res_list_file}" ${_res_plain_abs} ${_res_generated}
          "${PROJECT_SOURCE_DIR}/cmake/StageResources.cmake"
  COMMENT "Staging the resource bundle"
  VERBATIM)

add_custom_target(trevanor_resources ALL DEPENDS ${_res_generated} "${_res_stamp}")
