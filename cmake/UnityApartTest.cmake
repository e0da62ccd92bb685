# The unity build's guard, run by CTest as cmake_unityapart:
#   cmake -DWORK=<scratch folder> -P cmake/UnityApartTest.cmake
# Writes the sources of a small library, one case each, and checks that
# nox_unity_apart (cmake/NoxUnity.cmake) sets apart exactly the sources that
# sharing a unit could change: a guard that lets one through would let a
# file-local helper answer another file's call, or a macro change the next
# file.
cmake_minimum_required(VERSION 3.25)
if(NOT WORK)
  message(FATAL_ERROR "UnityApartTest: WORK (a scratch folder) is not set")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/NoxUnity.cmake)

# <file>|<text, lines separated by \n, without semicolons: only its lines count>|<apart: 1 or 0>
set(cases
  "Overload1.cpp|namespace printing {\nnamespace {\n\nint arrondi(int v)\n{\n    return v\n}\n\n} // namespace\n} // namespace printing\n|1"
  "Overload2.cpp|namespace printing {\nnamespace {\n\ndouble arrondi(double v)\n{\n    return v\n}\n\n} // namespace\n} // namespace printing\n|1"
  "Static1.cpp|static QString nom(const QString &a)\n{\n    return a\n}\n|1"
  "Static2.cpp|namespace {\n\nconstexpr int nom = 2\n\n} // namespace\n|1"
  "Macro.cpp|#define LARGEUR 10\nint f()\n{\n    return LARGEUR\n}\n|1"
  "Using.cpp|using namespace std\nint g()\n{\n    return 0\n}\n|1"
  "Alone.cpp|namespace printing {\nnamespace {\n\nstruct Unique {\n    int arrondi = 0\n}\nQString seul(const QString &a)\n{\n    return a\n}\n\n} // namespace\n\nint arrondi2(int v)\n{\n    return v\n}\n\n} // namespace printing\n|0"
  "Public.cpp|namespace printing {\n\nint arrondi(int v)\n{\n    return v\n}\n\n} // namespace printing\n|0"
)

file(REMOVE_RECURSE "${WORK}")
set(sources "")
set(expected "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 text)
  list(GET fields 2 apart)
  string(REPLACE "\\n" "\n" text "${text}")
  file(WRITE "${WORK}/${name}" "${text}")
  list(APPEND sources "${WORK}/${name}")
  if(apart)
    list(APPEND expected "${name}")
  endif()
endforeach()

nox_unity_apart(found ${sources})
set(named "")
foreach(f IN LISTS found)
  get_filename_component(n "${f}" NAME)
  list(APPEND named "${n}")
endforeach()
list(SORT named)
list(SORT expected)
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "nox_unity_apart set apart\n  ${named}\ninstead of\n  ${expected}")
endif()
message(STATUS "Unity guard: ${named}")
