// basemover: the database converter, started by a user; no command line.
#include "dbconvert/frmMDB2SQL.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("basemover"));
    dbconvert::frmMDB2SQL form;
    form.show();
    return app.exec();
}
