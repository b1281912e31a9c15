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

# nodrel_add_test(NAME SOURCES... LIBS ... [QT]): one GoogleTest executable registered with CTest.
# Tests run headless and find their fixtures through NODREL_TEST_DATA (set by
# tests/support/TestEnvironment.cpp). QT suites get a QApplication and no leak checking
# (see tests/support/QtTestMain.cpp).
function(nodrel_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp PROPERTIES
    COMPILE_DEFINITIONS "NODREL_TEST_DATA_DIR=\"${PROJECT_SOURCE_DIR}/tests/data\"")
  if(T_QT)
    # Qt tests need a QApplication before the first test runs.
    target_link_libraries(${name} PRIVATE ${T_LIBS} nodrel_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  # The executable's name leads every test name, so `ctest -R <folder>` picks a folder's tests.
  # A parameterized test keeps the name its suite gives it: the printed value of a row is mostly
  # its bytes, so every INSTANTIATE_TEST_SUITE_P names its rows (tests/support/RowNames.h).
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
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  else()
    add_library(${name} INTERFACE ${hdrs})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# nodrel_add_tests_per_file(PREFIX LIBS ... [QT]): every *_test.cpp of the calling folder
# becomes its own test executable PREFIX_<file>, so one suite's compile error stays its own.
function(nodrel_add_tests_per_file prefix)
  cmake_parse_arguments(T "QT" "" "LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(base ${t} NAME_WE)
    if(T_QT)
      nodrel_add_test(${prefix}_${base} QT SOURCES ${t} ${T_EXTRA_SOURCES} LIBS ${T_LIBS})
    else()
      nodrel_add_test(${prefix}_${base} SOURCES ${t} ${T_EXTRA_SOURCES} LIBS ${T_LIBS})
    endif()
  endforeach()
endfunction()
