# One library per subsystem folder: static, or shared where QB_SHARED_LIBS asks for it (the
# sanitizer build, whose test executables would otherwise each carry every library).
if(QB_SHARED_LIBS)
  set(QB_LIBRARY_KIND SHARED)
else()
  set(QB_LIBRARY_KIND STATIC)
endif()
# One static library per subsystem folder. Its sources are every .cpp below the folder,
# picked up by glob so that new classes need no list edits; tests/ and sub-folders that are
# libraries of their own (they hold a CMakeLists.txt) are left out.
function(qb_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE _sublists RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  set(_srcs)
  foreach(_f ${_all})
    if(_f MATCHES "^tests/")
      continue()
    endif()
    set(_skip FALSE)
    foreach(_l ${_sublists})
      get_filename_component(_d "${_l}" DIRECTORY)
      string(LENGTH "${_d}/" _len)
      string(SUBSTRING "${_f}" 0 ${_len} _head)
      if(_head STREQUAL "${_d}/")
        set(_skip TRUE)
      endif()
    endforeach()
    if(NOT _skip)
      list(APPEND _srcs "${CMAKE_CURRENT_SOURCE_DIR}/${_f}")
    endif()
  endforeach()
  add_library(${name} ${QB_LIBRARY_KIND} ${_srcs})
  if(QB_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QB_UNITY_BATCH_SIZE})
  endif()
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(QB_SHARED_LIBS)
    # A symbol that none of its DEPS defines fails the link, so a missing dependency (or one
    # on a higher library) shows in the gate and not first in the static build.
    target_link_options(${name} PRIVATE "LINKER:-z,defs")
  endif()
endfunction()

# The tests of a library: each file in tests/ is one test of CTest, named <lib>_<file>, run in
# a process of its own. With QB_UNITY_BUILD the files of a library build into one executable
# <lib>_tests in batches (a test runs it filtered to its file's suites); without it each file
# is an executable of its own, which builds alone while iterating. Every test links the
# test support of its library's layer (qb_test_support_of), and through it that of the layers
# below, never one above.
# THREADS marks the tests that exercise threads: the thread-sanitizer pass runs those.
# UI marks a library of widget tests: they run offscreen with the widget test main of
# testsupport/ui (a QApplication), save screenshots under <build>/screenshots and may use moc.
# QB_DATA_DIR is the data folder relative to the test's working directory (its build folder),
# so that a clone elsewhere compiles the same command line and hits the compiler cache.
function(qb_add_tests lib)
  qb_tests_wanted(${lib} _wanted)
  if(NOT _wanted)
    return()
  endif()
  cmake_parse_arguments(ARG "UI" "" "DEPS;THREADS" ${ARGN})
  file(RELATIVE_PATH _data "${CMAKE_CURRENT_BINARY_DIR}" "${QB_DATA_DIR}")
  file(GLOB _all CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*Test*.cpp")
  set(_tests)
  foreach(_t ${_all})
    get_filename_component(_n ${_t} NAME_WE)
    if(QB_THREAD_TESTS_ONLY AND NOT _n IN_LIST ARG_THREADS)
      continue()
    endif()
    list(APPEND _tests ${_t})
  endforeach()
  if(NOT _tests)
    return()
  endif()
  if(QB_UNITY_BUILD)
    set(_exe ${lib}_tests)
    _qb_test_executable(${_exe} "${_tests}")
    set_target_properties(${_exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QB_TEST_UNITY_BATCH_SIZE})
    # A fixture in a file's anonymous namespace is one of an included file in a batch.
    target_compile_options(${_exe} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set(_claimed)
    foreach(_t ${_tests})
      get_filename_component(_n ${_t} NAME_WE)
      _qb_test_suites("${_t}" _filter)
      if(_filter STREQUAL "")
        message(FATAL_ERROR "${_t}: no test suite found")
      endif()
      string(REPLACE ":" ";" _filter "${_filter}")
      foreach(_s ${_filter})
        if(_s IN_LIST _claimed)
          message(FATAL_ERROR "${_t}: its test suite ${_s} is another test file's too; name it apart")
        endif()
      endforeach()
      list(APPEND _claimed ${_filter})
      string(REPLACE ";" ":" _filter "${_filter}")
      _qb_add_test(${lib}_${_n} ${_exe} ${_n} "--gtest_filter=${_filter}")
    endforeach()
    # Whatever no file's suites name (a suite made by a macro of its own) still runs.
    string(REPLACE ";" ":" _claimed "${_claimed}")
    _qb_add_test(${lib}_others ${_exe} "" "--gtest_filter=-${_claimed}")
  else()
    foreach(_t ${_tests})
      get_filename_component(_n ${_t} NAME_WE)
      _qb_test_executable(${lib}_${_n} "${_t}")
      _qb_add_test(${lib}_${_n} ${lib}_${_n} ${_n} "")
    endforeach()
  endif()
endfunction()

# Whether the tests of lib are built: QB_BUILD_TESTS, and lib among QB_TEST_LIBRARIES when
# that names any.
function(qb_tests_wanted lib out)
  if(NOT QB_BUILD_TESTS OR (QB_TEST_LIBRARIES AND NOT lib IN_LIST QB_TEST_LIBRARIES))
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The test-support library (testsupport/CMakeLists.txt) that the tests of lib link: the lowest
# that serves them. The window libraries' tests share the application's.
function(qb_test_support_of lib out)
  set(_support_qb_platform_win    qb_testsupport_base)
  set(_support_qb_platform_drives qb_testsupport_base)
  set(_support_qb_platform_ui     qb_testsupport_base)
  set(_support_qb_core            qb_testsupport_core)
  set(_support_qb_database        qb_testsupport_database)
  set(_support_qb_model           qb_testsupport_model)
  set(_support_qb_fulltext        qb_testsupport_fulltext)
  set(_support_qb_catalog         qb_testsupport_catalog)
  set(_support_qb_scan            qb_testsupport_scan)
  set(_support_qb_uifw            qb_testsupport_uifw)
  set(_support_qb_uifw_widgets    qb_testsupport_uifw)
  set(_support_qb_services        qb_testsupport_services)
  set(_support_qb_app             qb_testsupport_services)
  if(DEFINED _support_${lib})
    set(${out} ${_support_${lib}} PARENT_SCOPE)
  else()
    set(${out} qb_testsupport_app PARENT_SCOPE)
  endif()
endfunction()

# The executable that holds the test file <name>.cpp of lib: for settings that only some
# tests need (a toolkit module, a definition, a built plug-in beside them).
function(qb_test_target lib name out)
  if(QB_UNITY_BUILD)
    set(${out} ${lib}_tests PARENT_SCOPE)
  else()
    set(${out} ${lib}_${name} PARENT_SCOPE)
  endif()
endfunction()

# One test executable: links, definitions and the precompiled header, taken from the caller
# of qb_add_tests (lib, ARG_UI, ARG_DEPS, _data).
macro(_qb_test_executable _exe _srcs)
  add_executable(${_exe} ${_srcs})
  qb_test_support_of(${lib} _support)
  # qb_all_tests builds every test executable (and what they link) and nothing else.
  set_property(GLOBAL APPEND PROPERTY QB_TEST_EXECUTABLES ${_exe})
  if(ARG_UI)
    target_link_libraries(${_exe} PRIVATE ${lib} qb_uitestsupport ${_support} ${ARG_DEPS} GTest::gtest GTest::gmock Threads::Threads)
    set_target_properties(${_exe} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${_exe} PRIVATE ${lib} ${_support} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  endif()
  target_compile_definitions(${_exe} PRIVATE QB_DATA_DIR="${_data}")
  target_compile_options(${_exe} PRIVATE ${QB_TEST_COMPILE_OPTIONS})
  # A search index that no checksum of the test's own key vouches for is read through by the
  # index-check helper (QB_HELPER_PROGRAMS tells the tests where it is).
  add_dependencies(${_exe} quillbrook-indexcheck)
  if(QB_GTEST_PCH AND ARG_UI)
    target_precompile_headers(${_exe} REUSE_FROM qb_gtest_pch_ui)
  elseif(QB_GTEST_PCH)
    target_precompile_headers(${_exe} REUSE_FROM qb_gtest_pch)
  endif()
endmacro()

# One CTest test running _exe with the given arguments; _file is the test file's name (for the
# thread label) or empty.
macro(_qb_add_test _name _exe _file _args)
  add_test(NAME ${_name} COMMAND ${_exe} ${_args} WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  set_tests_properties(${_name} PROPERTIES TIMEOUT 600)
  set_property(TEST ${_name} APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/lsan.supp"
               "QB_HELPER_PROGRAMS=${QB_HELPER_PROGRAMS_DIR}")
  if(ARG_UI)
    set_property(TEST ${_name} APPEND PROPERTY ENVIRONMENT
                 QT_QPA_PLATFORM=offscreen "QB_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}/screenshots")
    set_property(TEST ${_name} APPEND PROPERTY LABELS ui)
  endif()
  if(NOT "${_file}" STREQUAL "" AND "${_file}" IN_LIST ARG_THREADS)
    set_property(TEST ${_name} APPEND PROPERTY LABELS threads)
  endif()
endmacro()

# The GoogleTest filter that selects the suites a test file defines: "S.*" for TEST(S, ...)
# and TEST_F(S, ...), "*/S.*" for parameterised and typed suites (their names carry a prefix
# or a type index).
function(_qb_test_suites file out)
  file(READ "${file}" _text)
  string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t\n]*[A-Za-z_][A-Za-z0-9_]*" _hits "${_text}")
  set(_suites)
  foreach(_h ${_hits})
    string(REGEX REPLACE "^[A-Z_]+\\([ \t\n]*" "" _s "${_h}")
    if(_h MATCHES "^(TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
      list(APPEND _suites "${_s}.*" "${_s}/*.*" "*/${_s}.*" "*/${_s}/*.*")
    else()
      list(APPEND _suites "${_s}.*")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  string(REPLACE ";" ":" _f "${_suites}")
  set(${out} "${_f}" PARENT_SCOPE)
endfunction()
