# Fuzz targets and the sanitizer build.
#
# nox_fuzzer(<name> SOURCES <files>... LINKS <deps>... CORPUS <dir>...)
#   <files> define LLVMFuzzerTestOneInput (and may define LLVMFuzzerInitialize).
#   Every build gets <name>_replay, a plain program that feeds each file of
#   the CORPUS folders (seeds and every input that once failed) to the entry
#   point, registered with CTest as <name>: so start <name> with the folder.
#   With NOX_FUZZ=ON (clang only) the build also makes build/fuzz/<name>, a
#   libFuzzer program under AddressSanitizer and UndefinedBehaviorSanitizer:
#     build-fuzz/fuzz/<name> -rss_limit_mb=2048 -max_total_time=600 \
#         <scratch corpus> <folder>/fuzz/corpus/<target>
#
# NOX_SANITIZE=ON builds everything (tests and programs) under AddressSanitizer
# and UndefinedBehaviorSanitizer; any report ends the process with an error,
# and a report in any process of a test fails the test (nox_add_test).
# `make sanitize` runs the suite this way, with clang when it is installed.

option(NOX_FUZZ "Build libFuzzer targets (clang) with ASan and UBSan" OFF)
option(NOX_SANITIZE "Build everything with ASan and UBSan" OFF)

# Every report ends the process, except null arguments, which stay recoverable
# only so that cmake/ubsan.supp can silence the one Qt's own headers make
# (comparing two empty lists calls memcmp with a null pointer and size 0).
set(NOX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize-recover=nonnull-attribute
    -fno-omit-frame-pointer)
# -fsanitize=undefined leaves out float-to-int conversions that overflow
# (undefined behaviour all the same): ask for them wherever the compiler can.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=float-cast-overflow)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=float-cast-overflow)
check_cxx_source_compiles("int main() { return 0; }" NOX_HAS_FLOAT_CAST_OVERFLOW)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOX_HAS_FLOAT_CAST_OVERFLOW)
  list(APPEND NOX_SANITIZER_FLAGS -fsanitize=float-cast-overflow)
endif()
if(NOX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "NOX_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  # Everything the targets reach is instrumented for coverage and checked.
  add_compile_options(${NOX_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(${NOX_SANITIZER_FLAGS})
elseif(NOX_SANITIZE)
  add_compile_options(${NOX_SANITIZER_FLAGS})
  add_link_options(${NOX_SANITIZER_FLAGS})
endif()
# What every test of a sanitized build runs with (programs the tests start
# inherit it): stop at the first report, with its stack; reports in the
# system's own libraries, which we cannot mend, are listed in cmake/lsan.supp
# and cmake/ubsan.supp. These go before what the caller's environment gives,
# so that the caller's own options (log_path, halt_on_error...) are kept and
# win. Freed blocks held back to catch late uses count in the resident memory
# that tests of memory bounds measure: 32 MB of them instead of the default 256.
set(NOX_TEST_SANITIZER_ENV_MODIFICATION
  "ASAN_OPTIONS=string_prepend:detect_leaks=1:quarantine_size_mb=32:"
  "UBSAN_OPTIONS=string_prepend:print_stacktrace=1:halt_on_error=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/ubsan.supp:"
  "LSAN_OPTIONS=string_prepend:suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0:")

# nox_add_test(<name> <command>...)
#   Registers a test run offscreen with its messages on standard error. In a
#   sanitized build it runs through cmake/SanitizerRun.cmake, so that a report
#   in any process of the test (a program it started included) fails it.
function(nox_add_test name)
  if(NOX_FUZZ OR NOX_SANITIZE)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DREPORTS=${CMAKE_BINARY_DIR}/sanitizer-reports
                                  -P ${CMAKE_SOURCE_DIR}/cmake/SanitizerRun.cmake ${ARGN})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${NOX_TEST_SANITIZER_ENV_MODIFICATION}")
  else()
    add_test(NAME ${name} COMMAND ${ARGN})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NOX_MESSAGES=stderr" TIMEOUT 600)
endfunction()

# The runner's own test: a report in a child that had already told its parent
# it was done fails the test, and lands where the caller's log_path says.
if(NOX_SANITIZE)
  add_executable(nox_sanitizer_probe ${CMAKE_SOURCE_DIR}/cmake/SanitizerProbe.cpp)
  set_target_properties(nox_sanitizer_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NOX_TEST_OUTPUT_DIRECTORY})
  nox_add_test(cmake_sanitizer_childreport $<TARGET_FILE:nox_sanitizer_probe>)
  set_property(TEST cmake_sanitizer_childreport APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "ASAN_OPTIONS=string_append::log_path=${CMAKE_BINARY_DIR}/sanitizer-reports/caller")
  set_tests_properties(cmake_sanitizer_childreport PROPERTIES PASS_REGULAR_EXPRESSION
    "sanitizer report [^\n]*/caller\\.cmake_sanitizer_childreport\\.[0-9]+\n(=+\n)?[^\n]*heap-use-after-free")
endif()

# The replay driver is compiled once, for every replay program.
add_library(nox_fuzz_replay OBJECT ${CMAKE_SOURCE_DIR}/cmake/FuzzReplay.cpp)

# A fuzz target's sources are compiled once (object library <name>_entry),
# for its replay program and, with NOX_FUZZ, for its libFuzzer program.
function(nox_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;CORPUS" ${ARGN})
  set(corpus "")
  foreach(dir IN LISTS ARG_CORPUS)
    get_filename_component(abs ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND corpus ${abs})
  endforeach()

  add_library(${name}_entry OBJECT ${ARG_SOURCES})
  target_link_libraries(${name}_entry PUBLIC ${ARG_LINKS})
  nox_precompiled(${name}_entry LIBRARIES)

  add_executable(${name}_replay)
  target_link_libraries(${name}_replay PRIVATE ${name}_entry nox_fuzz_replay)
  set_target_properties(${name}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NOX_TEST_OUTPUT_DIRECTORY})
  nox_add_test(${name} $<TARGET_FILE:${name}_replay> ${corpus})

  if(NOX_FUZZ)
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${name}_entry)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endif()
endfunction()
