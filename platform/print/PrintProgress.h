// The window shown while a document's pages are made into a print job: its
// caption, a line naming the page being printed and the document, a line
// naming the printer and where it is, and a cancel button (Escape does the
// same). It is modal, so that nothing else of the program is used while the
// job is made, and pending window events run at every page, so that it is
// drawn and answers.
//
// printDocument (PrintOutput.h) shows it when the request asks for it; the
// texts are the caller's. Without a widget application there is no window
// and the job is never stopped.
#pragma once

#include "platform/print/PrintDocument.h"

#include <QString>
#include <memory>

class QProgressDialog;

namespace platform {

class PrintProgress
{
public:
    // Pages `from` to `to` of `docName` go to `printer`, on the print
    // server at `place`.
    PrintProgress(const PrintProgressTexts &texts, const QString &docName, const QString &printer, const QString &place,
                  int from, int to);
    ~PrintProgress();
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

    // Page `page` is about to be made: the window says so and pending
    // window events run. False once the user stopped the job.
    bool page(int page);
    // Every page is made: pending window events run a last time, before
    // the job is handed over. False when the user stopped it.
    bool lastPageMade();
    bool stopped() const { return stopped_; }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QString pageLine_;
    QString docName_;
    QString printerLine_;
    bool stopped_ = false;
};

} // namespace platform
