// Output of a composed print document: to a PDF file (QPdfWriter at 1440 dots
// per inch, so one device unit is one twip), to a printer (the same PDF
// handed to the system's print queue, PrintQueues.h), or onto any painter
// (preview, tests).
//
// The system's printers are reached only here, and only when printing: a
// machine without printers writes PDF files all the same. Tests replace the
// printer list and the printing step through setPrinterHooks.
#pragma once

#include "platform/print/PrintDocument.h"

#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;

namespace platform {

// The descriptive properties of a PDF file.
struct PdfProperties {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;
};

// Writes every page of the document to `path`. False when the file cannot be
// written (then `error` says why); an existing file is replaced.
bool writePdf(const PrintDocument &document, const QString &path, const PdfProperties &properties,
              QString *error = nullptr);

struct PrintRequest {
    QString printer; // "" : the system's default printer
    int copies = 1;
    bool showDialog = false;
    int fromPage = 0; // 0, 0: every page
    int toPage = 0;
    QString docName;
    bool showProgress = false;
    PrintProgressTexts texts;
};

// Why printing did not happen, and whose the fault is: the user's choice
// (the print dialog closed, or the job stopped from its progress window
// before anything was handed to the printer), the printer's side (no
// printer, a queue that refuses the job, a job the server did not create),
// or this machine's (the print file could not be made in the temporary
// folder, or the pages not read back), which no other printer would mend.
struct PrintError {
    enum Kind { None, Cancelled, Stopped, Printer, Local };
    Kind kind = None;
    QString text;    // in the system's or the server's words
    QString printer; // the printer the job was for, once known
};

// The system's printer names (empty on a machine without printers).
QStringList printerNames();

// The system's default printer, "" when none is set or the one set does not
// exist (its name then goes to `missing`).
QString defaultPrinter(QString *missing = nullptr);

// How far from the bottom edge of a sheet of `paper` (twips) the printer
// cannot print, in twips; 0 when it does not say.
double printerBottomBorder(const QString &printer, const QSizeF &paper);

// Prints the document as asked ("" the default printer); true only once the
// print system has created the job. The job is one file handed over once
// every page is in it, so that while the progress window is shown
// (PrintProgress.h) the user may stop it at no cost: nothing reaches the
// printer then. False when there is no printer, the dialog was cancelled,
// the job stopped, the queue does not accept jobs, the server created no
// job, or the job's file could not be written to the temporary folder
// (`error` says which).
bool printDocument(const PrintDocument &document, const PrintRequest &request, PrintError *error = nullptr);

struct PrinterHooks {
    std::function<QStringList()> printerNames;
    std::function<bool(const PrintDocument &, const PrintRequest &)> print;
    std::function<QString(QString *missing)> defaultPrinter;
    std::function<double(const QString &printer)> bottomBorder;
};
// Replaces the system's printers (tests); empty hooks restore them.
void setPrinterHooks(const PrinterHooks &hooks);

// Draws pages `fromPage` to `toPage` (1-based, inclusive) on a started
// printer, one sheet each, scaled from twips to the printer's resolution;
// false when a page could not be read back (the pages before it are drawn).
bool renderToPrinter(const PrintDocument &document, QPrinter &printer, QPainter &painter, int fromPage, int toPage);

// The paper layout of a page, without margins.
QPageLayout pageLayoutOf(const PrintPage &page);
// The same for page `number` (1-based) of a document.
QPageLayout pageLayoutOf(const PrintDocument &document, int number);

} // namespace platform
