# Helpers shared by every subsystem folder.
#
# nox_library(<target> [SUBDIRS <dirs>...] LINKS <deps>...)
#   Builds the folder's library from every .cpp directly in the folder and
#   in each of the listed subfolders (a program's main.cpp excluded). An
#   empty folder gives an interface library, so later folders can link it
#   before their code exists. Every source is compiled on its own, never
#   batched with others into a unity file: what a source means must not
#   depend on which sources happen to share a compilation unit with it (a
#   file-local overload or constant, a macro, a pragma or a using-declaration
#   of one file would otherwise reach the next). The build stays lean by other
#   means: the shared precompiled headers below, lld, -g1 debug information,
#   tests at -O1 and moc only where needed.
#
# nox_tests(<prefix> LINKS <deps>...)
#   One GoogleTest executable per tests/<module>_test.cpp, registered with
#   CTest as <prefix>_<module>, run from the build folder with the tests'
#   fixtures folder in NOX_TEST_DATA. The folder's tests/support/*.cpp are
#   compiled once, into an object library every test program of the folder
#   links whole (a support file may register a GoogleTest environment).
#   Tests build at -O1 in RelWithDebInfo: they spend less time compiling
#   than -O2 would. Like everything else they carry -g1 debug information
#   (CMakeLists.txt).
#
# With NOX_PCH=ON (the default), every target shares one of two precompiled
# headers (cmake/pch/): one compiled for the libraries, programs, benchmarks
# and fuzz targets, one for the tests and their support code, each with the
# flags of the targets that use it (nox_precompiled).

# Qt's moc runs only for the targets whose files declare a Q_OBJECT class
# (nox_automoc below), not for every target: each target it runs for gets a
# moc compilation unit of its own, and one compiled with the shared
# precompiled header costs seconds even when empty (over a tenth of a clean
# build's CPU time when every target had one).
#
# nox_automoc(<target> <files>...)
#   Turns AUTOMOC on for <target> when one of <files> (its sources and
#   headers) declares a class moc has to see.
function(nox_automoc target)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(hits)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

option(NOX_PCH "Share precompiled headers among libraries and among tests" ON)

# What every test program compiles with, its precompiled header included.
set(NOX_TEST_DEFINITIONS NOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NOX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
set(NOX_TEST_OPTIONS "$<$<CONFIG:RelWithDebInfo>:-O1>")

# Qt Sql and Qt Gui come in through their include folders alone: linking them
# would define QT_SQL_LIB and QT_GUI_LIB, and a header precompiled with a
# macro its user does not define is refused.
if(NOX_PCH)
  set(qt_includes $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>
                  $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>)
  add_library(nox_pch_libraries OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/PchHolder.cpp)
  target_link_libraries(nox_pch_libraries PRIVATE Qt6::Core)
  target_include_directories(nox_pch_libraries PRIVATE ${qt_includes})
  target_precompile_headers(nox_pch_libraries PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/NoxPch.h)

  add_executable(nox_pch_tests ${CMAKE_SOURCE_DIR}/cmake/pch/PchTestMain.cpp)
  target_link_libraries(nox_pch_tests PRIVATE Qt6::Core GTest::gtest)
  target_include_directories(nox_pch_tests PRIVATE ${qt_includes})
  target_compile_definitions(nox_pch_tests PRIVATE ${NOX_TEST_DEFINITIONS})
  target_compile_options(nox_pch_tests PRIVATE ${NOX_TEST_OPTIONS})
  target_precompile_headers(nox_pch_tests PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/NoxTestPch.h)
  set_target_properties(nox_pch_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
endif()

# nox_precompiled(<target> LIBRARIES|TESTS)
#   Compiles <target>'s sources with the shared precompiled header of the
#   libraries (programs, benchmarks and fuzz targets too) or of the tests.
#   Even a source that needs few of its headers gains: parsing Qt Core's
#   headers alone costs more than loading the whole precompiled header.
function(nox_precompiled target kind)
  if(NOT NOX_PCH)
    return()
  endif()
  if(kind STREQUAL "TESTS")
    target_precompile_headers(${target} REUSE_FROM nox_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM nox_pch_libraries)
  endif()
endfunction()

function(nox_library target)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE;SUBDIRS" ${ARGN})
  set(source_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(header_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(dir IN LISTS ARG_SUBDIRS)
    list(APPEND source_globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND header_globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${source_globs})
  file(GLOB headers CONFIGURE_DEPENDS ${header_globs})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    nox_automoc(${target} ${sources} ${headers})
    nox_precompiled(${target} LIBRARIES)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

function(nox_tests prefix)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  file(GLOB support_headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.h)
  set(support_library)
  if(support)
    set(support_library ${prefix}_testsupport)
    add_library(${support_library} OBJECT ${support})
    target_link_libraries(${support_library} PUBLIC ${ARG_LINKS} GTest::gtest)
    target_compile_definitions(${support_library} PRIVATE ${NOX_TEST_DEFINITIONS})
    target_compile_options(${support_library} PRIVATE ${NOX_TEST_OPTIONS})
    nox_automoc(${support_library} ${support} ${support_headers})
    nox_precompiled(${support_library} TESTS)
  endif()
  foreach(test IN LISTS tests)
    get_filename_component(module ${test} NAME_WE)
    string(REGEX REPLACE "_test$" "" module ${module})
    set(name ${prefix}_${module})
    add_executable(${name} ${test})
    target_link_libraries(${name} PRIVATE ${support_library} ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE ${NOX_TEST_DEFINITIONS})
    target_compile_options(${name} PRIVATE ${NOX_TEST_OPTIONS})
    nox_automoc(${name} ${test})
    nox_precompiled(${name} TESTS)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NOX_TEST_OUTPUT_DIRECTORY})
    nox_add_test(${name} $<TARGET_FILE:${name}>)
  endforeach()
endfunction()

# nox_program(<name> LINKS <deps>...)
#   The folder's program, from its main.cpp, once that file exists.
function(nox_program name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    nox_automoc(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    nox_precompiled(${name} LIBRARIES)
  endif()
endfunction()
