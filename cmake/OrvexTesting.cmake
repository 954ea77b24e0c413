# orvex_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One QtTest executable registered with CTest, headless, started in its own
# build-tree folder; the test itself changes into a temporary working folder.
# TMPDIR is private to each test as well: Qt derives shared-memory and
# semaphore keys from files there, so tests never contend for one another's.
function(orvex_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orvex_testsupport Qt5::Test ${T_LIBS})
  set(rundir ${CMAKE_CURRENT_BINARY_DIR}/${name}.run)
  file(MAKE_DIRECTORY ${rundir})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${rundir})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "TMPDIR=${rundir};QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;${T_ENV}")
endfunction()
