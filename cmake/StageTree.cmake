# Brings the staged tree back to the state it ships in, whatever ran the program from it since the
# last build: the masters as generated (running the program stores the build machine's project
# folder in 鉄骨基本情報.SD3, the master editors change others), without journals beside them, and
# no lock file in TEMP from a program that is no longer running. Projects in DATA and work copies in
# TEMP are the user's and stay.
#
#   cmake -DSHIPPED_MST=<generated masters> -DSTAGE_DIR=<root>/QMZ3 -P StageTree.cmake

if(NOT SHIPPED_MST OR NOT STAGE_DIR)
  message(FATAL_ERROR "StageTree.cmake needs SHIPPED_MST and STAGE_DIR")
endif()

file(MAKE_DIRECTORY "${STAGE_DIR}/MST" "${STAGE_DIR}/ST/DATA" "${STAGE_DIR}/ST/TEMP" "${STAGE_DIR}/ST/SYSTEM")

file(GLOB shipped "${SHIPPED_MST}/*.SD3")
foreach(master ${shipped})
  get_filename_component(name "${master}" NAME)
  set(staged "${STAGE_DIR}/MST/${name}")
  # A journal left by a program killed while writing the staged copy must not be replayed into the
  # shipped one.
  file(REMOVE "${staged}-journal")
  file(COPY_FILE "${master}" "${staged}" ONLY_IF_DIFFERENT)
endforeach()

# QLockFile writes the owner's process id on the first line. A killed owner may linger a moment as
# a zombie until its parent reaps it; it runs no more.
set(lock "${STAGE_DIR}/ST/TEMP/.qmz3st.lock")
if(EXISTS "${lock}")
  file(STRINGS "${lock}" owner LIMIT_COUNT 1)
  set(running FALSE)
  if(owner MATCHES "^[0-9]+$" AND EXISTS "/proc/${owner}/stat")
    file(READ "/proc/${owner}/stat" stat)
    if(NOT stat MATCHES "\\) Z ")
      set(running TRUE)
    endif()
  endif()
  if(NOT running)
    file(REMOVE "${lock}")
  endif()
endif()
