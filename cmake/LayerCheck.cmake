# Fails when a folder includes a header of a folder it may not use:
#   cmake -DSOURCE_DIR=<tree> -P LayerCheck.cmake
# Each floor names the folders below it that it may include from; everything
# else of the tree (the floors above, and siblings such as views and pages) is
# forbidden. The device session is for the window alone: the shell, the views
# and the pages follow it through what the window connects, never by a call. An include is resolved as the compiler would find it: beside the
# including file first, then by its path (with any folders it names) among the
# tree's headers. A header found in the file's own floor or an allowed one is
# fine; one found only elsewhere is reported.
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(below_engine "app/settings,app/workbook,devicecodec,sonalib")
set(floors
  "app/settings:"
  "app/workbook:"
  "devicecodec:"
  "sonalib:devicecodec"
  "oqtxapi:"
  "app/engine:${below_engine}"
  "app/session:${below_engine},app/engine"
  "app/shell:${below_engine},app/engine"
  "app/views:${below_engine},app/engine,app/shell"
  "app/pages:${below_engine},app/engine,app/shell"
  "app/window:${below_engine},app/engine,app/session,app/shell,app/views,app/pages"
)

set(floor_names)
foreach(floor IN LISTS floors)
  string(REGEX REPLACE ":.*$" "" name "${floor}")
  list(APPEND floor_names "${name}")
endforeach()

# The floor a path relative to the tree lies in, or "" outside every floor.
function(floor_of out rel)
  set(found "")
  foreach(name IN LISTS floor_names)
    if(rel MATCHES "^${name}/")
      set(found "${name}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Every header of every floor, relative to the tree, listed by file name.
foreach(name IN LISTS floor_names)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${name}/*.h")
  foreach(header IN LISTS found)
    get_filename_component(base "${header}" NAME)
    list(APPEND "headers_named_${base}" "${header}")
  endforeach()
endforeach()

set(violations 0)
foreach(floor IN LISTS floors)
  string(REGEX REPLACE ":.*$" "" lower "${floor}")
  string(REGEX REPLACE "^[^:]*:" "" allowed "${floor}")
  string(REPLACE "," ";" allowed "${allowed}")
  list(APPEND allowed "${lower}")
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
    "${SOURCE_DIR}/${lower}/*.h" "${SOURCE_DIR}/${lower}/*.cpp" "${SOURCE_DIR}/${lower}/*.c")
  foreach(source IN LISTS sources)
    get_filename_component(source_dir "${source}" DIRECTORY)
    file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")
      # Beside the including file, as a quoted include is found first.
      get_filename_component(beside "${SOURCE_DIR}/${source_dir}/${included}" ABSOLUTE)
      set(candidates)
      if(EXISTS "${beside}" AND NOT IS_DIRECTORY "${beside}")
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${beside}")
        list(APPEND candidates "${rel}")
      else()
        get_filename_component(base "${included}" NAME)
        foreach(header IN LISTS "headers_named_${base}")
          string(LENGTH "${header}" header_length)
          string(LENGTH "/${included}" tail_length)
          math(EXPR tail_start "${header_length} - ${tail_length}")
          if(header STREQUAL included)
            list(APPEND candidates "${header}")
          elseif(tail_start GREATER_EQUAL 0)
            string(SUBSTRING "${header}" ${tail_start} -1 tail)
            if(tail STREQUAL "/${included}")
              list(APPEND candidates "${header}")
            endif()
          endif()
        endforeach()
      endif()
      if(NOT candidates)
        continue() # Qt, QCustomPlot, the system
      endif()
      set(ok FALSE)
      set(where "")
      foreach(candidate IN LISTS candidates)
        floor_of(candidate_floor "${candidate}")
        if(candidate_floor STREQUAL "" OR candidate_floor IN_LIST allowed)
          set(ok TRUE)
        else()
          set(where "${candidate_floor}")
        endif()
      endforeach()
      if(NOT ok)
        message(SEND_ERROR "${source} includes ${included}, a header of ${where}, which ${lower} may not use")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layers")
endif()
message(STATUS "Layers hold")
