# sorvane_add_suite(TARGET [gtest_discover_tests options...])
# Natively every case of a GoogleTest program is a test of its own. A
# cross-built program runs under an emulator (Wine), whose start costs far
# more than a case: it is run once, as one test, and its cases are reported
# by GoogleTest's own output; any failing case fails the test.
function(sorvane_add_suite target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target} --gtest_color=no)
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()

# sorvane_test_headers(TARGET [QT]): the headers a suite's files have in
# common, parsed once per suite program instead of once per file. GoogleTest's
# and the standard library's take about 2 s of each file's compile; QT adds
# the widget headers, which take 3 to 5 s more. A suite of one or two files
# gains nothing and is left without. clang only: g++ 12 at -O2 then finds
# -Warray-bounds faults in <string>'s code inlined into the tests that are
# not there, and its precompiled Qt headers (200 MB) save a sixth of a
# compile, not a third.
option(SORVANE_PRECOMPILE_TEST_HEADERS "Precompile the suites' common headers (clang)" ON)
function(sorvane_test_headers target)
  if(NOT SORVANE_PRECOMPILE_TEST_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(headers <gtest/gtest.h> <filesystem> <functional> <memory> <ostream> <string> <vector>)
  if("QT" IN_LIST ARGN)
    list(APPEND headers <QApplication> <QString> <QTest> <QTimer> <QWidget>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
