# Checks the layering of the libraries (run as the CTest test "layering"):
#  - a file may include project headers only from its own library and the libraries below it;
#  - a header under an "internal/" folder is private to its library (its tests, bench/ and
#    fuzz/ may still use it);
#  - engine libraries never include a toolkit (Qt) header;
#  - inside a library whose README.md states the order of its concern folders, no file of a
#    concern folder includes a header of a folder that comes later in that order.
#
# The order of the concern folders. A library states it in its README.md as the sentence
#   Inside the library the concerns build on each other in this order, without loops between files:
#   a, b < c < d, e < f.
# followed by the folders (relative to the library) from the bottom up: "<" separates ranks, a
# comma groups the folders of one rank, a remark in parentheses is ignored, and the order ends
# at the first "." or blank line. Then:
#  - a file of folder X may include headers of its own folder and of the folders of lower rank;
#    never of a later folder, nor of another folder of the same rank (folders of one rank are
#    independent of each other);
#  - a file belongs to the longest folder of the order its path starts with (an order may name
#    "drivers" or "drivers/fs"), else to the first folder of its path; every folder that holds a
#    source of the library must be named, and every folder named must hold one, so the order is
#    also the true list of the library's concern folders;
#  - an "internal/" folder inside a concern folder belongs to that concern; one at the library's
#    root is a concern folder of its own and is named in the order like the others;
#  - the library's tests/ stand above every concern and may include any of them; files directly
#    in the library's root (none today) stand above every concern folder, which may not include
#    them;
#  - every library whose sources lie in two or more concern folders states its order;
#    testsupport/, bench/ and fuzz/ are no such library.
# Loops between files of one folder are not checked here.
#
# Usage: cmake -DQB_SOURCE_DIR=<source> -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT QB_SOURCE_DIR)
  message(FATAL_ERROR "QB_SOURCE_DIR is not set")
endif()

# Library roots, longest first where one lies inside another. For each library: the libraries
# it may include besides itself. "*" allows every library.
set(QB_LIBS
  platform/win platform/drives platform/ui core database model fulltext catalog scan uifw/widgets uifw services
  app/program app/shell app views/list views/nav dialogs/scan dialogs modules testsupport bench fuzz)
set(allow_platform/win "")
set(allow_platform/drives "platform/win")
set(allow_platform/ui  "platform/win")
set(allow_core         "platform/win;platform/drives")
set(allow_database     "platform/win;platform/drives;core")
set(allow_model        "platform/win;platform/drives;core")
set(allow_fulltext     "platform/win;platform/drives;core;database;model")
set(allow_catalog      "platform/win;platform/drives;core;database;model;fulltext")
set(allow_scan         "platform/win;platform/drives;core;database;model;fulltext;catalog")
set(allow_uifw         "platform/win;platform/drives;core")
set(allow_uifw/widgets "platform/win;platform/drives;platform/ui;core;uifw")
set(allow_services     "platform/win;platform/drives;core;database;model;fulltext;catalog;scan;uifw")
set(allow_app          "platform/win;platform/drives;core;database;model;fulltext;catalog;scan;uifw;services")
set(allow_app/shell    "platform/win;platform/drives;platform/ui;core;database;model;fulltext;catalog;scan;uifw;uifw/widgets;services;app")
set(_gui "platform/win;platform/drives;platform/ui;core;database;model;fulltext;catalog;scan;uifw;uifw/widgets;services;app;app/shell")
set(allow_views/list   "${_gui}")
# The executable sits on top of the window libraries (those still to come join here).
set(allow_app/program  "${_gui};views/list;views/nav;dialogs/scan;dialogs;modules")
set(allow_views/nav    "${_gui};views/list")
set(allow_dialogs/scan "${_gui};views/list;views/nav")
set(allow_dialogs      "${_gui};views/list;views/nav;dialogs/scan")
set(allow_modules      "${_gui};views/list;views/nav;dialogs/scan;dialogs")
# testsupport/ is one library per layer: a folder includes only its layer and what that layer
# may include, the test support of those layers among it; the top serves every layer. A test
# includes the test support of its library's layer and below (qb_testsupport_layer).
set(QB_TESTSUPPORT_LAYERS core database model fulltext catalog scan uifw services app=app/shell ui=platform/ui)
set(allow_bench        "*")
set(allow_fuzz         "*")
# Libraries that must not state an order (several libraries in one, or not a library).
set(QB_ORDER_UNCHECKED testsupport bench fuzz)
# Libraries that may include the toolkit.
set(QB_TOOLKIT_LIBS platform/ui uifw/widgets app/shell app/program views/list views/nav dialogs/scan dialogs modules bench)

# The layer that a file under testsupport/ serves ("platform/win" for the top).
function(qb_testsupport_layer path out)
  set(_layer "platform/win")
  foreach(_entry ${QB_TESTSUPPORT_LAYERS})
    string(REPLACE "=" ";" _pair "${_entry}")
    list(GET _pair 0 _folder)
    list(GET _pair -1 _served)
    if(path MATCHES "^testsupport/${_folder}/")
      set(_layer "${_served}")
    endif()
  endforeach()
  set(${out} "${_layer}" PARENT_SCOPE)
endfunction()

function(qb_library_of path out)
  set(_best "")
  set(_bestlen 0)
  foreach(_lib ${QB_LIBS})
    string(LENGTH "${_lib}/" _len)
    string(LENGTH "${path}" _plen)
    if(_plen GREATER_EQUAL _len)
      string(SUBSTRING "${path}" 0 ${_len} _head)
      if(_head STREQUAL "${_lib}/" AND _len GREATER _bestlen)
        set(_best "${_lib}")
        set(_bestlen ${_len})
      endif()
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

# The concern-folder order of a library from its README.md: sets qb_order_<lib> (the folders)
# and qb_rank_<lib>_<folder> (their rank, from 0) in the caller's scope; qb_order_<lib> stays
# empty where the README states no order. A README whose order cannot be read adds an error.
function(qb_read_order lib)
  set(qb_order_${lib} "" PARENT_SCOPE)
  set(_readme "${QB_SOURCE_DIR}/${lib}/README.md")
  if(NOT EXISTS "${_readme}")
    return()
  endif()
  file(READ "${_readme}" _text)
  set(_lead "Inside the library the concerns build on each other in this order")
  string(FIND "${_text}" "${_lead}" _at)
  if(_at EQUAL -1)
    return()
  endif()
  string(SUBSTRING "${_text}" ${_at} -1 _text)
  string(FIND "${_text}" ":" _colon)
  if(_colon EQUAL -1)
    string(APPEND _errors "  ${lib}/README.md: the order of the concern folders has no \":\" before the folders\n")
    set(_errors "${_errors}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR _colon "${_colon} + 1")
  string(SUBSTRING "${_text}" ${_colon} -1 _text)
  # The order ends at the first "." or blank line.
  string(REGEX REPLACE "\n[ \t]*\n.*$" "" _text "${_text}")
  string(FIND "${_text}" "." _dot)
  if(NOT _dot EQUAL -1)
    string(SUBSTRING "${_text}" 0 ${_dot} _text)
  endif()
  string(REPLACE ";" " ; " _text "${_text}")
  string(REGEX REPLACE "\\([^)]*\\)" " " _text "${_text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " _text "${_text}")
  string(REPLACE "<" ";" _ranks "${_text}")
  set(_order "")
  set(_rank 0)
  foreach(_r IN LISTS _ranks)
    string(REPLACE "," ";" _names "${_r}")
    set(_in_rank 0)
    foreach(_n IN LISTS _names)
      string(STRIP "${_n}" _n)
      string(REGEX REPLACE "/$" "" _n "${_n}")
      string(REGEX REPLACE "^`(.*)`$" "\\1" _n "${_n}")
      string(REGEX REPLACE "/$" "" _n "${_n}")
      if(NOT _n MATCHES "^[a-z0-9_]+(/[a-z0-9_]+)*$")
        string(APPEND _errors "  ${lib}/README.md: cannot read \"${_n}\" in the order of the concern folders (folders separated by \"<\" and \",\")\n")
        continue()
      endif()
      if(_n IN_LIST _order)
        string(APPEND _errors "  ${lib}/README.md: the order of the concern folders names ${_n}/ twice\n")
        continue()
      endif()
      list(APPEND _order "${_n}")
      set(qb_rank_${lib}_${_n} ${_rank} PARENT_SCOPE)
      math(EXPR _in_rank "${_in_rank} + 1")
    endforeach()
    if(_in_rank EQUAL 0)
      string(APPEND _errors "  ${lib}/README.md: the order of the concern folders has an empty rank\n")
    endif()
    math(EXPR _rank "${_rank} + 1")
  endforeach()
  set(qb_order_${lib} "${_order}" PARENT_SCOPE)
  set(_errors "${_errors}" PARENT_SCOPE)
endfunction()

# The concern folder of a path inside lib that has an order: the longest folder of the order the
# path starts with, else the path's first folder; "" for a file in the library's root.
function(qb_concern_of lib rel out)
  set(_best "")
  set(_bestlen 0)
  foreach(_n IN LISTS qb_order_${lib})
    string(LENGTH "${_n}/" _len)
    string(LENGTH "${rel}" _plen)
    if(_plen GREATER _len AND _len GREATER _bestlen)
      string(SUBSTRING "${rel}" 0 ${_len} _head)
      if(_head STREQUAL "${_n}/")
        set(_best "${_n}")
        set(_bestlen ${_len})
      endif()
    endif()
  endforeach()
  if(_best STREQUAL "" AND rel MATCHES "^([^/]+)/")
    set(_best "${CMAKE_MATCH_1}")
  endif()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

set(_errors "")
set(_ordered_libs "")
foreach(_lib ${QB_LIBS})
  qb_read_order("${_lib}")
  if(NOT qb_order_${_lib} STREQUAL "")
    list(APPEND _ordered_libs "${_lib}")
    set(qb_seen_${_lib} "")
  endif()
endforeach()

set(_globs)
foreach(_lib ${QB_LIBS})
  list(APPEND _globs "${QB_SOURCE_DIR}/${_lib}/*.h" "${QB_SOURCE_DIR}/${_lib}/*.hpp" "${QB_SOURCE_DIR}/${_lib}/*.cpp")
endforeach()
file(GLOB_RECURSE _files RELATIVE "${QB_SOURCE_DIR}" ${_globs})
list(REMOVE_DUPLICATES _files)

set(_count 0)
foreach(_f ${_files})
  qb_library_of("${_f}" _lib)
  if(_lib STREQUAL "")
    continue()
  endif()
  math(EXPR _count "${_count} + 1")
  string(REGEX MATCH "^${_lib}/tests/" _is_test "${_f}")
  # The concern folders of every library, to find those that state no order.
  if(NOT _is_test AND NOT _lib IN_LIST QB_ORDER_UNCHECKED)
    string(LENGTH "${_lib}/" _liblen)
    string(SUBSTRING "${_f}" ${_liblen} -1 _rel)
    if(_rel MATCHES "^([^/]+)/")
      list(APPEND qb_folders_${_lib} "${CMAKE_MATCH_1}")
    endif()
  endif()
  if(_lib STREQUAL "testsupport")
    qb_testsupport_layer("${_f}" _lib)
  endif()
  # The concern folder of the file, where its library states an order (not for its tests, nor
  # for the test support that serves the library).
  set(_concern "")
  set(_ordered FALSE)
  string(FIND "${_f}" "${_lib}/" _at)
  if(_lib IN_LIST _ordered_libs AND NOT _is_test AND _at EQUAL 0)
    set(_ordered TRUE)
    string(LENGTH "${_lib}/" _liblen)
    string(SUBSTRING "${_f}" ${_liblen} -1 _rel)
    qb_concern_of("${_lib}" "${_rel}" _concern)
    if(NOT _concern STREQUAL "" AND NOT _concern IN_LIST qb_seen_${_lib})
      list(APPEND qb_seen_${_lib} "${_concern}")
    endif()
  endif()
  file(STRINGS "${QB_SOURCE_DIR}/${_f}" _incs REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line ${_incs})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" _inc "${_line}")
    # Toolkit headers.
    if(_inc MATCHES "^(Q[A-Za-z]+|Qt[A-Za-z]+/.*|q[a-z]+\\.h)$" AND NOT _lib IN_LIST QB_TOOLKIT_LIBS)
      string(APPEND _errors "  ${_f}: includes the toolkit header <${_inc}>, but ${_lib} is an engine library\n")
      continue()
    endif()
    qb_library_of("${_inc}" _target)
    if(_target STREQUAL "" OR NOT EXISTS "${QB_SOURCE_DIR}/${_inc}")
      continue()
    endif()
    if(_inc MATCHES "/internal/" AND NOT _target STREQUAL _lib AND NOT _lib MATCHES "^(bench|fuzz)$")
      string(APPEND _errors "  ${_f}: includes ${_inc}, a private header of ${_target}\n")
      continue()
    endif()
    if(_target STREQUAL "testsupport" AND (_is_test OR _f MATCHES "^testsupport/"))
      qb_testsupport_layer("${_inc}" _target)
    endif()
    if(_target STREQUAL _lib)
      if(_ordered AND NOT _concern STREQUAL "")
        string(SUBSTRING "${_inc}" ${_liblen} -1 _irel)
        qb_concern_of("${_lib}" "${_irel}" _iconcern)
        if(_iconcern STREQUAL _concern)
          continue()
        endif()
        if(_iconcern STREQUAL "")
          string(APPEND _errors "  ${_f}: includes ${_inc}, a file of ${_lib}'s root, which stands above every concern folder (${_concern}/ may not include it)\n")
        elseif(_iconcern STREQUAL "tests")
          string(APPEND _errors "  ${_f}: includes ${_inc}, a file of ${_lib}'s tests\n")
        elseif(DEFINED qb_rank_${_lib}_${_concern} AND DEFINED qb_rank_${_lib}_${_iconcern})
          set(_from ${qb_rank_${_lib}_${_concern}})
          set(_to ${qb_rank_${_lib}_${_iconcern}})
          if(_to GREATER _from)
            string(APPEND _errors "  ${_f}: includes ${_inc}, but ${_lib}/${_concern}/ may not include ${_lib}/${_iconcern}/ (it comes later in the order of ${_lib}/README.md)\n")
          elseif(_to EQUAL _from)
            string(APPEND _errors "  ${_f}: includes ${_inc}, but ${_lib}/${_concern}/ may not include ${_lib}/${_iconcern}/ (they share a rank in the order of ${_lib}/README.md)\n")
          endif()
        endif()
        # A folder missing from the order is reported once, below.
      endif()
      continue()
    endif()
    set(_allowed "${allow_${_lib}}")
    if(_allowed STREQUAL "*" OR _target IN_LIST _allowed)
      continue()
    endif()
    string(APPEND _errors "  ${_f}: includes ${_inc}, but ${_lib} may not include ${_target} (it lies above or beside it)\n")
  endforeach()
endforeach()

# The order names exactly the concern folders that hold the library's sources.
foreach(_lib IN LISTS _ordered_libs)
  foreach(_c IN LISTS qb_seen_${_lib})
    if(NOT _c IN_LIST qb_order_${_lib})
      string(APPEND _errors "  ${_lib}/README.md: the order of the concern folders does not name ${_lib}/${_c}/\n")
    endif()
  endforeach()
  foreach(_c IN LISTS qb_order_${_lib})
    if(NOT _c IN_LIST qb_seen_${_lib})
      string(APPEND _errors "  ${_lib}/README.md: the order of the concern folders names ${_lib}/${_c}/, which holds no source\n")
    endif()
  endforeach()
endforeach()

# Every library with two or more concern folders states their order.
foreach(_lib ${QB_LIBS})
  if(_lib IN_LIST QB_ORDER_UNCHECKED)
    continue()
  endif()
  set(_folders "${qb_folders_${_lib}}")
  list(REMOVE_DUPLICATES _folders)
  list(LENGTH _folders _nfolders)
  if(_nfolders GREATER 1 AND NOT _lib IN_LIST _ordered_libs)
    list(SORT _folders)
    list(JOIN _folders ", " _names)
    string(APPEND _errors "  ${_lib}/README.md: states no order of the concern folders (${_names})\n")
  endif()
endforeach()

if(NOT _errors STREQUAL "")
  message(FATAL_ERROR "Layering violations (see docs/HACKING.md, \"Layering\"):\n${_errors}")
endif()
list(LENGTH _ordered_libs _nordered)
message(STATUS "Layering: ${_count} files checked, the folder order of ${_nordered} libraries, no violation")
