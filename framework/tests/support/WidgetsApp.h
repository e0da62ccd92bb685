// A QApplication for the framework tests that build widgets (offscreen
// platform under CTest). Call ensureWidgetsApp() at the top of such a test.
#pragma once

#include <QApplication>

inline QApplication *ensureWidgetsApp()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "framework_test";
    static char *argv[] = {name, nullptr};
    // Never destroyed: its exit routines would run after Qt Sql's statics are gone.
    static QApplication *app = new QApplication(argc, argv);
    return app;
}
