// Copy of a stored picture out of the project database into a file: the
// item picture (binWMF, a plain Windows metafile, never compressed) that
// Foliopress draws when an item has no vector drawing and that Lotcourier
// exports as the item's drawing file.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/os/SaveFile.h"

#include <QString>

namespace datalayer {

// Writes the bytes of a long binary field to `path`, unchanged, replacing a
// file there (by a rename of the complete file: the old one stays until the
// new one is whole). Returns the file's length; 0 for an empty or Null field
// (no file is written, and a file at the path is removed). A file that
// cannot be written is reported in a message with its path and the reason,
// and gives -1 (no partial file stays, a file already there is kept). Without `syncNow` the file
// is still replaced whole but left for the caller to sync with its folder
// (platform::syncFolder) once it has written them all.
qint64 sai_EcritChampBinaireFichier(const platform::Field &field, const QString &path, bool syncNow = true);
// The same for the file `name` in the folder open on the descriptor
// `folder` (an export's folder, opened once for the run): the file, its
// temporary file and a removal stay in that folder whatever its name leads
// to meanwhile. `path` names the file in the message.
qint64 sai_EcritChampBinaireFichier(const platform::Field &field, int folder, const QString &name, const QString &path,
                                    bool syncNow = true);

// The bytes of a long binary field written into `file` (opened, written and
// finished, but left under its temporary name for the caller to name with
// the other files of its run: platform::commitTogether). Returns the length;
// 0 for an empty or Null field (nothing is made); -1 after the message that
// names `path` and the reason, the temporary file removed.
qint64 sai_EcritChampBinaireTemporaire(const platform::Field &field, platform::SaveFile &file, const QString &path);

// Writes the item's picture (by the counter when it is not 0, else by
// project and item number) to `path`, replacing a file there. Without a path
// the file is CheminTmp + "~WMF~" + counter + ".WMF" and an existing one is
// kept as it is (the picture of an item does not change during a run).
// Nothing happens for a missing item.
void sai_ExporteDessinElevation(qint32 idProjet, int idElevation, qint32 compteur, const QString &path);

} // namespace datalayer
