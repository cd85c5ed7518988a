# The source checks of the test suite:
#   cmake -DQMZ3_SOURCE_DIR=<repository> [-DQMZ3_CHECK=includes|lists] -P cmake/CheckSources.cmake
#
# 1. Every quoted include under src/ points down the layer order of cmake/Layers.cmake: a file of
#    folder X includes only the folders X may use (an include without a folder is X's own).
# 2. Every .cpp and .h under src/, tests/, bench/ and tools/ is named in the CMakeLists.txt of its
#    folder or of a folder above it, so that no file is silently left out of the build.
cmake_minimum_required(VERSION 3.25)
if(NOT QMZ3_SOURCE_DIR)
  get_filename_component(QMZ3_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/Layers.cmake")

set(failures 0)

# 1. Includes.
if(NOT QMZ3_CHECK OR QMZ3_CHECK STREQUAL "includes")
file(GLOB_RECURSE sources RELATIVE "${QMZ3_SOURCE_DIR}/src" "${QMZ3_SOURCE_DIR}/src/*.cpp"
     "${QMZ3_SOURCE_DIR}/src/*.h")
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  file(STRINGS "${QMZ3_SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"/]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)/[^\"/]+\".*" "\\1" target "${line}")
    qmz3_layer_allows("${folder}" "${target}" allowed)
    if(allowed STREQUAL "unknown")
      message(NOTICE "src/${source}: includes \"${target}/\", a folder missing from cmake/Layers.cmake")
      math(EXPR failures "${failures} + 1")
    elseif(NOT allowed)
      message(NOTICE "src/${source}: ${folder} may not include ${target} (layer order in cmake/Layers.cmake)")
      math(EXPR failures "${failures} + 1")
    elseif(NOT target STREQUAL folder)
      # The folder's library must link what it includes: its CMakeLists.txt names it in USES.
      if(NOT DEFINED uses_${folder})
        set(uses_${folder} "")
        if(EXISTS "${QMZ3_SOURCE_DIR}/src/${folder}/CMakeLists.txt")
          file(STRINGS "${QMZ3_SOURCE_DIR}/src/${folder}/CMakeLists.txt" uses_line REGEX "^[ \t]*USES[ \t]")
          string(REGEX REPLACE "^[ \t]*USES[ \t]+" "" uses_line "${uses_line}")
          string(REGEX REPLACE "[ \t]+" ";" uses_${folder} "${uses_line}")
        endif()
      endif()
      list(FIND uses_${folder} "${target}" used)
      if(used EQUAL -1)
        message(NOTICE "src/${source}: includes ${target}/, which src/${folder}/CMakeLists.txt does not name in USES")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
  endforeach()
endforeach()
endif()

# 2. Every source file named by a CMakeLists.txt above it.
if(NOT QMZ3_CHECK OR QMZ3_CHECK STREQUAL "lists")
file(GLOB_RECURSE lists RELATIVE "${QMZ3_SOURCE_DIR}" "${QMZ3_SOURCE_DIR}/CMakeLists.txt"
     "${QMZ3_SOURCE_DIR}/src/CMakeLists.txt" "${QMZ3_SOURCE_DIR}/src/*/CMakeLists.txt"
     "${QMZ3_SOURCE_DIR}/tests/*CMakeLists.txt" "${QMZ3_SOURCE_DIR}/bench/*CMakeLists.txt"
     "${QMZ3_SOURCE_DIR}/tools/*CMakeLists.txt")
foreach(list IN LISTS lists)
  get_filename_component(dir "${list}" DIRECTORY)
  file(READ "${QMZ3_SOURCE_DIR}/${list}" content)
  # One name per token: the texts between blanks, brackets and quotes.
  string(REGEX REPLACE "#[^\n]*" "" content "${content}")
  string(REGEX REPLACE "[ \t\r\n()\"]+" ";" tokens "${content}")
  set(named_${dir} "${tokens}")
  list(APPEND list_dirs "${dir}")
endforeach()
set(unlisted "")
foreach(top IN ITEMS src tests bench tools)
  file(GLOB_RECURSE files RELATIVE "${QMZ3_SOURCE_DIR}" "${QMZ3_SOURCE_DIR}/${top}/*.cpp"
       "${QMZ3_SOURCE_DIR}/${top}/*.h")
  foreach(file IN LISTS files)
    set(found FALSE)
    get_filename_component(dir "${file}" DIRECTORY)
    while(dir)
      list(FIND list_dirs "${dir}" at)
      if(NOT at EQUAL -1)
        file(RELATIVE_PATH rel "${QMZ3_SOURCE_DIR}/${dir}" "${QMZ3_SOURCE_DIR}/${file}")
        list(FIND named_${dir} "${rel}" hit)
        if(NOT hit EQUAL -1)
          set(found TRUE)
          break()
        endif()
      endif()
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
    if(NOT found)
      message(NOTICE "${file}: not named in any CMakeLists.txt of its folder or above")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} problem(s) in the layering or the source lists")
endif()
message(STATUS "No problem found")
