# The floor check's own test, run by CTest as cmake_tidyfloors:
#   cmake -DWORK=<scratch folder> -P cmake/TidyFloorsTest.cmake
# Lays out a small tree in WORK, one file for each case of the table below
# with its include on line 3, and a map with paths that do and do not exist;
# runs cmake/TidyFloors.cmake on it and expects it to fail naming exactly the
# faulty places (and the modules on an include cycle): a check that lets a fault through, or blames a sound
# include, fails this test.
cmake_minimum_required(VERSION 3.25)
if(NOT WORK)
  message(FATAL_ERROR "TidyFloorsTest: WORK (a scratch folder) is not set")
endif()

# <file>|<include, with its quotes or brackets>|<faulty: 1 or 0>
set(cases
  "platform/os/Sound.cpp|\"platform/os/IniFile.h\"|0"
  "platform/os/Up.cpp|\"framework/Numbers.h\"|1"
  "platform/os/ToTrade.cpp|\"platform/db/Recordset.h\"|1"
  "platform/os/Angled.cpp|<framework/Numbers.h>|1"
  "platform/os/System.cpp|<sys/stat.h>|0"
  "platform/db/Down.cpp|\"platform/os/IniFile.h\"|0"
  "platform/db/Across.cpp|\"platform/print/PrintDocument.h\"|1"
  "platform/print/Across.cpp|\"platform/db/Recordset.h\"|1"
  "framework/Up.cpp|\"datalayer/startup/Startup.h\"|1"
  "framework/tests/fixture_test.cpp|\"datalayer/schema/Fixture.h\"|0"
  "framework/tests/support/Up.h|\"datalayer/project/Readers.h\"|1"
  "datalayer/Fixture.cpp|\"tools/noxinstall/Installer.h\"|1"
  "datalayer/tests/install_test.cpp|\"tools/noxinstall/Installer.h\"|0"
  "drawing/stored/Down.cpp|\"datalayer/project/Readers.h\"|0"
  "drawing/model/Up.cpp|\"printing/engine/PrintEngine.h\"|1"
  "printing/engine/Drawing.cpp|\"drawing/ImprimeElevation.h\"|1"
  "printing/engine/Window.cpp|\"printing/frmImprimer.h\"|1"
  "printing/engine/Dossier.cpp|\"printing/dossier/DossierJob.h\"|1"
  "printing/engine/Job.cpp|\"printing/engine/PrintJob.h\"|0"
  "printing/dossier/Drawing.cpp|\"drawing/ImprimeElevation.h\"|0"
  "printing/dossier/Engine.cpp|\"printing/engine/PrintJob.h\"|0"
  "printing/dossier/Window.cpp|\"printing/RunControl.h\"|1"
  "printing/Dossier.cpp|\"printing/dossier/DossierJob.h\"|0"
  "printing/dossier/CycleA.cpp|\"printing/dossier/CycleB.h\"|0"
  "printing/dossier/CycleB.h|\"printing/dossier/CycleA.h\"|0"
  "printing/dossier/OnTheWay.cpp|\"printing/dossier/CycleA.h\"|0"
  "printing/Bench.cpp|\"bench/dossier/Floor.h\"|1"
  "export/Drawing.cpp|\"drawing/ImprimeElevation.h\"|1"
  "export/Across.cpp|\"priceimport/PriceRecord.h\"|1"
  "priceimport/Local.cpp|\"support/Local.h\"|0"
  "priceimport/Climbs.cpp|\"../framework/Numbers.h\"|1"
  "dbconvert/Platform.cpp|\"platform/db/Recordset.h\"|0"
  "platform/db/Engine.cpp|<sqlite3.h>|0"
  "platform/db/tests/engine_test.cpp|<sqlite3.h>|0"
  "platform/db/fuzz/engine_fuzz.cpp|<sqlite3.h>|0"
  "platform/os/Engine.cpp|<sqlite3.h>|1"
  "datalayer/schema/Engine.cpp|<sqlite3.h>|1"
  "priceimport/tests/engine_test.cpp|\"sqlite3.h\"|1"
  "printing/engine/Engine.cpp|<sqlite3ext.h>|1"
  "dbconvert/Engine.cpp|<sqlite3.h>|1"
  "tools/noxinstall/Engine.cpp|<sqlite3.h>|1"
  "bench/prices/Engine.cpp|<sqlite3.h>|1"
  "priceimport/Lookalike.cpp|<mysqlite3.h>|0"
  "dbconvert/Up.cpp|\"framework/Numbers.h\"|1"
  "tools/noxinstall/Any.cpp|\"printing/engine/PrintEngine.h\"|0"
  "bench/dossier/Any.cpp|\"export/XmlExport.h\"|0"
  "cmake/Probe.cpp|\"platform/os/IniFile.h\"|1"
  "newfolder/Anything.cpp|\"platform/os/IniFile.h\"|1"
)

file(REMOVE_RECURSE "${WORK}")
set(expected "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 path)
  list(GET fields 1 include)
  list(GET fields 2 faulty)
  file(WRITE "${WORK}/${path}" "// A case of the floor check; a line with; a semicolon\n\n#include ${include}\n")
  if(faulty)
    if(path MATCHES "^newfolder/")
      list(APPEND expected "${path}")  # the folder is faulty, not the line
    else()
      list(APPEND expected "${path}:3")
    endif()
  endif()
endforeach()
file(WRITE "${WORK}/ARCHITECTURE.md"
  "# Map\n"
  "**platform/os/**, `printing/engine/Window.cpp` and `#include \"framework/Up.cpp\"`\n"
  "`printing/engine/Moved.cpp` was moved\n"
  "`<folder>/tests/` is a pattern\n"
  "**export/gone/**, `tools/noxinstall`\n")
list(APPEND expected "ARCHITECTURE.md:3" "ARCHITECTURE.md:5")
# The two modules that include each other; OnTheWay only leads to them.
list(APPEND expected "printing/dossier/CycleA" "printing/dossier/CycleB")

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DNOX_ROOT=${WORK} -P "${CMAKE_CURRENT_LIST_DIR}/TidyFloors.cmake"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(result EQUAL 0)
  message(FATAL_ERROR "The floor check passed a tree with faults:\n${out}")
endif()

# The places it named: each fault is a line "<place>: <what>".
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_./]+(:[0-9]+)?: " named "${out}")
set(places "")
foreach(n IN LISTS named)
  string(REGEX REPLACE "^\n?(.*): $" "\\1" n "${n}")
  list(APPEND places "${n}")
endforeach()
list(SORT places)
list(SORT expected)
if(NOT places STREQUAL expected)
  string(REPLACE ";" "\n  " places "${places}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "The floor check named\n  ${places}\ninstead of\n  ${expected}\nIts output:\n${out}")
endif()
