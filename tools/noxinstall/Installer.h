// Lays out a complete installation as the programs' start-up expects it:
//   DIR/                 program folder (the four programs are copied here)
//   DIR/System/Mdb/      system, captions and fabrication template databases
//   DIR/System/Convert/  copy sources of the tracking and rights files
//   DIR/DATA/            data folder: parameter, project, miscellaneous,
//                        drawing, tracking and fabrication databases; Config/
//                        holds the company settings "SOCnox.dat" and the
//                        rights "Rights.NOX"; every subfolder the start-up
//                        makes (CncFiles, CoupesWMF, Images, Locks,
//                        Scripts/Styles, Scripts/Scenarios, Suivi with the
//                        tracking file "TAnox.mdb", Tarifs, Word)
//   DIR/DataUser/        station settings "USERnox.dat"
//   DIR/Tmp/<user>/      the per-user temporary folder (mode 0700) of the
//                        user who runs the builder, with the temporary
//                        fabrication database "FabTMP.MDB"
//   DIR/Tmp/, DIR/Trf/ (with Diff_REC/), DIR/ARCHIVE/, DIR/PDF/ (with the
//                        archive copies' Archives/, Dossiers/, Lots/)
// The owners and modes follow the office layout chosen (OfficeLayout.h).
// The same options always give the same content. Called by noxinstall's main
// and by tests that need a whole installation.
#pragma once

#include "datalayer/schema/Schema.h"
#include "tools/noxinstall/OfficeLayout.h"

#include <QString>

namespace noxinstall {

struct Options {
    QString dir;                    // installation folder; must not exist or be empty
    bool demo = false;              // add the demo project and parameter data
    int items = 9;                  // demo: number of items in the demo project
    int prices = 0;                 // demo: extra article prices beyond the base set
    QString programsFrom;           // folder holding the built programs; empty: none copied
    Layout layout = Layout::Single; // owners and modes for several users
    gid_t group = gid_t(-1);        // Layout::Group: the users' group
};

// Builds the installation. False with a message in `error` when the folder
// cannot be used or a file cannot be written.
bool install(const Options &options, QString *error);

// The file of a database kind in the installation at `dir`.
QString databasePath(const QString &dir, schema::Kind kind);

// The names of the suite's four programs, copied when they exist.
const QStringList &programNames();

} // namespace noxinstall
