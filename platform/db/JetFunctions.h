// The desktop engine's scalar functions that the suite's statements call,
// registered on each SQLite connection (JetDatabase does it at open).
//
// Mid, jet_left and jet_right (Left and Right after the SQL rewrite), Len,
// UCase, LCase, Nz, Val, Int, Fix, CLng, CInt, CDbl, CStr, Now and Date()
// behave as the desktop engine's: positions count from 1, a Null argument
// gives Null (except Nz), CLng and CInt round half to even. Trim, LTrim,
// RTrim, IIf, Abs, Count and Max are SQLite's own, with the same meaning.
#pragma once

struct sqlite3;

namespace platform {

// Registers the functions on one connection; false when SQLite refused one.
bool registerJetFunctions(sqlite3 *db);

} // namespace platform
