# Helpers shared by every subsystem folder.
#
# nox_library(<target> [SUBDIRS <dirs>...] LINKS <deps>...)
#   Builds the folder's library from every .cpp directly in the folder and
#   in each of the listed subfolders (a program's main.cpp excluded). An
#   empty folder gives an interface library, so later folders can link it
#   before their code exists.
#
# nox_tests(<prefix> LINKS <deps>...)
#   One GoogleTest executable per tests/<module>_test.cpp, registered with
#   CTest as <prefix>_<module>, run from the build folder with the tests'
#   fixtures folder in NOX_TEST_DATA.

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
  foreach(test IN LISTS tests)
    get_filename_component(module ${test} NAME_WE)
    string(REGEX REPLACE "_test$" "" module ${module})
    set(name ${prefix}_${module})
    add_executable(${name} ${test} ${support})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
      NOX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      NOX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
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
  endif()
endfunction()
