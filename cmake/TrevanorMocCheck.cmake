# Run by the build (trevanor_moc): fails when a file that moc skipped declares a class for it now,
# and marks the configuration stale so that the next build configures again.
#   cmake -DLIST=<file of paths> -DSTALE=<configure dependency> -DSTAMP=<stamp> -P <this file>
include("${CMAKE_CURRENT_LIST_DIR}/TrevanorMocClasses.cmake")
file(STRINGS "${LIST}" paths)
set(added "")
foreach(path ${paths})
  if(EXISTS "${path}")
    file(STRINGS "${path}" classes REGEX "${TREVANOR_MOC_CLASS_REGEX}")
    if(classes)
      list(APPEND added "${path}")
    endif()
  endif()
endforeach()
if(added)
  list(JOIN added "\n  " names)
  file(WRITE "${STALE}" "${names}\n")
  message(FATAL_ERROR "These files declare a class for moc now, which the build configured "
    "without:\n  ${names}\nBuild again: the build configures itself anew and runs moc over them.")
endif()
file(TOUCH "${STAMP}")
