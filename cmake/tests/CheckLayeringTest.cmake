# Tests the concern-folder order of cmake/CheckLayering.cmake on small trees of its own: a
# library "model" whose README states the order "a < b, c < d" and a window library
# "views/list" whose README states "base < lists". Each case adds one file to that tree (a
# README.md gets the case's text) and tells whether the check passes, and what its failure
# says. Then copies of the real views/list and app/shell pass, and fail once a loop is planted
# in them.
# Usage: cmake -DQB_CHECK=<CheckLayering.cmake> -DQB_WORK_DIR=<empty scratch folder>
#              -DQB_REAL_SOURCE_DIR=<the source tree> -P CheckLayeringTest.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT QB_CHECK OR NOT QB_WORK_DIR OR NOT QB_REAL_SOURCE_DIR)
  message(FATAL_ERROR "QB_CHECK, QB_WORK_DIR and QB_REAL_SOURCE_DIR must be set")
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
  file(WRITE "${_tree}/views/list/README.md" "# views/list/\n\nInside the library the concerns build on each other in this order, without loops between files:\nbase < lists.\n")
  file(WRITE "${_tree}/views/list/base/Base.h" "#pragma once\n")
  file(WRITE "${_tree}/views/list/lists/List.h" "#pragma once\n#include \"views/list/base/Base.h\"\n")
endfunction()

# name | added file | its include ("" for none) | PASS or the text the failure holds
set(_cases
  "the tree as it is|||PASS"
  "a later folder includes an earlier one|model/d/D2.cpp|model/a/A.h|PASS"
  "a private header of its own concern|model/d/D3.cpp|model/d/internal/DI.h|PASS"
  "an earlier folder includes a later one|model/a/A2.cpp|model/b/B.h|model/a/A2.cpp: includes model/b/B.h, but model/a/ may not include model/b/ (it comes later in the order of model/README.md)"
  "a folder includes one of its own rank|model/b/B2.cpp|model/c/C.h|model/b/B2.cpp: includes model/c/C.h, but model/b/ may not include model/c/ (they share a rank in the order of model/README.md)"
  "a folder the order does not name|model/e/E.h||model/README.md: the order of the concern folders does not name model/e/"
  "a loop planted in a window library|views/list/base/Base2.cpp|views/list/lists/List.h|views/list/base/Base2.cpp: includes views/list/lists/List.h, but views/list/base/ may not include views/list/lists/ (it comes later in the order of views/list/README.md)"
  "a library with two folders that states no order|views/list/README.md|# views/list/|views/list/README.md: states no order of the concern folders (base, lists)"
  "a library with one folder needs no order|database/x/X.h||PASS")

set(_failed "")
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _file)
  list(GET _parts 2 _inc)
  list(GET _parts 3 _expect)
  make_tree()
  if(NOT _file STREQUAL "")
    if(_file MATCHES "README\\.md$")
      file(WRITE "${_tree}/${_file}" "${_inc}\n")
    elseif(_inc STREQUAL "")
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

# The real views/list and app/shell: the order of each README holds for its sources, and a
# loop planted between two of its folders (an earlier folder including a header of a later one,
# which includes the earlier) fails the check: views/list/base/ including a header of lists/,
# and app/shell/engine/ including the main frame, the loop the shell's commands once made.
foreach(_real "views/list|base|lists|*.h" "app/shell|engine|frame|CMainFrame.h")
  string(REPLACE "|" ";" _parts "${_real}")
  list(GET _parts 0 _lib)
  list(GET _parts 1 _low)
  list(GET _parts 2 _high)
  list(GET _parts 3 _pattern)
  file(REMOVE_RECURSE "${_tree}")
  get_filename_component(_parent "${_tree}/${_lib}" DIRECTORY)
  file(COPY "${QB_REAL_SOURCE_DIR}/${_lib}" DESTINATION "${_parent}")
  file(GLOB _headers RELATIVE "${_tree}" "${_tree}/${_lib}/${_high}/${_pattern}")
  list(GET _headers 0 _header)
  foreach(_planted FALSE TRUE)
    if(_planted)
      file(WRITE "${_tree}/${_lib}/${_low}/PlantedLoop.cpp" "#include \"${_header}\"\n")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -DQB_SOURCE_DIR=${_tree} -P "${QB_CHECK}"
                    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    set(_expect "${_lib}/${_low}/PlantedLoop.cpp: includes ${_header}, but ${_lib}/${_low}/ may not include ${_lib}/${_high}/")
    string(FIND "${_err}" "${_expect}" _at)
    if(NOT _planted AND NOT _rc EQUAL 0)
      string(APPEND _failed "  the real ${_lib}: the check failed:\n${_err}\n")
    elseif(_planted AND _rc EQUAL 0)
      string(APPEND _failed "  the real ${_lib} with a planted loop: the check passed\n")
    elseif(_planted AND _at EQUAL -1)
      string(APPEND _failed "  the real ${_lib} with a planted loop: the failure does not say \"${_expect}\":\n${_err}\n")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${_tree}")

if(NOT _failed STREQUAL "")
  message(FATAL_ERROR "The layering check answered wrongly:\n${_failed}")
endif()
list(LENGTH _cases _n)
math(EXPR _n "${_n} + 4")
message(STATUS "Layering check: ${_n} cases as expected")
