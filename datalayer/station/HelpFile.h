// The help of the suite: the compiled help file of the program folder
// ("User.CHM", else "Dessin.CHM" for the drawing help or "FerlinNox.CHM"),
// handed to the desktop's viewer through platform::desktopOpenDocument.
#pragma once

namespace datalayer {

extern bool AideOuverte; // a help call is opening the viewer

// Opens the help file and returns the started viewer's process id; 0 while
// another help call is running, and 0 after the message "Aide pas
// installee!" when the file is missing or no viewer could be started. A
// viewer that starts and then fails (no application takes the file) is said
// with the same words, the file and the helper's own, when it ends (from
// the event loop).
long z_ShowHelp(bool aideDessin);

} // namespace datalayer
