# Shared build settings and helpers for every target of the project.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# The test build links the project's libraries as shared ones: some 170 test executables
# would otherwise each carry their own copy of every library they use (with sanitizers and
# debug info that came to 16 GB of disk and most of the link time).
option(NODREL_SHARED_LIBS "Build the project's libraries as shared libraries" OFF)
if(NODREL_SHARED_LIBS)
  set(NODREL_LIBRARY_TYPE SHARED)
else()
  set(NODREL_LIBRARY_TYPE STATIC)
endif()

if(NODREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Test executables run headless and find their fixtures through NODREL_TEST_DATA (set by
# tests/support/TestEnvironment.cpp). QT suites get a QApplication and no leak checking
# (see tests/support/QtTestMain.cpp).
function(nodrel_link_test_executable name qt)
  target_sources(${name} PRIVATE $<TARGET_OBJECTS:nodrel_test_environment>)
  # CTest starts a test program once per test. A position-dependent program skips most of the
  # dynamic loader's relocations, which in a folder's large test program cost more at each start
  # than many of its tests take to run.
  target_link_options(${name} PRIVATE -no-pie)
  if(qt)
    # Qt tests need a QApplication before the first test runs.
    target_link_libraries(${name} PRIVATE nodrel_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE nodrel_test_main GTest::gtest GTest::gmock)
  endif()
endfunction()

# Registers the tests of one source file of a test executable with CTest. The name of the file
# leads every test name, so `ctest -R <folder>` picks a folder's tests and `ctest -R <file>` a
# file's. A parameterized test keeps the name its suite gives it: the printed value of a row is
# mostly its bytes, so every INSTANTIATE_TEST_SUITE_P names its rows (tests/support/RowNames.h).
function(nodrel_discover_file_tests executable prefix source)
  get_filename_component(base ${source} NAME_WE)
  get_filename_component(file ${source} NAME)
  gtest_discover_tests(${executable} TEST_PREFIX "${prefix}_${base}." TEST_FILTER "SOURCE=${file}"
                       DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
endfunction()

# nodrel_add_test(NAME SOURCES... LIBS ... [QT]): a GoogleTest executable of its own, its tests
# registered under NAME.
function(nodrel_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  nodrel_link_test_executable(${name} "${T_QT}")
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
endfunction()

# nodrel_add_library(NAME LIBS ...): a library from every .cpp/.h of the calling folder.
# A folder with headers only becomes an INTERFACE library. Headers are included by their
# path from the source root ("expr/Variant.h").
function(nodrel_add_library name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    add_library(${name} ${NODREL_LIBRARY_TYPE} ${srcs} ${hdrs})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  else()
    add_library(${name} INTERFACE ${hdrs})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# nodrel_add_folder_tests(PREFIX LIBS ... [QT] [ALONE files...]): every *_test.cpp of the
# calling folder, built together into one executable PREFIX_tests, whose tests CTest lists per
# file as PREFIX_<file>.<suite>.<test>. The files are compiled as a unity build: a folder's tests
# include much the same headers, which are then parsed and compiled a few times instead of once
# a file, and one link serves the folder. Files named in ALONE (a file that replaces malloc for
# its whole executable, say) get an executable PREFIX_<file> of their own.
function(nodrel_add_folder_tests prefix)
  cmake_parse_arguments(T "QT" "" "LIBS;ALONE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(SORT tests)
  set(shared)
  foreach(t IN LISTS tests)
    get_filename_component(file ${t} NAME)
    get_filename_component(base ${t} NAME_WE)
    if(file IN_LIST T_ALONE)
      if(T_QT)
        nodrel_add_test(${prefix}_${base} QT SOURCES ${t} LIBS ${T_LIBS})
      else()
        nodrel_add_test(${prefix}_${base} SOURCES ${t} LIBS ${T_LIBS})
      endif()
    else()
      list(APPEND shared ${t})
    endif()
  endforeach()
  if(NOT shared)
    return()
  endif()
  set(executable ${prefix}_tests)
  add_executable(${executable} ${shared})
  target_link_libraries(${executable} PRIVATE ${T_LIBS})
  nodrel_link_test_executable(${executable} "${T_QT}")
  set_target_properties(${executable} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(t IN LISTS shared)
    nodrel_discover_file_tests(${executable} ${prefix} ${t})
  endforeach()
endfunction()
