# Runs one test of a sanitized build; nox_add_test() registers every test
# through it when NOX_SANITIZE or NOX_FUZZ is on:
#
#   cmake -DNAME=<test> -DREPORTS=<folder> -P SanitizerRun.cmake <command> [<arg>...]
#
# A test that starts the suite's programs (noxparent, then foliopress...)
# would not see a report made in a child after the child signalled its
# parent: the parent has its answer and ends well. So every process of the
# test writes its reports to a file of its own, "<prefix>.<test>.<pid>", and
# any such file fails the test, whatever its exit status; the reports are
# shown in the test's output. The prefix is the caller's log_path when
# ASAN_OPTIONS, LSAN_OPTIONS or UBSAN_OPTIONS gives one (so a caller who
# collects reports finds them there), else <folder>/report. The caller's
# other options are kept: log_path is only added after them.

set(command "")
set(after_script OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_script)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "-P")
    math(EXPR script "${i} + 1")
    set(skip ${script})
  elseif(DEFINED skip AND i EQUAL skip)
    set(after_script ON)
  endif()
endforeach()
if(NOT command OR NOT NAME OR NOT REPORTS)
  message(FATAL_ERROR "usage: cmake -DNAME=<test> -DREPORTS=<folder> -P SanitizerRun.cmake <command>...")
endif()

# The caller's log_path: the last one given wins, as in the runtime, which
# reads ASAN_OPTIONS, then LSAN_OPTIONS, then UBSAN_OPTIONS.
set(prefix "")
foreach(var ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS)
  string(REGEX MATCHALL "(^|[:, \t])log_path=[^:, \t]+" given "$ENV{${var}}")
  foreach(one IN LISTS given)
    string(REGEX REPLACE "^[:, \t]?log_path=" "" path "${one}")
    if(NOT path STREQUAL "stderr" AND NOT path STREQUAL "stdout")
      get_filename_component(prefix "${path}" ABSOLUTE)
    endif()
  endforeach()
endforeach()
if(prefix STREQUAL "")
  set(prefix "${REPORTS}/report")
endif()
set(prefix "${prefix}.${NAME}")
get_filename_component(folder "${prefix}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(GLOB stale "${prefix}.*")
if(stale)
  file(REMOVE ${stale})
endif()
foreach(var ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS)
  set(ENV{${var}} "$ENV{${var}}:log_path=${prefix}")
endforeach()

execute_process(COMMAND ${command} RESULT_VARIABLE status)

file(GLOB reports "${prefix}.*")
if(reports)
  foreach(report IN LISTS reports)
    file(READ "${report}" text)
    message("==== sanitizer report ${report}\n${text}")
  endforeach()
  list(LENGTH reports count)
  message(FATAL_ERROR "${NAME}: ${count} sanitizer report(s), in this test or a program it started (status ${status})")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME} ended with status ${status}")
endif()
