// foliopress: prints a project's archive dossier for the main application,
// which writes the job into the hand-over file and starts the program. The
// start-up window runs the whole job and closes the program.
#include "printing/RunControl.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    framework::frmInterface form(printing::programmeFoliopress());
    return form.executer();
}
