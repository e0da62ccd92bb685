// The local copy of a network data folder: whether a path lies on a network
// file system, whether the local copy is in use, the local folder's layout
// and the copy of a folder's missing and newer files into the local images
// folder. Services of the shared library; none of the four programs calls them.
#pragma once

#include <QString>

namespace datalayer {

// True when the path (or, for a path that does not exist yet, its nearest
// existing folder) lies on a network file system: NFS, SMB/CIFS, AFS, Coda,
// 9P, Ceph, and FUSE mounts other than those of a local block device (sshfs
// and the like).
bool loc_EstLecteurReseau(const QString &path);

// The classification behind loc_EstLecteurReseau: the file-system magic that
// statfs gives and, for FUSE, the mount's type as /proc/self/mountinfo
// names it ("fuse.sshfs", "fuseblk"...).
bool estSystemeReseau(long magic, const QString &typeMontage);

// False unless ModeBdLocal; then true when the station flag
// "S_Log_BD_EnLocal" is set and CheminData lies on a network file system.
bool loc_BaseEnLocalActive();

// With `activer` and the local copy in use: CheminLocal becomes the program
// folder's "DATA_from_NETWORK/" and CheminImages its "Images/", both created
// when missing; the parameter, miscellaneous and profile databases are then
// opened there.
void loc_PrepareDossierLocal(bool activer);

// Copies every file of the source folder that is missing from CheminImages,
// or whose copy there is older, into CheminImages, keeping its modification
// time. Nothing happens for a missing folder. A failed copy is reported by
// the copy operation and ends the synchronisation: false.
bool loc_SynchroniseDossier(const QString &source);

} // namespace datalayer
