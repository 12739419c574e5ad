# Tests the concern-folder order of cmake/CheckLayering.cmake on small trees of its own: a
# library "model" whose README states the order "a < b, c < d", beside a library "core" that
# states none and whose folders include each other. Each case adds one file to that tree and
# tells whether the check passes, and what its failure says.
# Usage: cmake -DQB_CHECK=<CheckLayering.cmake> -DQB_WORK_DIR=<empty scratch folder> -P CheckLayeringTest.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT QB_CHECK OR NOT QB_WORK_DIR)
  message(FATAL_ERROR "QB_CHECK and QB_WORK_DIR must be set")
endif()

set(_tree "${QB_WORK_DIR}/tree")

function(make_tree)
  file(REMOVE_RECURSE "${_tree}")
  file(WRITE "${_tree}/model/README.md" "# model/\n\nInside the library the concerns build on each other in this order, without loops between files:\na < b, c < d.\n")
  file(WRITE "${_tree}/model/a/A.h" "#pragma once\n")
  file(WRITE "${_tree}/model/b/B.h" "#pragma once\n#include \"model/a/A.h\"\n")
  file(WRITE "${_tree}/model/c/C.h" "#pragma once\n#include \"model/a/A.h\"\n")
  file(WRITE "${_tree}/model/d/D.h" "#pragma once\n#include \"model/b/B.h\"\n#include \"model/c/C.h\"\n")
  file(WRITE "${_tree}/model/d/internal/DI.h" "#pragma once\n#include \"model/d/D.h\"\n")
  file(WRITE "${_tree}/model/tests/DTest.cpp" "#include \"model/d/internal/DI.h\"\n")
  file(WRITE "${_tree}/core/x/X.h" "#pragma once\n#include \"core/y/Y.h\"\n")
  file(WRITE "${_tree}/core/y/Y.h" "#pragma once\n#include \"core/x/X.h\"\n")
endfunction()

# name | added file | its include ("" for none) | PASS or the text the failure holds
set(_cases
  "the tree as it is|||PASS"
  "a later folder includes an earlier one|model/d/D2.cpp|model/a/A.h|PASS"
  "a private header of its own concern|model/d/D3.cpp|model/d/internal/DI.h|PASS"
  "an earlier folder includes a later one|model/a/A2.cpp|model/b/B.h|model/a/A2.cpp: includes model/b/B.h, but model/a/ may not include model/b/ (it comes later in the order of model/README.md)"
  "a folder includes one of its own rank|model/b/B2.cpp|model/c/C.h|model/b/B2.cpp: includes model/c/C.h, but model/b/ may not include model/c/ (they share a rank in the order of model/README.md)"
  "a folder the order does not name|model/e/E.h||model/README.md: the order of the concern folders does not name model/e/"
  "a library without an order is not checked inside|core/x/X2.cpp|core/y/Y.h|PASS")

set(_failed "")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _file)
  list(GET _parts 2 _inc)
  list(GET _parts 3 _expect)
  make_tree()
  if(NOT _file STREQUAL "")
    if(_inc STREQUAL "")
      file(WRITE "${_tree}/${_file}" "#pragma once\n")
    else()
      file(WRITE "${_tree}/${_file}" "#include \"${_inc}\"\n")
    endif()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DQB_SOURCE_DIR=${_tree} -P "${QB_CHECK}"
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(_expect STREQUAL "PASS")
    if(NOT _rc EQUAL 0)
      string(APPEND _failed "  ${_name}: the check failed:\n${_err}\n")
    endif()
  else()
    string(FIND "${_err}" "${_expect}" _at)
    if(_rc EQUAL 0)
      string(APPEND _failed "  ${_name}: the check passed\n")
    elseif(_at EQUAL -1)
      string(APPEND _failed "  ${_name}: the failure does not say \"${_expect}\":\n${_err}\n")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${_tree}")

if(NOT _failed STREQUAL "")
  message(FATAL_ERROR "The layering check answered wrongly:\n${_failed}")
endif()
list(LENGTH _cases _n)
message(STATUS "Layering check: ${_n} cases as expected")
