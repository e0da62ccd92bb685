// basemover_pilote: basemover's window in a process of its own, one button
// clicked, for the tests that need several basemovers at once. Messages go
// where NOX_MESSAGES says (standard error for the tests) and are answered
// with their default button; the exit status is the one basemover gives.
//
//   basemover_pilote <program folder> <button> [<table> <release file>]
//
// <button> is the object name of one of the window's buttons (cmdCopySQL,
// cmdCopyAccess, cmdDeleteSQL, cmdDeleteAccess). With <table>, the first
// INSERT while that table (its source name) is copied waits, after creating
// "<release file>.attend", until <release file> exists.
#include "dbconvert/Connexions.h"
#include "dbconvert/Settings.h"
#include "dbconvert/frmMDB2SQL.h"
#include "platform/os/ProgramStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("basemover"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 3 && args.size() != 5) {
        std::fprintf(stderr, "usage: basemover_pilote <program folder> <button> [<table> <release file>]\n");
        return 2;
    }
    dbconvert::setCheminProgramme(args[1]);
    dbconvert::frmMDB2SQL form;
    auto *bouton = form.findChild<QPushButton *>(args[2]);
    if (!bouton) {
        std::fprintf(stderr, "no button %s\n", qPrintable(args[2]));
        return 2;
    }
    // Declared here: the hook keeps reading them while the button's work runs.
    QString table, liberation;
    bool attendu = false;
    if (args.size() == 5) {
        table = args[3];
        liberation = args[4];
        dbconvert::setCrochetInstruction([&](int, const platform::JetDatabase &db, const QString &sql) {
            Q_UNUSED(db);
            if (attendu || !sql.startsWith(QLatin1String("INSERT")) || form.lblTraceBis->text() != table)
                return;
            attendu = true;
            QFile signal(liberation + ".attend");
            signal.open(QIODevice::WriteOnly);
            signal.close();
            QElapsedTimer t;
            t.start();
            while (!QFile::exists(liberation) && t.elapsed() < 120000)
                QThread::msleep(20);
        });
    }
    bouton->click();
    return form.codeSortie();
}
