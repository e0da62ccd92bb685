// basemover: the database converter, started by a user; no command line.
// Its window's end is the program's end, also when the session asks it to
// end with a signal. The exit status is 1 when an operation of the run ended
// stopped or incomplete, so that a script running it sees the failure.
#include "dbconvert/frmMDB2SQL.h"
#include "platform/os/ProgramStart.h"
#include "platform/os/TerminationSignals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("basemover"));
    platform::closeWindowsOnTermination();
    dbconvert::frmMDB2SQL form;
    // Ended while its start-up warning was open: the window never shows.
    if (platform::terminationRequested())
        return 0;
    form.show();
    const int rc = app.exec();
    return rc != 0 ? rc : form.codeSortie();
}
