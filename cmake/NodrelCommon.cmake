# Shared build settings and helpers for every target of the project.

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(NODREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every direct subfolder of DIR (and its subfolders, recursively) that has a CMakeLists.txt.
function(nodrel_add_subdirs_with_lists dir)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS
       RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(sub ${l} DIRECTORY)
    # A nested folder is added by its parent's CMakeLists.txt, if the parent has one.
    get_filename_component(parent ${sub} DIRECTORY)
    if(parent AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${parent}/CMakeLists.txt)
      continue()
    endif()
    add_subdirectory(${dir}/${sub})
  endforeach()
endfunction()

# nodrel_add_test(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
# Tests run headless; leak checking stays on only for targets without Qt (fontconfig and the
# platform plug-ins keep process-lifetime allocations that LeakSanitizer would report).
function(nodrel_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QT)
    # Qt tests need a QApplication before the first test runs.
    target_link_libraries(${name} PRIVATE ${T_LIBS} nodrel_qt_test_main GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen" "NODREL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  if(T_QT)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "${env}" DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()
