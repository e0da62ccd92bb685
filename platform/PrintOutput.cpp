// PDF writing, printing and page rendering of composed documents.
#include "platform/PrintOutput.h"

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSaveFile>

namespace platform {
namespace {

// One set for the whole process, created at first use, so it does not depend on the order in which
// static objects are built.
PrinterHooks &hooks()
{
    static PrinterHooks h;
    return h;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The metadata packet that carries the properties the information dictionary
// of QPdfWriter has no place for (author, subject, keywords).
QByteArray xmpPacket(const PdfProperties &p)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // The texts are escaped because a & or < in a title would break the XML. They are all filled
    // in by a single arg call, so a title that contains "%2" is not taken for a placeholder.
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
    // The packet header holds the character U+FEFF, which UTF-8 writes as the bytes EF BB BF.
    return xml.toUtf8();
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Replaces the first % and the one character after it, whatever that is: "Page %1" with 3 gives
// "Page 3". A text without %, or with one only at its end, comes back unchanged.
QString withArgument(QString text, const QString &value)
{
    const qsizetype at = text.indexOf(QLatin1Char('%'));
    if (at >= 0 && at + 1 < text.size())
        text.replace(at, 2, value);
    return text;
}

} // namespace

// QPageSize takes the sheet upright and the orientation turns it, hence the shorter side first. A
// page of 16838 by 11906 twips becomes 595.3 by 841.9 points, Landscape; a square page counts as
// Portrait. The fuzzy match lets a size slightly off a standard one be recognised as that standard
// size.
QPageLayout pageLayoutOf(const PrintPage &page)
{
    const QSizeF portrait(qMin(page.width, page.height) / TwipsPerPoint, qMax(page.width, page.height) / TwipsPerPoint);
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool writePdf(const PrintDocument &document, const QString &path, const PdfProperties &properties, QString *error)
{
    if (document.pageCount() == 0) {
        setError(error, QStringLiteral("the document has no page"));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failure
    // before that leaves an existing PDF as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    {
        // The inner block makes the painter and the writer go away before the commit, so that
        // nothing is still writing to the file at that point.
        QPdfWriter writer(&file);
        // At this resolution one device unit is one twip, so the drawing operations need no
        // scaling here, unlike on a printer.
        writer.setResolution(int(TwipsPerInch));
        writer.setTitle(properties.title);
        writer.setCreator(properties.creator);
        writer.setDocumentXmpMetadata(xmpPacket(properties));
        // The first page exists as soon as the painter begins, so its size has to be set before
        // that.
        writer.setPageLayout(pageLayoutOf(document.pages().first()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            setError(error, QStringLiteral("the PDF writer could not start"));
            return false;
        }
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0) {
                // The layout applies to the page that newPage starts, so the order of these two
                // calls matters.
                writer.setPageLayout(pageLayoutOf(document.pages()[i]));
                writer.newPage();
            }
            renderOps(painter, document.pages()[i].ops);
        }
        painter.end();
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

QStringList printerNames()
{
    if (hooks().printerNames)
        return hooks().printerNames();
    return QPrinterInfo::availablePrinterNames();
}

void setPrinterHooks(const PrinterHooks &h)
{
    // Replaces the whole set: a member left empty in h brings the real printing system back for
    // that call.
    hooks() = h;
}

// Page numbers start at 1 and both ends are included, so the list index is p - 1. The range is not
// checked here, and the painter must already be active on the printer. A new page is started
// between pages but not after the last one.
void renderToPrinter(const PrintDocument &document, QPrinter &printer, QPainter &painter, int fromPage, int toPage)
{
    // Dots per twip: at 600 dpi this is 600 / 1440, about 0.417, so 1440 twips cover 600 dots, one
    // inch.
    const double scale = printer.resolution() / TwipsPerInch;
    for (int p = fromPage; p <= toPage; ++p) {
        if (p > fromPage)
            printer.newPage();
        // Saved and restored around each page; otherwise the scale would multiply from page to
        // page.
        painter.save();
        painter.scale(scale, scale);
        renderOps(painter, document.pages()[p - 1].ops);
        painter.restore();
    }
}

bool printDocument(const PrintDocument &document, const PrintRequest &request, QString *error)
{
    // An installed hook takes over before any check, so it also receives documents without pages,
    // and error is not filled in on this path.
    if (hooks().print)
        return hooks().print(document, request);
    if (document.pageCount() == 0) {
        setError(error, QStringLiteral("the document has no page"));
        return false;
    }
    // An empty name means the default printer. An unknown name gives a null info, refused below,
    // and does not fall back to the default.
    const QPrinterInfo info =
        request.printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(request.printer);
    if (info.isNull()) {
        setError(error, QStringLiteral("no printer"));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(request.docName);
    printer.setCopyCount(qMax(1, request.copies));
    // Puts the origin at the corner of the paper rather than of the printable area, in line with
    // the zero margins of the layout.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document.pages().first()));
    const int count = document.pageCount();
    // Zero or less means no limit on that side. With 5 pages, a request for 4 to 9 prints 4 to 5,
    // and one for 4 to 2 prints page 4 only.
    int from = request.fromPage > 0 ? qMin(request.fromPage, count) : 1;
    int to = request.toPage > 0 ? qBound(from, request.toPage, count) : count;
    if (request.showDialog) {
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, count);
        if (request.fromPage > 0)
            printer.setFromTo(from, to);
        if (dialog.exec() != QDialog::Accepted) {
            setError(error, QStringLiteral("printing cancelled"));
            return false;
        }
        if (printer.fromPage() > 0) {
            // The range chosen in the dialog is brought back within 1 to count, and its end never
            // falls below its start.
            from = qBound(1, printer.fromPage(), count);
            to = qBound(from, printer.toPage(), count);
        }
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        setError(error, QStringLiteral("the printer %1 refused the job").arg(info.printerName()));
        return false;
    }
    std::unique_ptr<QProgressDialog> progress;
    // The progress window is a widget and needs a QApplication; under a plain QCoreApplication the
    // job runs without it.
    if (request.showProgress && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The maximum is one past the last page because QProgressDialog resets and hides itself on
        // reaching it. Printing pages 2 to 4 uses the range 2 to 5, so the window stays up while
        // page 4 is drawn.
        progress = std::make_unique<QProgressDialog>(withArgument(request.texts.printerLine, info.printerName()),
                                                     request.texts.cancel, from, to + 1);
        progress->setWindowTitle(request.texts.caption);
        // Zero asks for the window at once, rather than after Qt's usual delay of several seconds.
        progress->setMinimumDuration(0);
    }
    for (int p = from; p <= to; ++p) {
        if (progress) {
            progress->setLabelText(withArgument(request.texts.pageLine, QString::number(p)) + QLatin1Char(' ') +
                                   request.docName);
            progress->setValue(p);
            if (progress->wasCanceled()) {
                printer.abort();
                setError(error, QStringLiteral("printing cancelled"));
                return false;
            }
        }
        // One page per call, so that cancelling can be checked between pages. With equal ends
        // renderToPrinter starts no new page itself, which is why that is done here.
        renderToPrinter(document, printer, painter, p, p);
        if (p < to)
            printer.newPage();
    }
    // Closes the job on the printer before success is reported.
    painter.end();
    return true;
}

} // namespace platform
