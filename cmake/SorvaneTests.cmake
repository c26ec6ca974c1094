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
