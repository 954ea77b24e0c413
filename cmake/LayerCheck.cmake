# Fails when a lower layer includes a header of a higher one:
#   cmake -DSOURCE_DIR=<tree> -P LayerCheck.cmake
# Each rule names a folder and the folders above it; a header of a higher
# folder is known by its file name, as the code includes it.
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(settings app/pages/settings)
set(rules
  "devicecodec:app,sonalib,oqtxapi"
  "sonalib:app"
  "oqtxapi:app"
  "${settings}:app/engine,app/workbook,app/shell,app/views,app/pages"
  "app/workbook:app/engine,app/shell,app/views,app/pages"
  "app/engine:app/shell,app/views,app/pages"
)

function(headers_of out folders)
  set(names)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found LIST_DIRECTORIES false "${SOURCE_DIR}/${folder}/*.h")
    foreach(header IN LISTS found)
      # The settings library sits under the pages but below everything else.
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${header}")
      if(rel MATCHES "^${settings}/")
        continue()
      endif()
      get_filename_component(name "${header}" NAME)
      list(APPEND names "${name}")
    endforeach()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

set(violations 0)
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 lower)
  list(GET parts 1 higher)
  string(REPLACE "," ";" higher "${higher}")
  headers_of(forbidden "${higher}")
  if(NOT forbidden)
    continue()
  endif()
  # A header that also exists in the lower folder is its own.
  file(GLOB_RECURSE own LIST_DIRECTORIES false "${SOURCE_DIR}/${lower}/*.h")
  foreach(header IN LISTS own)
    get_filename_component(name "${header}" NAME)
    list(REMOVE_ITEM forbidden "${name}")
  endforeach()
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
    "${SOURCE_DIR}/${lower}/*.h" "${SOURCE_DIR}/${lower}/*.cpp" "${SOURCE_DIR}/${lower}/*.c")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")
      get_filename_component(name "${included}" NAME)
      if(name IN_LIST forbidden)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
        message(SEND_ERROR "${rel} includes ${included}, a header above ${lower}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layers")
endif()
message(STATUS "Layers hold")
