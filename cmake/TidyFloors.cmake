# The floors of ARCHITECTURE.md, checked on the sources; CTest runs it as
# tidy_floors (root CMakeLists.txt):
#   cmake -DNOX_ROOT=<source folder> -P cmake/TidyFloors.cmake
# Every library exports the repository root as its include folder, so the
# compiler takes any include from anywhere: this check is what keeps the
# includes running down. It fails, naming file:line, on
#   - an include of "<folder>/..." that the including file's floor may not
#     use: up a floor, between the platform trades, from one program's folder
#     into another's, drawing/ from anywhere but printing/, tools/ or bench/
#     from the suite;
#   - an include that climbs folders with "../" (every include names its file
#     from the repository root, so that the path tells the floor);
#   - an include of the database engine's own header (sqlite3.h) anywhere
#     but in platform/db/ and its tests and fuzz targets: everything above
#     reaches the engine through platform/db/ (RequeteSqlite, ConnexionSqlite);
#   - a source file in a folder that stands on no floor (a new top-level
#     folder or platform trade must be given its floor here and in
#     ARCHITECTURE.md);
#   - a repository path written in ARCHITECTURE.md (in `code` or **bold**)
#     that does not exist, so that the map does not point at moved files.
#   - a cycle of includes between the modules (a .h and its .cpp) of a folder
#     that must have none (printing/: the engine, the dossier, the window and
#     the run control each include only what stands below them).
# Each top-level folder is one floor and each platform trade is one: their
# subfolders only group files, except printing/engine/ and printing/dossier/,
# which stand below the rest of printing/ (the print engine knows no window
# and no dossier; the dossier knows no window and no run control). A folder's tests and fuzz targets stand on the
# folder's floor; tests may also use the makers of their fixtures,
# datalayer/schema/ (nox_schema, Qt Sql only) and tools/noxinstall/.
# The files are the ones git lists (tracked, and new ones not ignored); outside
# a git checkout, every .h and .cpp under the top-level folders. A build folder
# (one holding CMakeCache.txt) is passed over either way.

cmake_minimum_required(VERSION 3.25)
if(NOT NOX_ROOT)
  message(FATAL_ERROR "TidyFloors: NOX_ROOT (the source folder) is not set")
endif()

# What each floor may include, as folders; a file may always include its own.
set(trades platform/os platform/db platform/print)
set(uses_platform/os platform/os)
set(uses_platform/db platform/os platform/db)
set(uses_platform/print platform/os platform/print)
set(uses_framework ${trades} framework)
set(uses_datalayer ${uses_framework} datalayer)
set(uses_drawing ${uses_datalayer} drawing)
set(uses_printing/engine ${uses_datalayer} printing/engine)
set(uses_printing/dossier ${uses_drawing} printing/engine printing/dossier)
set(uses_printing ${uses_drawing} printing)
set(uses_export ${uses_datalayer} export)
set(uses_priceimport ${uses_datalayer} priceimport)
set(uses_dbconvert ${trades} dbconvert)
set(uses_cmake cmake)
# tools/ and bench/ sit beside the programs and may use every floor.
set(everything tools bench)
set(fixture_makers datalayer/schema tools/noxinstall)
# The database engine's header, and the one floor that may include it.
set(engine_header "^(.*/)?sqlite3(ext)?\\.h$")
set(engine_floor platform/db)

# The folders whose modules may not include each other in a cycle.
set(acyclic_folders printing)

# The floor of a path: its top-level folder, its trade under platform/, or
# the engine or the dossier under printing/.
function(floor_of path out)
  if(path MATCHES "^printing/(engine|dossier)/")
    set(${out} "printing/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^platform/([^/]+)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The file's text as a list of lines, with what would upset a CMake list
# (";" and brackets) blanked out.
function(lines_of file out)
  file(READ "${file}" text)
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(faults "")
macro(fault where what)
  string(APPEND faults "${where}: ${what}\n")
endmacro()

# The file listing.
set(files "")
find_program(NOX_GIT git)
if(EXISTS "${NOX_ROOT}/.git" AND NOX_GIT)
  execute_process(
    COMMAND "${NOX_GIT}" ls-files --cached --others --exclude-standard -- "*.h" "*.cpp"
    WORKING_DIRECTORY "${NOX_ROOT}"
    OUTPUT_VARIABLE listed
    RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0)
    message(FATAL_ERROR "TidyFloors: git ls-files failed in ${NOX_ROOT}")
  endif()
  string(REPLACE "\n" ";" listed "${listed}")
else()
  file(GLOB_RECURSE listed RELATIVE "${NOX_ROOT}" "${NOX_ROOT}/*.h" "${NOX_ROOT}/*.cpp")
endif()
foreach(f IN LISTS listed)
  if(NOT f OR f MATCHES "^\\." OR NOT EXISTS "${NOX_ROOT}/${f}")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" top "${f}")
  if(NOT EXISTS "${NOX_ROOT}/${top}/CMakeCache.txt")
    list(APPEND files "${f}")
  endif()
endforeach()
list(LENGTH files file_count)
if(file_count EQUAL 0)
  message(FATAL_ERROR "TidyFloors: no source file found under ${NOX_ROOT}")
endif()

# The module of a file (its path without extension) when it stands in an
# acyclic folder (tests aside), else "".
function(module_of path out)
  set(${out} "" PARENT_SCOPE)
  foreach(folder IN LISTS acyclic_folders)
    if(path MATCHES "^${folder}/" AND NOT path MATCHES "/(tests|fuzz)/")
      string(REGEX REPLACE "\\.(h|cpp)$" "" module "${path}")
      set(${out} "${module}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Notes that the module of `file` includes the module of `target`.
set(modules "")
macro(module_edge file target)
  module_of("${file}" from)
  module_of("${target}" to)
  if(from AND to AND NOT from STREQUAL to)
    list(APPEND modules "${from}")
    string(MAKE_C_IDENTIFIER "${from}" from_id)
    list(APPEND edges_${from_id} "${to}")
  endif()
endmacro()

# The includes.
set(include_count 0)
foreach(f IN LISTS files)
  floor_of("${f}" floor)
  if(floor STREQUAL "")
    continue()  # a file at the root, outside every library
  endif()
  if(NOT DEFINED uses_${floor} AND NOT floor IN_LIST everything)
    fault("${f}" "the folder ${floor}/ stands on no floor")
    continue()
  endif()
  set(allowed ${uses_${floor}})
  if(f MATCHES "/tests/")
    list(APPEND allowed ${fixture_makers})
  endif()
  file(STRINGS "${NOX_ROOT}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(numbered "")
  set(have_numbers FALSE)
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    math(EXPR include_count "${include_count} + 1")
    module_edge("${f}" "${target}")
    set(why "")
    set(top "")
    if(target MATCHES "^([^/]+)/")
      set(top "${CMAKE_MATCH_1}")
    endif()
    if(target MATCHES "(^|/)\\.\\./")
      set(why "climbs folders, name the file from the repository root")
    elseif(target MATCHES "${engine_header}" AND NOT floor STREQUAL engine_floor)
      set(why "only ${engine_floor}/ speaks to the database engine, use its helpers (RequeteSqlite, ConnexionSqlite)")
    elseif(top AND IS_DIRECTORY "${NOX_ROOT}/${top}" AND NOT floor IN_LIST everything)
      set(ok FALSE)
      foreach(a IN LISTS allowed)
        if(target MATCHES "^${a}/")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        floor_of("${target}" target_floor)
        set(why "${floor}/ may not use ${target_floor}/")
      endif()
    endif()
    if(why)
      if(NOT have_numbers)
        lines_of("${NOX_ROOT}/${f}" numbered)
        set(have_numbers TRUE)
      endif()
      string(REGEX REPLACE "[][;]" " " wanted "${line}")
      list(FIND numbered "${wanted}" index)
      math(EXPR number "${index} + 1")
      fault("${f}:${number}" "#include \"${target}\": ${why}")
    endif()
  endforeach()
endforeach()
if(include_count EQUAL 0)
  message(FATAL_ERROR "TidyFloors: no include found in ${file_count} files")
endif()

# Cycles between modules: take away, again and again, the modules whose
# includes all lead to modules already taken away; what remains is on a
# cycle or leads to one.
list(REMOVE_DUPLICATES modules)
set(remaining ${modules})
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(kept "")
  foreach(m IN LISTS remaining)
    string(MAKE_C_IDENTIFIER "${m}" m_id)
    set(free TRUE)
    foreach(to IN LISTS edges_${m_id})
      if(to IN_LIST remaining)
        set(free FALSE)
        break()
      endif()
    endforeach()
    if(free)
      set(progress TRUE)
    else()
      list(APPEND kept "${m}")
    endif()
  endforeach()
  set(remaining ${kept})
endwhile()
# Then those that no remaining module includes: they only lead to a cycle.
set(progress TRUE)
while(progress)
  set(progress FALSE)
  set(included "")
  foreach(m IN LISTS remaining)
    string(MAKE_C_IDENTIFIER "${m}" m_id)
    list(APPEND included ${edges_${m_id}})
  endforeach()
  set(kept "")
  foreach(m IN LISTS remaining)
    if(m IN_LIST included)
      list(APPEND kept "${m}")
    else()
      set(progress TRUE)
    endif()
  endforeach()
  set(remaining ${kept})
endwhile()
foreach(m IN LISTS remaining)
  string(MAKE_C_IDENTIFIER "${m}" m_id)
  set(on_cycle "")
  foreach(to IN LISTS edges_${m_id})
    if(to IN_LIST remaining)
      list(APPEND on_cycle "${to}")
    endif()
  endforeach()
  list(JOIN on_cycle ", " on_cycle)
  fault("${m}" "on an include cycle of modules: it includes ${on_cycle}")
endforeach()

# The paths of ARCHITECTURE.md.
set(map "${NOX_ROOT}/ARCHITECTURE.md")
if(NOT EXISTS "${map}")
  fault("ARCHITECTURE.md" "missing")
else()
  lines_of("${map}" map_lines)
  set(number 0)
  foreach(line IN LISTS map_lines)
    math(EXPR number "${number} + 1")
    string(REGEX MATCHALL "`[^`]+`|\\*\\*[^*]+\\*\\*" spans "${line}")
    foreach(span IN LISTS spans)
      if(span MATCHES "<")
        continue()  # a pattern such as <folder>/tests/
      endif()
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+/[A-Za-z0-9_./+-]*" paths "${span}")
      foreach(p IN LISTS paths)
        if(NOT EXISTS "${NOX_ROOT}/${p}")
          fault("ARCHITECTURE.md:${number}" "${p} does not exist")
        endif()
      endforeach()
    endforeach()
  endforeach()
endif()

if(faults)
  # One line a fault, unwrapped, so that editors can go to each place.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "The floors are broken: see the places above.")
endif()
message(STATUS "Floors kept: ${include_count} includes in ${file_count} files, and the paths of ARCHITECTURE.md")
