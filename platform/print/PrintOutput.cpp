// PDF writing, printing and page rendering of composed documents.
#include "platform/print/PrintOutput.h"

#include "platform/os/SaveFile.h"
#include "platform/print/PrintProgress.h"
#include "platform/print/PrintQueues.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace platform {
namespace {

// One set of hooks lives in a function-local static and is handed out by reference, so
// setPrinterHooks changes it in place and the functions below see the new hooks at their next
// call. An empty hook tests false and lets the system's print queues answer.
PrinterHooks &hooks()
{
    static PrinterHooks h;
    return h;
}

QString escaped(const QString &text)
{
    // The values are put into XML text: "R&D" has to become "R&amp;D", or the packet would no
    // longer be well-formed.
    return text.toHtmlEscaped();
}

// The metadata packet that carries the properties the information dictionary
// of QPdfWriter has no place for (author, subject, keywords).
QByteArray xmpPacket(const PdfProperties &p)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // All values go to one arg() call, which replaces the markers in a single pass: a title that
    // contains "%2" keeps it and does not take in the author.
    const QString xml =
        QStringLiteral("<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                       "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                       " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                       "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                       "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                       "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                       "   <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                       "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt>"
                       "</dc:description>\n"
                       "   <pdf:Keywords>%4</pdf:Keywords>\n"
                       "   <xmp:CreatorTool>%5</xmp:CreatorTool>\n"
                       "   <xmp:CreateDate>%6</xmp:CreateDate>\n"
                       "  </rdf:Description>\n"
                       " </rdf:RDF>\n"
                       "</x:xmpmeta>\n"
                       "<?xpacket end=\"w\"?>")
            .arg(escaped(p.title), escaped(p.author), escaped(p.subject), escaped(p.keywords), escaped(p.creator), now);
    return xml.toUtf8();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QPageLayout pageLayoutOf(const PrintDocument &document, int number)
{
    // Only the size is filled in and the operations stay empty, so a layout is worked out without
    // reading the page itself.
    const QSizeF size = document.pageSize(number);
    return pageLayoutOf(PrintPage{size.width(), size.height(), {}});
}

QPageLayout pageLayoutOf(const PrintPage &page)
{
    // The shorter side becomes the width whatever way the page lies; the orientation below turns
    // it back. A landscape page of 16838 by 11906 twips gives 595.3 by 841.9 points.
    const QSizeF portrait(qMin(page.width, page.height) / TwipsPerPoint, qMax(page.width, page.height) / TwipsPerPoint);
    // The fuzzy match takes a size that is off by a rounding as the standard one, so 595.3 by
    // 841.9 points counts as A4.
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    // A square page counts as portrait. With margins of 0, drawing starts at the corner of the
    // sheet.
    return QPageLayout(size, page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

namespace {

// Writes pages `from` to `to` (1-based) to a PDF on `device`; `beforePage`,
// when given, is asked before each page and stops the writing on false.
bool renderPdf(const PrintDocument &document, QIODevice *device, const PdfProperties &properties, int from, int to,
               const std::function<bool(int)> &beforePage, QString *error)
{
    QPdfWriter writer(device);
    writer.setResolution(int(TwipsPerInch));
    writer.setTitle(properties.title);
    writer.setCreator(properties.creator);
    // The writer does not bring this packet into line with setTitle and setCreator, so title and
    // creator are given in both places from the same properties.
    writer.setDocumentXmpMetadata(xmpPacket(properties));
    // begin() opens the first page, so that page's layout has to be set before it.
    writer.setPageLayout(pageLayoutOf(document, from));
    QPainter painter;
    if (!painter.begin(&writer)) {
        setError(error, QStringLiteral("the PDF writer could not start"));
        return false;
    }
    for (int p = from; p <= to; ++p) {
        // A stop leaves `error` untouched; the caller has to find out for itself that the writing
        // was stopped and did not fail.
        if (beforePage && !beforePage(p)) {
            painter.end();
            return false;
        }
        // The page `from` is already open after begin(). For later pages the layout comes before
        // newPage(), since it applies to the page opened next: with pages 3 to 5, newPage() runs
        // for 4 and 5 only.
        if (p > from) {
            writer.setPageLayout(pageLayoutOf(document, p));
            writer.newPage();
        }
        PrintPage page;
        if (!document.page(p, page)) {
            painter.end();
            setError(error, QStringLiteral("page %1 could not be read back from its temporary file (%2)")
                                .arg(QString::number(p), document.spoolError()));
            return false;
        }
        renderOps(painter, page.ops);
    }
    // Ending the painter writes the closing part of the PDF to the device, so it has to happen
    // before the caller commits or finishes the file.
    painter.end();
    return true;
}

} // namespace

bool writePdf(const PrintDocument &document, const QString &path, const PdfProperties &properties, QString *error)
{
    // Checked before the file is opened, so an empty document does not touch what is at `path`.
    if (document.pageCount() == 0) {
        setError(error, QStringLiteral("the document has no page"));
        return false;
    }
    SaveFile file(path);
    if (!file.open()) {
        setError(error, file.errorText());
        return false;
    }
    if (!renderPdf(document, &file, properties, 1, document.pageCount(), {}, error))
        return false;
    if (!file.commit()) {
        setError(error, file.errorText());
        return false;
    }
    return true;
}

QStringList printerNames()
{
    if (hooks().printerNames)
        return hooks().printerNames();
    return printQueueNames();
}

void setPrinterHooks(const PrinterHooks &h)
{
    // The whole set is replaced: a hook left empty in `h` goes back to the system, even if it was
    // set before.
    hooks() = h;
}

bool renderToPrinter(const PrintDocument &document, QPrinter &printer, QPainter &painter, int fromPage, int toPage)
{
    // At 600 dots per inch the scale is 600 / 1440, about 0.417, so 1440 twips come out as 600
    // dots.
    const double scale = printer.resolution() / TwipsPerInch;
    for (int p = fromPage; p <= toPage; ++p) {
        if (p > fromPage)
            printer.newPage();
        PrintPage page;
        if (!document.page(p, page))
            return false;
        // The scale is undone after each page; otherwise it would multiply, and at 600 dots per
        // inch the second page would be drawn at 0.174 in place of 0.417.
        painter.save();
        painter.scale(scale, scale);
        renderOps(painter, page.ops);
        painter.restore();
    }
    return true;
}

QString defaultPrinter(QString *missing)
{
    if (hooks().defaultPrinter)
        return hooks().defaultPrinter(missing);
    return defaultPrintQueue(missing);
}

double printerBottomBorder(const QString &printer, const QSizeF &paper)
{
    // The hook gets the printer's name only; `paper` matters to the system's queue alone.
    if (hooks().bottomBorder)
        return hooks().bottomBorder(printer);
    return printQueueBottomBorder(printer, paper);
}

namespace {

// The result is false in every case, so that a caller can report and return in one statement.
// `error->printer` is left as it is, which keeps a name recorded earlier.
bool failPrint(PrintError *error, PrintError::Kind kind, const QString &text)
{
    if (error) {
        error->kind = kind;
        error->text = text;
    }
    return false;
}

// A print file that the temporary folder would not take: the folder and the
// system's reason.
bool failPrintFile(PrintError *error, const QString &reason)
{
    return failPrint(error, PrintError::Local,
                     QStringLiteral("the print file cannot be written to the temporary folder %1: %2")
                         .arg(QDir::toNativeSeparators(QDir::tempPath()), reason));
}

} // namespace

bool printDocument(const PrintDocument &document, const PrintRequest &request, PrintError *error)
{
    // Clears what an earlier call left in the caller's struct.
    if (error)
        *error = PrintError{};
    // The hook takes over before the page count, the dialog and the default printer are looked at.
    // The printer reported is the one requested, possibly "", and a false result leaves the kind
    // at None.
    if (hooks().print) {
        if (error)
            error->printer = request.printer;
        return hooks().print(document, request);
    }
    if (document.pageCount() == 0)
        return failPrint(error, PrintError::Local, QStringLiteral("the document has no page"));
    // The name may still be empty here; that is checked only after the dialog, where the user can
    // choose a printer.
    QString name = request.printer.isEmpty() ? defaultPrinter() : request.printer;
    int copies = qMax(1, request.copies);
    const int count = document.pageCount();
    // The range is held inside the document: of 5 pages, 0 and 0 give 1 to 5, 3 and 9 give 3 to 5,
    // and 4 and 2 give page 4 alone.
    int from = request.fromPage > 0 ? qMin(request.fromPage, count) : 1;
    int to = request.toPage > 0 ? qBound(from, request.toPage, count) : count;
    QString text;
    if (request.showDialog) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        // This printer object only carries settings into the dialog and the answers out of it;
        // nothing is painted on it.
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(request.docName);
        printer.setCopyCount(copies);
        printer.setPageLayout(pageLayoutOf(document, 1));
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, count);
        if (request.fromPage > 0)
            printer.setFromTo(from, to);
        if (dialog.exec() != QDialog::Accepted)
            return failPrint(error, PrintError::Cancelled, QStringLiteral("printing cancelled"));
        if (printer.fromPage() > 0) {
            from = qBound(1, printer.fromPage(), count);
            to = qBound(from, printer.toPage(), count);
        }
        copies = qMax(1, printer.copyCount());
        // Printing to a PDF file chosen in the dialog ends here: no queue is asked and no progress
        // window is shown.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            SaveFile file(printer.outputFileName());
            if (!file.open())
                return failPrint(error, PrintError::Local, file.errorText());
            if (!renderPdf(document, &file, {request.docName, {}, {}, {}, {}}, from, to, {}, &text))
                return failPrint(error, PrintError::Local, text);
            if (!file.commit())
                return failPrint(error, PrintError::Local, file.errorText());
            return true;
        }
        name = printer.printerName();
    }
    // Recorded after the dialog, which may have changed the printer; failures from here on carry
    // its name.
    if (error)
        error->printer = name;
    if (name.isEmpty())
        return failPrint(error, PrintError::Printer, QString()); // no queue was asked: no reason to give
    // A queue that refuses jobs would take nothing and say nothing.
    QString reason;
    if (!printQueueAccepts(name, &reason))
        return failPrint(error, PrintError::Printer, reason);

    std::optional<PrintProgress> progress;
    if (request.showProgress)
        progress.emplace(request.texts, request.docName, name, printServerPlace(), from, to);
    // Without a progress window every page goes ahead. With one, false from page() ends renderPdf
    // before the next page is made.
    auto beforePage = [&progress](int p) { return !progress || progress->page(p); };
    // The job goes to the print system as one PDF file, so that the server's
    // answer (a job id, or why there is none) is known.
    // A spool file cut short by a full disk would print part of the job:
    // it is submitted only when every byte of it was written.
    SaveFile file(QDir::tempPath() + QStringLiteral("/nox-print.pdf"), SaveFile::Durability::Deferred);
    if (!file.open())
        return failPrintFile(error, file.errorText());
    const auto stopped = [error] {
        return failPrint(error, PrintError::Stopped, QStringLiteral("printing stopped before the job was handed over"));
    };
    if (!renderPdf(document, &file, {request.docName, {}, {}, {}, {}}, from, to, beforePage, &text)) {
        // renderPdf returns false for a stop too and then sets no text, so the stop is sorted out
        // before the failures.
        if (progress && progress->stopped())
            return stopped();
        // A write that failed first shows as a PDF writer that cannot go on.
        return file.failed() ? failPrintFile(error, file.errorText()) : failPrint(error, PrintError::Local, text);
    }
    // The file is finished but not committed: the queue is given its temporary path, and `file`
    // stays in scope until the job is submitted.
    if (!file.finish())
        return failPrintFile(error, file.errorText());
    // The last chance to stop; after this the job goes to the server.
    if (progress && !progress->lastPageMade())
        return stopped();
    // The window is modal to the application and has to be gone before submitPdfJob, during which
    // the server may ask for a password in a dialog.
    progress.reset();
    const QPageLayout layout = pageLayoutOf(document, from);
    // The page size is the portrait one even for a landscape page, turned back into twips: A4
    // gives 595 by 842 points, so 11900 by 16840.
    const QSizeF paper = layout.pageSize().size(QPageSize::Point) * TwipsPerPoint;
    // A job id of 0 means that the server created no job; `reason` then holds its words.
    if (submitPdfJob(name, file.temporaryPath(), request.docName, copies, paper, &reason) == 0)
        return failPrint(error, PrintError::Printer, reason);
    return true;
}

} // namespace platform
