# Replays a fuzz target's corpus with a fresh temporary folder of its own and fails when the
# replay fails or leaves anything behind in that folder.
#   cmake -DTARGET=<replay program> -DCORPUS=<corpus folder> -DTEMP=<fresh folder> -P ReplayLeavesNoFiles.cmake
file(REMOVE_RECURSE "${TEMP}")
file(MAKE_DIRECTORY "${TEMP}")
set(ENV{TMPDIR} "${TEMP}")
execute_process(COMMAND "${TARGET}" "${CORPUS}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "replay of ${CORPUS} failed: ${result}")
endif()
file(GLOB left "${TEMP}/*")
if(left)
  message(FATAL_ERROR "replay left files behind: ${left}")
endif()
file(REMOVE_RECURSE "${TEMP}")
