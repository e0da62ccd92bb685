// What every Basemover operation shares: the way it stops, the view it
// reports to (the log grid and the two trace labels of the window), and its
// plain messages.
//
// An operation stops at its first database error, or at a refusal of its own,
// by throwing OperationStopped; the button that started it catches it, shows
// the text in a plain message and logs it. What was done before stays done.
#pragma once

#include "platform/os/MessageSink.h"

#include <QString>

namespace dbconvert {

// A plain message box under the program's title; returns the answer code.
int message(const QString &text, int style = platform::MsgOkOnly);

struct OperationStopped {
    QString text; // shown and logged; never holds a password
};

// The window's side of an operation. Each call lets pending window events run,
// so the window keeps painting while an operation works.
class OperationView
{
public:
    virtual ~OperationView() = default;
    // Empties the log; a text that is not empty becomes its only row, without time.
    virtual void wInitInfos(const QString &text) = 0;
    // Appends "hh:mm:ss - " + text to the log.
    virtual void wAddInfo(const QString &text) = 0;
    // lblTrace: the table or row being processed.
    virtual void setTrace(const QString &text) = 0;
    // lblTraceBis: the source table being copied.
    virtual void setTraceBis(const QString &text) = 0;
};

// Log texts: the date and time an operation starts ("dd/MM/yyyy hh:mm") and
// the time it ends ("hh:mm").
QString debutJournal();
QString finJournal();

} // namespace dbconvert
