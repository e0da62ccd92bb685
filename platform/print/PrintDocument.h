// The print document: the control on which every page is composed. Pages are
// kept as lists of drawing operations (PrintTypes.h), so that pages already
// composed can still be written on (overlays: the page numbers), and a
// finished document is rendered to a PDF file (PdfConverter), a printer
// (print) or the preview (PrintPreview).
//
// Composition: startDoc opens page 1; paragraphs, text boxes and table rows
// move the current y down and start a new page when the page body (page
// height less the bottom margin) is full; newPage starts one at once; endDoc
// closes the document. Each new page draws the three-part header and footer
// and raises the page events, in this order: before the header, header area
// drawn, before the footer, page started. Events are delivered synchronously
// through the `events` callbacks; operations called from a handler act at
// once (a table row added by a page handler is drawn before the page goes on).
//
// Tables: rows added between startTable and endTable are laid out at endTable,
// or earlier when anything else is drawn, the font or position is changed or
// read, so that a table left open never swallows what follows it (until then a
// cell's bold flag can still be set); the rows that come after continue the
// same table. Rows added outside such a block are laid out before the next
// operation of any kind. Layout uses the font, margins and text alignment in force then; the
// before-cell event may change the font of each cell; a table breaking across
// pages repeats its header row at the top of each new page. A row taller than
// an empty page's body is split between its text lines over as many pages as
// it takes, the header repeated on each; a single line taller than the body
// is clipped at the body's bottom. Header and body cells are lists of texts:
// no character of a cell is a separator.
//
// Pages: a page is finished when the next one starts, or when the document
// ends; its operations then go to the page spool (PageSpool.h), and what an
// overlay writes on it goes there too once the overlay ends, so that memory
// holds the page being composed rather than the whole document. `page` loads
// one page; `pages` loads them all (tests and small documents).
//
// Units as in PrintCanvas.h: twips, points, tenths of a degree, stored colour
// numbers. Page size defaults to A4 portrait, margins to 1440 twips.
#pragma once

#include "platform/print/PrintCanvas.h"
#include "platform/print/PrintTable.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class PageSpool;
struct PrintError;

struct PrintPage {
    double width = 0;
    double height = 0;
    QList<DrawOp> ops;
};

struct PrintEvents {
    std::function<void()> beforeHeader;
    std::function<void()> afterHeader; // the header area is drawn; the body follows
    std::function<void()> beforeFooter;
    std::function<void()> pageStarted;
    std::function<void()> documentEnded;
    // Before a table cell is laid out: row 0 is the header row, body rows
    // count from 1 within their table; columns from 1. A handler may change
    // the font for that cell; the flag is the handler's to set.
    std::function<void(int row, int column, bool &done)> beforeTableCell;
    std::function<void(bool refresh)> zoomChanged;
    std::function<void()> previewPageChanged;
};

// Texts of the progress window shown while printing (PrintProgress.h): "%d"
// in the page line takes the page number (the document's name follows);
// the printer line's two "%s" the printer's name and where its server is.
struct PrintProgressTexts {
    QString caption;
    QString cancel;
    QString pageLine;
    QString printerLine;
};

class PrintDocument : public PrintCanvas
{
public:
    PrintDocument();
    ~PrintDocument();

    PrintEvents events;

    // Page set-up. Orientation 1 portrait, 2 landscape. Paper sizes: 9 A4,
    // 8 A3, 11 A5, 1 Letter, 5 Legal, 256 custom (the size set last).
    int orientation() const { return orientation_; }
    void setOrientation(int orientation);
    int paperSize() const { return paperSize_; }
    void setPaperSize(int code);
    void setPageSize(double width, double height); // portrait twips; paper size 256
    double pageWidth() const;
    double pageHeight() const;
    double marginLeft() const { return marginLeft_; }
    double marginRight() const { return marginRight_; }
    double marginTop() const { return marginTop_; }
    double marginBottom() const { return marginBottom_; }
    void setMarginLeft(double twips);
    void setMarginRight(double twips);
    void setMarginTop(double twips);
    void setMarginBottom(double twips); // -1 lifts the page-body limit

    // Header and footer: left, centre and right parts (a part may hold line
    // breaks). The header is drawn in bold above the top margin, the footer
    // 200 twips below the page body, both in the header font.
    QStringList header() const { return header_; }
    QStringList footer() const { return footer_; }
    void setHeader(const QStringList &parts);
    void setFooter(const QStringList &parts);
    // How far below the page body the footer's last line ends, in twips
    // (0 without a footer): a bottom margin at least this large, plus the
    // printer's unprintable border, keeps the footer on the printed sheet.
    double footerExtent() const;
    QString headerFontName() const { return headerFont_.name; }
    double headerFontSize() const { return headerFont_.size; }
    void setHeaderFontName(const QString &name);
    void setHeaderFontSize(double points);
    // Page border: 0 none, 1 a rule under the body, 2 a rule over it, 3 both,
    // 4 a frame around it.
    int pageBorder() const { return pageBorder_; }
    void setPageBorder(int code);
    // Table border: 0 none, 1 bottom rule, 2 top rule, 3 both, 4 frame,
    // 5 column rules, 6 column rules and top and bottom, 7 every cell (default).
    int tableBorder() const { return tableBorder_; }
    void setTableBorder(int code);
    // Horizontal allowance of a cell (its two inner paddings), twips.
    double tableCellAllowance() const;

    // Job settings.
    QString docName() const { return docName_; }
    void setDocName(const QString &name) { docName_ = name; }
    int copies() const { return copies_; }
    void setCopies(int copies) { copies_ = qMax(1, copies); }
    // Printer device: "" is the system's default printer. Selecting a name
    // that the system does not have fails and keeps the device.
    QString device() const { return device_; }
    bool setDevice(const QString &name);
    QStringList devices() const;
    bool showProgress() const { return showProgress_; }
    void setShowProgress(bool on) { showProgress_ = on; }
    PrintProgressTexts progressTexts() const { return progressTexts_; }
    void setProgressTexts(const PrintProgressTexts &texts) { progressTexts_ = texts; }
    // Captions of the preview's zoom menu: whole page, page width, two pages,
    // several pages.
    QStringList zoomMenu() const { return zoomMenu_; }
    void setZoomMenu(const QStringList &captions) { zoomMenu_ = captions; }

    // Preview state. Zoom modes: 0 percentage, 1 several pages, 2 two pages,
    // 3 whole page, 4 page width. Changes raise the zoom and page events.
    double zoom() const { return zoom_; }
    void setZoom(double percent);
    int zoomMode() const { return zoomMode_; }
    void setZoomMode(int mode);
    int previewPage() const { return previewPage_; }
    void setPreviewPage(int page);
    // Set by the preview widget to follow changes made here.
    std::function<void()> viewChanged;

    // Document.
    void startDoc();
    void endDoc();
    void killDoc(); // abandons the document
    void newPage();
    bool isComposing() const { return composing_; }
    // Pages and their number; through a non-const document, rows not yet laid
    // out are laid out first.
    int pageCount()
    {
        flushPending();
        return int(pages_.size());
    }
    int pageCount() const { return int(pages_.size()); }
    // Every page with its operations, loaded from the spool: the list stays
    // valid until the document changes.
    const QList<PrintPage> &pages()
    {
        flushPending();
        return loadedPages();
    }
    const QList<PrintPage> &pages() const { return loadedPages(); }
    // One page (1-based) with its operations; false when the spool could not
    // be read back (then `page` has its size and no operation, and
    // spoolError() says why).
    bool page(int number, PrintPage &page) const;
    QString spoolError() const;
    // The size of a page (1-based), twips.
    QSizeF pageSize(int number) const;

    // Writes a paragraph from the left to the right margin at the current y,
    // aligned by the text alignment, wrapped; the current y moves below it and
    // x back to the left margin. A form feed (character 12) starts a new page.
    void paragraph(const QString &text);
    double paragraphHeight(const QString &text) const;
    // A text box at (x, y), `width` wide and `height` high (0: as high as its
    // text), wrapped when asked, framed with the current pen and brush when
    // asked; the current y moves to its top plus the measured height, which
    // is returned.
    double textBox(const QString &text, double x, double y, double width, double height, bool wordWrap, bool frame);
    // A wrapped text box at (x, current y), `width` wide and as high as its
    // text, that goes on over as many pages as it takes: each page holds the
    // lines that fit in its body, framed on their own when asked, so nothing
    // is lost and nothing is drawn below the body. The current y moves below
    // the last part; the height drawn on all pages is returned.
    double flowingTextBox(const QString &text, double x, double width, bool frame);

    // Tables (see above). Without `continuation`, or with no table to
    // continue, the row starts a new table with this format and header row
    // (an empty header list: no header row).
    void startTable();
    void endTable();
    void addTable(const QString &format, const QStringList &header, const QStringList &body, qint32 headerShade,
                  qint32 bodyShade, bool continuation);
    // Lays out the rows received so far, as anything drawn after them would;
    // the table stays open for its further rows. A caller that adds many rows
    // can so lay them out as they come and stop between two of them.
    void layOutTableRows() { touch(); }
    // Number of the last body row added to the table not yet laid out (0: none).
    int tableRows() const;
    // Sets the bold flag of one cell of a row not yet laid out.
    void setTableCellBold(int row, int column, bool bold);

    // Writing on a page already composed (1-based), until endOverlay.
    void startOverlay(int page);
    void endOverlay();

    // Prints pages `fromPage` to `toPage` (0, 0: all) on the device, with the
    // copies set; false when there is no printer, the dialog was cancelled or
    // printing failed (then `error` says why).
    bool print(bool showDialog, int fromPage = 0, int toPage = 0, PrintError *error = nullptr) const;

protected:
    void touch() override;
    void addOp(DrawOp op) override;

private:
    struct CellLayout {
        FontSpec font;
        QStringList lines;
    };
    struct RowLayout {
        QList<CellLayout> cells;
        double height = 0;
        bool clipped = false; // text stops at the row's bottom (a line taller than the page body)
    };
    // Where a table being laid out stands on the current page.
    struct TableFlow {
        double x0 = 0;          // left edge
        double fragmentTop = 0; // top of the table's part on this page
        bool headerDue = false; // the header row is still to be drawn on this page
        RowLayout headerLayout;
    };

    double bodyBottom() const;
    double bodyWidth() const;
    void startPage();
    void drawHeader();
    void drawFooter();
    void drawPageBorder();
    void fire(const std::function<void()> &handler);
    void flushPending();
    void settleOpenTable();
    void layoutTable(const QList<TableSegment> &segments);
    void layoutSegment(const TableSegment &segment);
    RowLayout measureRow(const TableSegment &segment, const TableRow &row, int rowNumber);
    void tablePageBreak(const TableSegment &segment, const FontSpec &base, TableFlow &flow);
    void drawDueHeader(const TableSegment &segment, TableFlow &flow);
    void layoutTallRow(const TableSegment &segment, const TableRow &row, const RowLayout &layout, const FontSpec &base,
                       TableFlow &flow);
    void drawRow(const TableSegment &segment, const TableRow &row, const RowLayout &layout, double x0, bool isHeader);
    void drawFragmentBorders(const TableSegment &segment, double x0, double top, double bottom);
    double tableLeft(const TableSegment &segment) const;
    QList<TableSegment> &rowTarget();
    // Moves the operations of a finished page (0-based) to the spool.
    void spoolPage(int index);
    const QList<PrintPage> &loadedPages() const;

    int orientation_ = 1;
    int paperSize_ = 9;
    QSizeF paper_; // portrait, twips
    double marginLeft_ = 1440, marginRight_ = 1440, marginTop_ = 1440, marginBottom_ = 1440;
    QStringList header_, footer_;
    FontSpec headerFont_;
    int pageBorder_ = 0;
    int tableBorder_ = 7;
    QString docName_;
    int copies_ = 1;
    QString device_;
    bool showProgress_ = false;
    PrintProgressTexts progressTexts_;
    QStringList zoomMenu_;
    double zoom_ = 100;
    int zoomMode_ = 0;
    int previewPage_ = 1;

    // Each page's size, and the operations not yet in the spool: the page
    // being composed, an overlay's, or a page the spool could not take.
    QList<PrintPage> pages_;
    std::unique_ptr<PageSpool> spool_;
    bool spoolFailed_ = false; // said once
    quint64 version_ = 0;      // raised at every change of the pages
    mutable QList<PrintPage> loaded_;
    mutable quint64 loadedVersion_ = ~quint64(0);
    bool composing_ = false;
    int overlayPage_ = 0;
    double bodyTop_ = 0; // where the body of the current page began
    int eventDepth_ = 0;
    bool explicitTable_ = false;
    QList<TableSegment> tableRows_; // rows of the startTable block not yet laid out
    // The open block's columns and header once its first rows were laid out,
    // for the rows that continue it.
    std::optional<TableSegment> openTableTail_;
    QList<TableSegment> pendingRows_; // rows added outside a block, not yet laid out
};

// Watches the print documents of the process end. A program that keeps what
// its documents drew (a benchmark recording the pages it replays) registers
// one at start-up; the documents do not know who watches. endDoc calls it
// once the end event has run, so that what that event wrote on the pages
// (their numbers) is on them; an abandoned document (killDoc) is not
// reported. With none registered, ending a document costs one test.
class DocumentObserver
{
public:
    virtual ~DocumentObserver() = default;
    virtual void documentEnded(const PrintDocument &document) = 0;
};

// Registers the process's observer (nullptr: none) and returns the one it
// replaces. Meant for start-up, before any document is composed.
DocumentObserver *setDocumentObserver(DocumentObserver *observer);

} // namespace platform
