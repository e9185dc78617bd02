# Holds the includes of src/ and tests/ to the tree the libraries are linked in:
#   app -> windows (roster, designer, printing, navigator) -> widgets -> render -> model
#       -> platform -> common, with platform/widgets (Qt dialogs, printer, scroll bars) beside
#   render, used by widgets and above.
# A folder may include its own headers and those of the folders below it, never those of a
# folder above or beside it. The linker cannot see this (every library has src/ as its include
# root), so a window reaching into another window's files would otherwise go unnoticed until the
# two could no longer be built apart.
#
# Run as: cmake -DSOURCE_DIR=<repository> -P layers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "layers.cmake needs -DSOURCE_DIR=<repository>")
endif()

# Longer folder names first, so that platform/widgets is not taken for platform.
set(layers platform/widgets common platform model render widgets
    roster designer printing navigator app)

set(below_common "")
set(below_platform common)
set(below_platform/widgets common platform)
set(below_model common platform)
set(below_render common platform model)
set(below_widgets common platform platform/widgets model render)
set(windows roster designer printing navigator)
foreach(window IN LISTS windows)
  set(below_${window} ${below_widgets} widgets)
endforeach()
set(below_app ${below_widgets} widgets ${windows})

# The layer a path inside src/ or tests/ belongs to, or "" for files at the top.
function(layer_of path result)
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${layer}/")
      set(${result} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(root src tests)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/${root}
       ${SOURCE_DIR}/${root}/*.h ${SOURCE_DIR}/${root}/*.cpp)
  foreach(file IN LISTS files)
    layer_of("${file}" own)
    if(own STREQUAL "")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      layer_of("${header}" used)
      if(used STREQUAL "" OR used STREQUAL own)
        continue()
      endif()
      if(NOT used IN_LIST below_${own})
        string(APPEND faults "\n  ${root}/${file} includes \"${header}\": ${own} may not use ${used}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the library tree:${faults}")
endif()
