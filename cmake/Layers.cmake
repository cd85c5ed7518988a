# The folders of src/ from the ground up. Each folder may use only the folders before it; a ui/
# folder may use its own core, the core folders before it, and the ui/ folders before it. This
# list is the one place the order is written: the build refuses a library that links upwards, and
# the include check of the test suite (cmake/CheckSources.cmake) refuses an include that points
# upwards. A new subsystem takes its place here before its folder gets a CMakeLists.txt.
# A subsystem of several concerns keeps each in a room of its own, a folder inside it listed here
# by its path (exchange/lha, with its windows in exchange/lha/ui); rooms stand in the order like
# any folder, and the subsystem's folder itself holds no sources.
set(QMZ3_LAYERS
    common
    db
    project
    checks
    sheets
    overview
    calc
    print
    reports
    lists
    settings
    masters
    exchange/lha
    exchange/jet
    exchange/backup
    exchange/exports
    exchange/ver2
    exchange/docking
    exchange/cards
    btrieve
    shell
    app)

# Sets <out> to TRUE when folder <from> (for example "sheets", "sheets/ui" or the room
# "exchange/lha/ui") may include or link folder <to>, FALSE otherwise, and to "unknown" when either
# folder is not in the list (a subsystem's own folder, "exchange", is not: its rooms are).
function(qmz3_layer_allows from to out)
  string(REGEX REPLACE "/ui$" "" from_base "${from}")
  string(REGEX REPLACE "/ui$" "" to_base "${to}")
  set(from_ui FALSE)
  set(to_ui FALSE)
  if(NOT from STREQUAL from_base)
    set(from_ui TRUE)
  endif()
  if(NOT to STREQUAL to_base)
    set(to_ui TRUE)
  endif()
  list(FIND QMZ3_LAYERS "${from_base}" from_index)
  list(FIND QMZ3_LAYERS "${to_base}" to_index)
  if(from_index EQUAL -1 OR to_index EQUAL -1 OR from_base STREQUAL "app" AND from_ui OR to_base STREQUAL "app" AND to_ui)
    set(${out} unknown PARENT_SCOPE)
    return()
  endif()
  if(from_base STREQUAL "app")
    # The composition root knows every window.
    set(${out} TRUE PARENT_SCOPE)
  elseif(to_ui AND NOT from_ui)
    # The core never uses windows.
    set(${out} FALSE PARENT_SCOPE)
  elseif(to_ui AND from_ui)
    if(to_index LESS_EQUAL from_index)
      set(${out} TRUE PARENT_SCOPE)
    else()
      set(${out} FALSE PARENT_SCOPE)
    endif()
  elseif(to_index LESS_EQUAL from_index)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The library of a folder: qmz3_sheets for sheets, qmz3_sheets_ui for sheets/ui,
# qmz3_exchange_lha_ui for exchange/lha/ui.
function(qmz3_layer_target folder out)
  string(REPLACE "/" "_" target "qmz3_${folder}")
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# qmz3_add_layer(<folder> [USES <folder>...] [LIBS <target>...] SOURCES <file>...)
# One static library per folder of src/. USES names the folders whose headers the sources
# include; each must stand below <folder> in QMZ3_LAYERS, or the configuration stops. LIBS are
# the outside libraries the folder itself uses.
function(qmz3_add_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBS;SOURCES")
  if(NOT folder MATCHES "/ui$|^app$" AND arg_LIBS MATCHES "Qt6::(Widgets|PrintSupport)")
    message(FATAL_ERROR "src/${folder} is a core folder: windows belong in src/${folder}/ui")
  endif()
  qmz3_layer_target(${folder} target)
  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  foreach(used IN LISTS arg_USES)
    qmz3_layer_allows(${folder} ${used} allowed)
    if(NOT allowed STREQUAL "TRUE")
      message(FATAL_ERROR "src/${folder} may not use src/${used}: see the layer order in cmake/Layers.cmake")
    endif()
    qmz3_layer_target(${used} used_target)
    target_link_libraries(${target} PUBLIC ${used_target})
  endforeach()
  if(arg_LIBS)
    target_link_libraries(${target} PUBLIC ${arg_LIBS})
  endif()
endfunction()
