// The hand-over of an updated copy program: the installer leaves
// "TMP_CopyUpd.exe" in the program folder, and the next start replaces
// "CopyUpd.exe" by it, retrying while the old one is still in use.
#pragma once

namespace datalayer {

// Pause between two attempts, in ms (250; tests shorten it).
extern int PauseEssaiMiseAJour;

// Deletes "CopyUpd.exe" and moves "TMP_CopyUpd.exe" to its name, each with
// up to 100 retries; gives up silently when the deletion keeps failing (the
// move is then not attempted). Nothing happens without "TMP_CopyUpd.exe".
void z_CheckProgramUpdates();

// Back to 250 ms (tests).
void resetUpdateHandover();

} // namespace datalayer
