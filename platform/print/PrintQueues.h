// The system's print queues, reached through the CUPS client library: which
// queues exist, which one is the default, whether a queue accepts jobs, how
// much of a sheet its printer cannot print on, and handing it a PDF file as
// a job. PrintOutput prints through here; nothing else talks to CUPS.
//
// The server is the one the CUPS client is set to use (CUPS_SERVER, the
// user's client.conf, else the local scheduler). Every call asks it afresh.
#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace platform {

// Makes the suite's password question the only one the print server's
// requests can raise, for the whole life of the program: called once, first
// thing in main(), before the QApplication and any printer object exist.
// Qt's print support installs a password window of its own when it loads,
// which no one may be there to answer: it is loaded here, before there is an
// application for it to attach that window to, without reaching any print
// server, and the suite's question is set after it.
void takePrintServerPasswords();

// The names of the queues (empty when there are none or no server answers).
QStringList printQueueNames();

// The default queue as the system names it: LPDEST or PRINTER, the user's
// own default, else the server's default; "" when it names none that
// exists. A name the user's settings give but no queue carries goes to
// `missing` (and the server's default, when there is one, is returned).
QString defaultPrintQueue(QString *missing = nullptr);

// Whether the queue exists and takes new jobs; otherwise `reason` says why
// (the queue's own state message, such as the reason it was given when made
// to refuse jobs, when it has one).
bool printQueueAccepts(const QString &name, QString *reason = nullptr);

// Where the print server stands, as its users know it: its host name, or
// this machine's name when it is reached through a local socket.
QString printServerPlace();

// The unprintable border of the queue's printer at the bottom of a sheet of
// `paper` (twips, portrait), in twips; 0 when the printer does not say.
double printQueueBottomBorder(const QString &name, const QSizeF &paper);

// Hands a PDF file to the queue as one job; the job's id, or 0 when the
// server did not create it (then `error` has the server's words, followed by
// the queue's state message when the queue refused the job).
int submitPdfJob(const QString &name, const QString &file, const QString &title, int copies, const QSizeF &paper,
                 QString *error = nullptr);

} // namespace platform
