# The layers check: every #include "folder/…" of the source tree names a
# folder its own folder may use, by the one table cmake/layers.txt, and the
# README shows that same table.
#
# The top CMakeLists.txt calls zq_check_layers at configure time; the same
# file runs alone as a script, which is how its test runs it on a copy of the
# tree:
#
#   cmake -DZQ_SOURCE_ROOT=<tree> -P cmake/layers.cmake
#
# Every include is checked, then the configure stops with one line per
# include out of place: the file, what it includes, and the row it breaks.

cmake_minimum_required(VERSION 3.22)

# The README's copy of the table: the rows of the fenced block that follows
# this line.
set(ZQ_LAYERS_README_MARK "<!-- The table of layers: cmake/layers.txt -->")

# The rows of `text` (a table's lines): "unit: deps…" with the spaces made
# single, comments and empty lines left out. Sets <out>_units (in order) and
# <out>_rows (the normalised lines); each unit's deps in <out>_deps_<index>.
function(zq_layers_parse text source out)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE ";" "," text "${text}") # a list's separator in CMake
  string(REPLACE "\n" ";" lines "${text}")
  set(units "")
  set(rows "")
  set(index 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9_./-]+):(.*)$")
      message(FATAL_ERROR "${source}: the line \"${line}\" is not \"folder: folders it may include\"")
    endif()
    set(unit "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" deps)
    string(REGEX REPLACE "[ \t]+" ";" deps "${deps}")
    if(unit IN_LIST units)
      message(FATAL_ERROR "${source}: ${unit} has two rows")
    endif()
    foreach(dep IN LISTS deps)
      if(NOT dep STREQUAL "*" AND NOT dep IN_LIST units)
        message(FATAL_ERROR "${source}: the row of ${unit} names ${dep}, which is not on a line before it "
                            "(dependencies point one way: a folder uses only the layers under it)")
      endif()
    endforeach()
    string(REPLACE ";" " " depsText "${deps}")
    string(STRIP "${unit}: ${depsText}" row)
    list(APPEND rows "${row}")
    set(${out}_deps_${index} "${deps}" PARENT_SCOPE)
    list(APPEND units "${unit}")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out}_units "${units}" PARENT_SCOPE)
  set(${out}_rows "${rows}" PARENT_SCOPE)
endfunction()

# The unit of the table a path (from the source root) belongs to: the longest
# name that is the path itself, its folder, or its file name without the
# ending (game/gamecore for game/gamecore.h). Empty when none is.
function(zq_layers_unit path units out)
  set(found "")
  set(length 0)
  foreach(unit IN LISTS units)
    string(LENGTH "${unit}" unitLength)
    string(LENGTH "${path}" pathLength)
    if(pathLength LESS unitLength OR NOT unitLength GREATER length)
      continue()
    endif()
    string(SUBSTRING "${path}" 0 ${unitLength} head)
    if(NOT head STREQUAL unit)
      continue()
    endif()
    if(pathLength EQUAL unitLength)
      set(match TRUE)
    else()
      string(SUBSTRING "${path}" ${unitLength} 1 next)
      if(next STREQUAL "/" OR next STREQUAL ".")
        set(match TRUE)
      else()
        set(match FALSE)
      endif()
    endif()
    if(match)
      set(found "${unit}")
      set(length ${unitLength})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(zq_check_layers root)
  set(tableFile "${root}/cmake/layers.txt")
  set(readmeFile "${root}/README.md")
  file(READ "${tableFile}" tableText)
  zq_layers_parse("${tableText}" "cmake/layers.txt" table)

  # The README's copy: the same rows, in the same order.
  file(READ "${readmeFile}" readme)
  string(FIND "${readme}" "${ZQ_LAYERS_README_MARK}" mark)
  if(mark EQUAL -1)
    message(FATAL_ERROR "README.md does not show the table of layers (the line \"${ZQ_LAYERS_README_MARK}\" "
                        "before a fenced block with the rows of cmake/layers.txt)")
  endif()
  string(SUBSTRING "${readme}" ${mark} -1 readme)
  if(NOT readme MATCHES "\n```[a-z]*\n([^`]*)\n```")
    message(FATAL_ERROR "README.md: no fenced block after \"${ZQ_LAYERS_README_MARK}\"")
  endif()
  zq_layers_parse("${CMAKE_MATCH_1}" "README.md" readmeTable)
  if(NOT readmeTable_rows STREQUAL table_rows)
    string(REPLACE ";" "\n  " want "${table_rows}")
    message(FATAL_ERROR "README.md's table of layers differs from cmake/layers.txt; its rows should be:\n  ${want}")
  endif()

  # The folders and files of the tree that hold code: a folder without a row
  # is refused, so that a new one takes its place in the table. Hidden
  # folders and build folders are not the tree's.
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
  set(sources "")
  set(problems "")
  foreach(child IN LISTS children)
    if(child MATCHES "^\\." OR EXISTS "${root}/${child}/CMakeCache.txt"
       OR IS_DIRECTORY "${root}/${child}/CMakeFiles")
      continue()
    endif()
    if(IS_DIRECTORY "${root}/${child}")
      file(GLOB_RECURSE files RELATIVE "${root}"
           "${root}/${child}/*.h" "${root}/${child}/*.hpp" "${root}/${child}/*.cpp" "${root}/${child}/*.cc")
    elseif(child MATCHES "\\.(h|hpp|cpp|cc)$")
      set(files "${child}")
    else()
      continue()
    endif()
    if(files STREQUAL "")
      continue()
    endif()
    zq_layers_unit("${child}" "${table_units}" unit)
    if(unit STREQUAL "")
      list(APPEND problems "${child} holds code but has no row in cmake/layers.txt")
      continue()
    endif()
    list(APPEND sources ${files})
  endforeach()

  foreach(file IN LISTS sources)
    zq_layers_unit("${file}" "${table_units}" from)
    list(FIND table_units "${from}" fromIndex)
    set(allowed "${table_deps_${fromIndex}}")
    if("*" IN_LIST allowed)
      list(SUBLIST table_units 0 ${fromIndex} allowed)
    endif()
    file(STRINGS "${root}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
      set(target "${name}")
      if(target MATCHES "^\\.\\.?/")
        # Relative to the including file: where it lands in the tree.
        get_filename_component(folder "${root}/${file}" DIRECTORY)
        get_filename_component(absolute "${target}" ABSOLUTE BASE_DIR "${folder}")
        file(RELATIVE_PATH target "${root}" "${absolute}")
      endif()
      if(NOT target MATCHES "^([^/.][^/]*)/")
        continue() # a file beside it
      endif()
      set(folder "${CMAKE_MATCH_1}")
      if(NOT IS_DIRECTORY "${root}/${folder}")
        continue() # a folder on the target's own include path (tests/support/)
      endif()
      zq_layers_unit("${target}" "${table_units}" to)
      if(to STREQUAL "")
        list(APPEND problems "${file} includes \"${name}\": ${folder} has no row in cmake/layers.txt")
      elseif(NOT to STREQUAL from AND NOT to IN_LIST allowed)
        string(REPLACE ";" " " allowedText "${allowed}")
        if(allowedText STREQUAL "")
          set(allowedText "nothing")
        endif()
        list(APPEND problems "${file} includes \"${name}\": ${from} may include ${allowedText} (cmake/layers.txt), not ${to}")
      endif()
    endforeach()
  endforeach()

  if(problems)
    string(REPLACE ";" "\n  " problemsText "${problems}")
    message(FATAL_ERROR "Includes out of their layer:\n  ${problemsText}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT ZQ_SOURCE_ROOT)
    message(FATAL_ERROR "usage: cmake -DZQ_SOURCE_ROOT=<source tree> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  zq_check_layers("${ZQ_SOURCE_ROOT}")
  message(STATUS "The layers of ${ZQ_SOURCE_ROOT} agree with cmake/layers.txt")
endif()
