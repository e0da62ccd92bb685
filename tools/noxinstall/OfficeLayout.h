// The owners and modes of an installation that several users of one machine
// share, set by the installation builder once every file is written.
//
// Two office layouts are offered, both leaving the programs, the system
// databases and the settings files the administrator's (the user who lays
// the installation out) and writable by it alone (settings 0644):
//   group   the shared folders (DATA and its subfolders, DataUser, Tmp, Trf,
//           PDF, ARCHIVE and the folders the programs make below them) go
//           to the group, 2775, and the files below DATA and Trf 0664: every
//           member of the group reads and writes the data, and what one
//           member makes in them stays the group's;
//   sticky  the same folders 1777 (anyone may add a file, only its owner may
//           remove or rename it), the files the administrator's 0644: every
//           user reads the data and writes its own files (PDF copies,
//           exports, its temporary folder), none changes the databases.
// Each user's private temporary folder "Tmp/<user>/" is made by that user's
// first run (or by noxparent), never by the builder for another user.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace noxinstall {

enum class Layout {
    Single, // the builder's own modes (one user, or the administrator sets them)
    Group,
    Sticky,
};

// The folders below the installation that its users share, relative to it,
// each ending with "/", parents before their subfolders.
const QStringList &sharedFolders();

// Gives the installation at `dir` (ending with "/") the layout's owners and
// modes; `group` is the group's id (Group only). False with a message in
// `error` naming the file and the system's reason.
bool applyLayout(const QString &dir, Layout layout, gid_t group, QString *error);

// The id of the group named `name` (a number is taken as an id); false when
// the system knows no such group.
bool groupId(const QString &name, gid_t *gid);

} // namespace noxinstall
