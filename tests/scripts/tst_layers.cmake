# The layers check (cmake/layers.cmake) run on copies of the source tree,
# each with one fault, and on the tree as it is:
#
#   cmake -DZQ_SOURCE_ROOT=<tree> -DZQ_WORK=<empty folder> -P tst_layers.cmake
cmake_minimum_required(VERSION 3.22)

set(checker "${ZQ_SOURCE_ROOT}/cmake/layers.cmake")
file(REMOVE_RECURSE "${ZQ_WORK}")
file(MAKE_DIRECTORY "${ZQ_WORK}/tree")

# The tree's code, its table and its README: what the check reads. Build
# folders inside the tree are not copied.
file(GLOB children LIST_DIRECTORIES true RELATIVE "${ZQ_SOURCE_ROOT}" "${ZQ_SOURCE_ROOT}/*")
foreach(child IN LISTS children)
  if(child MATCHES "^\\." OR EXISTS "${ZQ_SOURCE_ROOT}/${child}/CMakeCache.txt"
     OR IS_DIRECTORY "${ZQ_SOURCE_ROOT}/${child}/CMakeFiles")
    continue()
  endif()
  if(IS_DIRECTORY "${ZQ_SOURCE_ROOT}/${child}")
    file(COPY "${ZQ_SOURCE_ROOT}/${child}" DESTINATION "${ZQ_WORK}/tree"
         FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp" PATTERN "*.cpp" PATTERN "*.cc" PATTERN "layers.txt")
  elseif(child MATCHES "\\.(h|hpp|cpp|cc)$" OR child STREQUAL "README.md")
    file(COPY "${ZQ_SOURCE_ROOT}/${child}" DESTINATION "${ZQ_WORK}/tree")
  endif()
endforeach()

# Each case: a name, the file changed (from the tree's root), how (append a
# line, or replace a text with another), and what the check must say; an
# empty message means the check passes. Fields are separated by "|".
set(cases
  "the tree as it is|||||"
  "a build folder inside the tree, whose own code is not the tree's|build/CMakeFiles/compilerid.cpp|append|#include \"store/gamestore.h\"||"
  "the store included by the cards|cards/series.h|append|#include \"store/gamestore.h\"||cards/series.h includes \"store/gamestore.h\": cards may include core common (cmake/layers.txt), not store"
  "the store reached by a relative include|cards/sale.cpp|append|#include \"../store/gamestore.h\"||cards/sale.cpp includes \"../store/gamestore.h\": cards may include core common (cmake/layers.txt), not store"
  "the game core included by the evening, whose row has the rules of game/|evening/bote.h|append|#include \"game/gamecore.h\"||evening/bote.h includes \"game/gamecore.h\": evening may include core common game (cmake/layers.txt), not game/gamecore"
  "the domain's types including a layer above them|core/records.h|append|#include \"common/logging.h\"||core/records.h includes \"common/logging.h\": core may include nothing (cmake/layers.txt), not common"
  "the tests including the benchmarks, below them|tests/game/tst_rules.cpp|append|#include \"bench/bench_store.cpp\"||tests/game/tst_rules.cpp includes \"bench/bench_store.cpp\": tests may include"
  "a new folder of code without a row|extra/extra.h|append|#pragma once||extra holds code but has no row in cmake/layers.txt"
  "a row that names a folder below it|cmake/layers.txt|replace|common:          core|common:          core store|the row of common names store, which is not on a line before it"
  "the README's table apart from the build's|README.md|replace|central:         common store|central:         common store game|README.md's table of layers differs from cmake/layers.txt"
  "a README without the table|README.md|replace|<!-- The table of layers: cmake/layers.txt -->|<!-- -->|README.md does not show the table of layers"
)

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 how)
  list(GET fields 3 what)
  list(GET fields 4 with)
  list(GET fields 5 expected)
  math(EXPR index "${index} + 1")
  set(tree "${ZQ_WORK}/case${index}")
  file(COPY "${ZQ_WORK}/tree/" DESTINATION "${tree}")
  if(how STREQUAL "append")
    file(APPEND "${tree}/${file}" "\n${what}\n")
  elseif(how STREQUAL "replace")
    file(READ "${tree}/${file}" text)
    string(FIND "${text}" "${what}" at)
    if(at EQUAL -1)
      list(APPEND failures "${name}: ${file} has no \"${what}\" to change")
      continue()
    endif()
    string(REPLACE "${what}" "${with}" text "${text}")
    file(WRITE "${tree}/${file}" "${text}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DZQ_SOURCE_ROOT=${tree}" -P "${checker}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CMake wraps a message's long lines: compare with the spaces made single.
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${output}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: the check failed:\n${output}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failures "${name}: the check passed, and should have said \"${expected}\"")
  else()
    string(FIND "${said}" "${expected}" found)
    if(found EQUAL -1)
      list(APPEND failures "${name}: the check did not say \"${expected}\"; it said:\n${output}")
    endif()
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()

if(failures)
  string(REPLACE ";" "\n" failuresText "${failures}")
  message(FATAL_ERROR "${failuresText}")
endif()
message(STATUS "The layers check refuses every broken copy and passes the tree")
