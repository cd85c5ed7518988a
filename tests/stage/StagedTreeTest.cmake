# The program is run from a staged tree and killed, as a user or a test run may leave it: the kill
# leaves the lock in TEMP, and a master saved from the run (here 鉄骨基本情報.SD3, changed by hand)
# differs from the shipped one. Staging again brings the tree back to its shipped state and keeps
# the user's projects and work copies.
#
#   cmake -DPROGRAM=<qmz3st> -DSHIPPED_MST=<generated masters> -DSTAGE_SCRIPT=<StageTree.cmake>
#         -DWORK=<scratch folder> -P StagedTreeTest.cmake

set(stage "${WORK}/QMZ3")
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSHIPPED_MST=${SHIPPED_MST} -DSTAGE_DIR=${stage}
                        -P "${STAGE_SCRIPT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "staging failed")
endif()
file(COPY "${PROGRAM}" DESTINATION "${stage}/ST")
get_filename_component(program_name "${PROGRAM}" NAME)
file(WRITE "${stage}/ST/DATA/利用者の物件.SD3" "a project of the user")
file(WRITE "${stage}/ST/TEMP/利用者の物件.SD3" "its work copy")

set(basic "${stage}/MST/鉄骨基本情報.SD3")
file(SHA256 "${basic}" shipped)
execute_process(COMMAND timeout -s KILL 8 "${stage}/ST/${program_name}"
                WORKING_DIRECTORY "${WORK}")
if(NOT EXISTS "${stage}/ST/TEMP/.qmz3st.lock")
  message(FATAL_ERROR "the run should have left its lock")
endif()
file(APPEND "${basic}" "saved by a master editor")

execute_process(COMMAND "${CMAKE_COMMAND}" -DSHIPPED_MST=${SHIPPED_MST} -DSTAGE_DIR=${stage}
                        -P "${STAGE_SCRIPT}" RESULT_VARIABLE rc)
file(SHA256 "${basic}" restaged)
if(NOT rc EQUAL 0 OR NOT restaged STREQUAL shipped)
  message(FATAL_ERROR "鉄骨基本情報.SD3 is not as shipped after staging")
endif()
if(EXISTS "${stage}/ST/TEMP/.qmz3st.lock")
  message(FATAL_ERROR "the lock of the killed program is still in TEMP")
endif()
foreach(kept "${stage}/ST/DATA/利用者の物件.SD3" "${stage}/ST/TEMP/利用者の物件.SD3")
  if(NOT EXISTS "${kept}")
    message(FATAL_ERROR "staging removed ${kept}")
  endif()
endforeach()

# The lock of a program that is still running stays.
file(WRITE "${stage}/ST/TEMP/.qmz3st.lock" "1\nqmz3st\n\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSHIPPED_MST=${SHIPPED_MST} -DSTAGE_DIR=${stage}
                        -P "${STAGE_SCRIPT}")
if(NOT EXISTS "${stage}/ST/TEMP/.qmz3st.lock")
  message(FATAL_ERROR "staging removed the lock of a running program")
endif()
file(REMOVE_RECURSE "${WORK}")
