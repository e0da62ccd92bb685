// A folder this user keeps to itself: the per-user temporary folder that
// holds the hand-over file a parent and its child program share, and the
// station lock. It lies in a folder the users of an installation share
// ("Tmp/"), where another user may have made the name first: a folder open
// to everyone, a folder of their own, or a link to where they like. Only a
// real folder (not a link) that belongs to this user and that no one else
// may enter (no group or other permission bit) is taken; a missing one is
// made so (0700). The check is made on the open folder, so the name cannot
// be swapped between the check and the use of the descriptor.
//
// Used by the stand-in parent before it writes the hand-over file, and by
// the programs' start-up for their temporary folder and for a temporary
// folder the parent imposes.
#pragma once

#include <QString>

namespace platform {

struct PrivateFolder {
    int fd = -1;     // the folder, open (O_DIRECTORY, close-on-exec); the caller closes it
    int error = 0;   // errno of a failed creation or opening (ENOENT: missing, not created)
    QString refusal; // why the folder is not taken, naming it (empty when taken)
    bool opened() const { return fd >= 0; }
};

// Opens the folder at `path` (a final "/" allowed) as above; with `create`,
// a missing one is made 0700 (its parent must exist). When it is not taken,
// `refusal` names it with its owner and its mode, or says why it could not
// be made or opened, and what the user can do about it; `label` names the
// kind of folder ("Le dossier temporaire").
PrivateFolder openPrivateFolder(const QString &path, bool create,
                                const QString &label = QStringLiteral("Le dossier temporaire"));

} // namespace platform
