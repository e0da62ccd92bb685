// foliopress: prints a project's archive dossier for the main application,
// which writes the job into the hand-over file and starts the program. The
// start-up window runs the whole job and closes the program.
#include "platform/db/JetDatabase.h"
#include "platform/os/ProgramStart.h"
#include "platform/print/PrintQueues.h"
#include "printing/RunControl.h"

#include <QApplication>
#include <malloc.h>

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    platform::useDesktopFilesFromOneThread();
    // Before any printer object: a print server that asks for a password
    // must get the suite's question, which an unattended run answers at once.
    platform::takePrintServerPasswords();
    // Writing the PDF frees each page's compression buffers at the top of
    // the heap: with the default trimming every page gave that memory back
    // to the system and faulted it in again for the next one. Freed memory
    // up to 64 MB stays in the process, and large blocks come from the heap.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    QApplication app(argc, argv);
    framework::frmInterface form(printing::programmeFoliopress());
    return form.executer();
}
