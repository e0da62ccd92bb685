// The print document: page set-up, page life (header, footer, events, the
// observer of ended documents), paragraphs, text boxes, overlays and the
// table layout with its page breaks.
#include "platform/print/PrintDocument.h"

#include "platform/print/PageSpool.h"
#include "platform/print/PrintOutput.h"

#include <utility>

namespace platform {
namespace {

// Composes a document page by page: text, boxes and table rows become operations, which addOp()
// puts on the overlaid page or else on the last one. Table rows are collected first; touch() lays
// them out before other drawing or a change of style, so they keep their place and look.
// startPage() hands the finished page to the spool and runs the page events, whose handlers may
// draw, move the position and change the style. Layout that breaks pages therefore keeps the font
// it started with. After endDoc() a page can be drawn on only through an overlay.
constexpr double CellPadding = 60;  // left and right, twips
constexpr double CellPaddingV = 20; // top and bottom
constexpr double BoxPadding = 60;   // text boxes
constexpr double BoxPaddingV = 30;
constexpr double HeaderGap = 100; // between the header's last line and the top margin
constexpr double FooterGap = 200; // between the page body and the footer
constexpr double BorderGap = 40;  // between the page body and its border rules
constexpr double MinimumCellPoints = 2; // smallest size a body cell is set in to keep a number whole
const PenSpec RulePen{ColorBlack, 10, 0};

// One observer serves all documents. The pointer is not owned here, so an observer has to be taken
// out with setDocumentObserver() before it is destroyed.
DocumentObserver *documentObserver = nullptr;

// Text alignment codes (0 left, 1 centre, 2 right, 3 justified) to the
// column codes of PrintTable.h.
int lineAlign(int textAlign)
{
    switch (textAlign) {
    case 1:
        return AlignCentre;
    case 2:
        return AlignRight;
    case 3:
        return AlignJustify;
    default:
        return AlignLeft;
    }
}

QSizeF paperOf(int code)
{
    // Upright sizes in twips: A4's 210 mm is 210 / 25.4 * 1440, about 11906. A code not listed
    // gives A4, the constructor's 9 among them.
    switch (code) {
    case 1:
        return {12240, 15840}; // Letter
    case 5:
        return {12240, 20160}; // Legal
    case 8:
        return {16838, 23811}; // A3
    case 11:
        return {8391, 11906}; // A5
    default:
        return {11906, 16838}; // A4
    }
}

// Counts a handler's run, even when the handler leaves by an exception.
struct EventScope {
    // A reference to the document's own counter, so nested handlers add up and the count returns
    // to its earlier value as each one leaves.
    int &depth;
    explicit EventScope(int &d) : depth(d) { ++depth; }
    ~EventScope() { --depth; }
};

} // namespace

PrintDocument::PrintDocument() : paper_(paperOf(9)), spool_(std::make_unique<PageSpool>())
{
    headerFont_.size = 9;
}

// Defined here, where PageSpool is a complete type, because destroying spool_ needs its
// destructor.
PrintDocument::~PrintDocument() = default;

// --- page set-up -------------------------------------------------------------

void PrintDocument::setOrientation(int orientation)
{
    touch();
    orientation_ = orientation == 2 ? 2 : 1;
}

void PrintDocument::setPaperSize(int code)
{
    touch();
    paperSize_ = code;
    // Code 256 stands for a size given through setPageSize(), so the paper set before is kept.
    if (code != 256)
        paper_ = paperOf(code);
}

void PrintDocument::setPageSize(double width, double height)
{
    touch();
    paperSize_ = 256;
    paper_ = QSizeF(width, height);
}

double PrintDocument::pageWidth() const
{
    // paper_ keeps its sides as they were set; landscape swaps them on reading, so size and
    // orientation can be set in either order.
    return orientation_ == 2 ? paper_.height() : paper_.width();
}

double PrintDocument::pageHeight() const
{
    return orientation_ == 2 ? paper_.width() : paper_.height();
}

void PrintDocument::setMarginLeft(double twips)
{
    touch();
    marginLeft_ = twips;
}

void PrintDocument::setMarginRight(double twips)
{
    touch();
    marginRight_ = twips;
}

void PrintDocument::setMarginTop(double twips)
{
    touch();
    marginTop_ = twips;
}

void PrintDocument::setMarginBottom(double twips)
{
    touch();
    marginBottom_ = twips;
}

void PrintDocument::setHeader(const QStringList &parts)
{
    touch();
    header_ = parts;
}

void PrintDocument::setFooter(const QStringList &parts)
{
    touch();
    footer_ = parts;
}

double PrintDocument::footerExtent() const
{
    // The parts stand side by side, so the one with the most lines counts, not their sum: with 1,
    // 3 and 2 lines the footer takes FooterGap plus three line heights. Without lines it takes
    // nothing, not even the gap.
    qsizetype lines = 0;
    for (qsizetype k = 0; k < qMin<qsizetype>(3, footer_.size()); ++k)
        lines = qMax(lines, wrapText(footer_[k], headerFont_, 0).size());
    return lines == 0 ? 0 : FooterGap + lines * fontMetrics(headerFont_).height();
}

void PrintDocument::setHeaderFontName(const QString &name)
{
    touch();
    headerFont_.name = name;
}

void PrintDocument::setHeaderFontSize(double points)
{
    touch();
    headerFont_.size = points;
}

void PrintDocument::setPageBorder(int code)
{
    touch();
    pageBorder_ = code;
}

void PrintDocument::setTableBorder(int code)
{
    touch();
    tableBorder_ = code;
}

double PrintDocument::tableCellAllowance() const
{
    return 2 * CellPadding;
}

// An empty name clears the choice. Otherwise the name must match an installed printer, in any
// letter case, and the system's own spelling is kept. An unknown name returns false and leaves the
// earlier device in place.
bool PrintDocument::setDevice(const QString &name)
{
    if (name.isEmpty()) {
        device_.clear();
        return true;
    }
    for (const QString &known : printerNames()) {
        if (known.compare(name, Qt::CaseInsensitive) == 0) {
            device_ = known;
            return true;
        }
    }
    return false;
}

QStringList PrintDocument::devices() const
{
    return printerNames();
}

void PrintDocument::setZoom(double percent)
{
    // An unchanged value stops here, so a handler that sets the same zoom again does not start
    // another round of notifications.
    if (percent == zoom_)
        return;
    zoom_ = percent;
    if (viewChanged)
        viewChanged();
    if (events.zoomChanged)
        events.zoomChanged(true);
}

void PrintDocument::setZoomMode(int mode)
{
    if (mode == zoomMode_)
        return;
    zoomMode_ = mode;
    if (viewChanged)
        viewChanged();
    if (events.zoomChanged)
        events.zoomChanged(true);
}

void PrintDocument::setPreviewPage(int page)
{
    // With no pages the upper limit is still 1, which keeps the bounds in order and the preview
    // page at 1.
    page = qBound(1, page, qMax(1, pageCount()));
    if (page == previewPage_)
        return;
    previewPage_ = page;
    if (viewChanged)
        viewChanged();
    if (events.previewPageChanged)
        events.previewPageChanged();
}

// --- document ------------------------------------------------------------------

double PrintDocument::bodyBottom() const
{
    return pageHeight() - marginBottom_;
}

double PrintDocument::bodyWidth() const
{
    return pageWidth() - marginLeft_ - marginRight_;
}

// Returns the observer that was set before, so that a caller can put it back afterwards.
DocumentObserver *setDocumentObserver(DocumentObserver *observer)
{
    return std::exchange(documentObserver, observer);
}

void PrintDocument::startDoc()
{
    // Rows still waiting are laid out into the old document and cleared with it; otherwise they
    // would turn up on the new one.
    touch();
    pages_.clear();
    spool_->clear();
    ++version_;
    tableRows_.clear();
    openTableTail_.reset();
    explicitTable_ = false;
    overlayPage_ = 0;
    // Must be set before startPage(), because addOp() drops operations while nothing is being
    // composed and no overlay is open; the first header would be lost.
    composing_ = true;
    previewPage_ = 1;
    startPage();
}

void PrintDocument::endDoc()
{
    touch();
    if (!composing_)
        return;
    if (explicitTable_)
        endTable();
    // Composing ends before the event is fired, so what a documentEnded handler draws reaches a
    // page only through startOverlay(), for instance a page total now that the number of pages is
    // final. The last page is spooled here because no startPage() follows to do it.
    composing_ = false;
    spoolPage(int(pages_.size()) - 1);
    fire(events.documentEnded);
    if (documentObserver)
        documentObserver->documentEnded(*this);
}

// Unlike startDoc() and endDoc() this does not call touch(): waiting rows are thrown away, not
// laid out. Neither the documentEnded event nor the observer hears of it.
void PrintDocument::killDoc()
{
    pages_.clear();
    spool_->clear();
    ++version_;
    tableRows_.clear();
    pendingRows_.clear();
    openTableTail_.reset();
    explicitTable_ = false;
    overlayPage_ = 0;
    composing_ = false;
}

void PrintDocument::newPage()
{
    touch();
    if (composing_ && !overlayPage_)
        startPage();
}

// While the handler runs, the raised eventDepth_ makes rowTarget() collect its table rows apart
// from an open table block. They are laid out as soon as it returns, so a table added in
// beforeHeader moves y_ before afterHeader runs.
void PrintDocument::fire(const std::function<void()> &handler)
{
    if (handler) {
        EventScope scope(eventDepth_);
        handler();
    }
    flushPending();
}

void PrintDocument::startPage()
{
    // Has to come before the append, while the last index still means the page just finished. For
    // the first page the index is -1 and spoolPage() does nothing.
    spoolPage(int(pages_.size()) - 1);
    pages_.append(PrintPage{pageWidth(), pageHeight(), {}});
    x_ = marginLeft_;
    y_ = marginTop_;
    fire(events.beforeHeader);
    drawHeader();
    fire(events.afterHeader);
    fire(events.beforeFooter);
    drawFooter();
    drawPageBorder();
    fire(events.pageStarted);
    // Whatever the events placed at the top counts as part of the page's furniture. Layout code
    // takes y_ above bodyTop_ + 0.5 as the sign that the page already holds body content, and
    // breaks to a new page only then; without that test, something taller than the body would
    // start pages for ever.
    bodyTop_ = y_;
}

void PrintDocument::drawHeader()
{
    FontSpec font = headerFont_;
    font.bold = true;
    const double lh = fontMetrics(font).height();
    for (qsizetype k = 0; k < qMin<qsizetype>(3, header_.size()); ++k) {
        const QStringList lines = wrapText(header_[k], font, 0);
        // The header stands on a fixed bottom edge and grows upwards. With a top margin of 1440
        // and two lines of 220 twips it starts at 1440 - 100 - 440 = 900; a single line starts at
        // 1120.
        const double top = marginTop_ - HeaderGap - lines.size() * lh;
        const int align = k == 0 ? AlignLeft : k == 1 ? AlignCentre : AlignRight;
        for (DrawOp &op : placeLines(lines, marginLeft_, top, bodyWidth(), lh, align, font, ColorBlack))
            addOp(std::move(op));
    }
}

void PrintDocument::drawFooter()
{
    const double lh = fontMetrics(headerFont_).height();
    for (qsizetype k = 0; k < qMin<qsizetype>(3, footer_.size()); ++k) {
        // The footer hangs from a fixed top edge and grows downwards, so longer parts never reach
        // into the body.
        const QStringList lines = wrapText(footer_[k], headerFont_, 0);
        const int align = k == 0 ? AlignLeft : k == 1 ? AlignCentre : AlignRight;
        for (DrawOp &op :
             placeLines(lines, marginLeft_, bodyBottom() + FooterGap, bodyWidth(), lh, align, headerFont_, ColorBlack))
            addOp(std::move(op));
    }
}

void PrintDocument::drawPageBorder()
{
    const double left = marginLeft_, right = pageWidth() - marginRight_;
    const double top = marginTop_ - BorderGap, bottom = bodyBottom() + BorderGap;
    // Code 4 is a full box; 1 draws the bottom rule, 2 the top rule and 3 both. Other codes draw
    // nothing.
    if (pageBorder_ == 4) {
        addOp(RectOp{QRectF(QPointF(left, top), QPointF(right, bottom)), RulePen, BrushSpec{ColorWhite, 1}});
        return;
    }
    if (pageBorder_ == 2 || pageBorder_ == 3)
        addOp(LineOp{QLineF(left, top, right, top), RulePen});
    if (pageBorder_ == 1 || pageBorder_ == 3)
        addOp(LineOp{QLineF(left, bottom, right, bottom), RulePen});
}

// Called before drawing and before changes of state. Layout below this level uses addOp() directly
// and does not come back here, except through handlers of page and cell events; these find the row
// lists already emptied.
void PrintDocument::touch()
{
    settleOpenTable();
    flushPending();
}

void PrintDocument::addOp(DrawOp op)
{
    ++version_;
    // Layout leaves texts at fractions of a unit (paddings in millimetres,
    // line heights from font metrics); moved by less than 1/64 of a twip onto
    // the glyphs' own grid, they print with no system of their own.
    if (auto *t = std::get_if<TextOp>(&op))
        t->origin = onGlyphGrid(t->origin);
    // An open overlay wins over the page being composed. With neither, the operation is dropped.
    if (overlayPage_ >= 1 && overlayPage_ <= pages_.size())
        pages_[overlayPage_ - 1].ops.append(std::move(op));
    else if (composing_ && !pages_.isEmpty())
        pages_.last().ops.append(std::move(op));
}

void PrintDocument::startOverlay(int page)
{
    touch();
    // A number outside the document is ignored and leaves the current overlay open. Naming the
    // page already overlaid goes on with it; naming another one closes the first, so its
    // operations are spooled.
    if (page >= 1 && page <= pageCount()) {
        if (overlayPage_ != page)
            endOverlay();
        overlayPage_ = page;
    }
}

// While composing, an overlay on the last page is not spooled here: that page is still growing,
// and startPage() or endDoc() stores it whole. Waiting rows are laid out first, so they still land
// on the overlaid page.
void PrintDocument::endOverlay()
{
    touch();
    // What the overlay wrote on a finished page joins it in the spool.
    if (overlayPage_ >= 1 && (!composing_ || overlayPage_ < pages_.size()))
        spoolPage(overlayPage_ - 1);
    overlayPage_ = 0;
}

void PrintDocument::spoolPage(int index)
{
    if (index < 0 || index >= pages_.size() || pages_[index].ops.isEmpty())
        return;
    ++version_;
    if (spool_->store(index, pages_[index].ops)) {
        // A fresh list releases the memory, which clear() could keep reserved. Later overlay
        // operations start from this empty list and are stored as a further part.
        pages_[index].ops = QList<DrawOp>();
        return;
    }
    // The document stays whole in memory: only its size suffers.
    if (!spoolFailed_)
        qWarning("print document: finished pages cannot be written to a temporary file (%s); they stay in memory",
                 qPrintable(spool_->errorText()));
    spoolFailed_ = true;
}

// Puts a page together from its stored parts followed by what is still in memory, which is the
// order of drawing. That holds for the page being composed, an open overlay, and pages the spool
// refused. When reading fails, a half-read list is cleared, but the size is still filled in.
bool PrintDocument::page(int number, PrintPage &page) const
{
    Q_ASSERT(number >= 1 && number <= pages_.size());
    const PrintPage &kept = pages_[number - 1];
    page = PrintPage{kept.width, kept.height, {}};
    if (!spool_->load(number - 1, page.ops)) {
        page.ops.clear();
        return false;
    }
    page.ops.append(kept.ops);
    return true;
}

QString PrintDocument::spoolError() const
{
    return spool_->errorText();
}

QSizeF PrintDocument::pageSize(int number) const
{
    Q_ASSERT(number >= 1 && number <= pages_.size());
    return QSizeF(pages_[number - 1].width, pages_[number - 1].height);
}

const QList<PrintPage> &PrintDocument::loadedPages() const
{
    // version_ grows with operations, spooling and clearing, so an equal number means the cached
    // pages still match. A rebuild brings the whole document into memory and replaces the list
    // that earlier callers hold by reference.
    if (loadedVersion_ == version_)
        return loaded_;
    loaded_.clear();
    for (int p = 1; p <= pages_.size(); ++p) {
        PrintPage one;
        if (!page(p, one))
            qWarning("print document: page %d cannot be read back from its temporary file (%s)", p,
                     qPrintable(spool_->errorText()));
        // An unreadable page is added too, empty but with its size, so that page n stays at index
        // n - 1.
        loaded_ << std::move(one);
    }
    loadedVersion_ = version_;
    return loaded_;
}

bool PrintDocument::print(bool showDialog, int fromPage, int toPage, PrintError *error) const
{
    PrintRequest request;
    request.printer = device_;
    request.copies = copies_;
    request.showDialog = showDialog;
    request.fromPage = fromPage;
    request.toPage = toPage;
    request.docName = docName_;
    request.showProgress = showProgress_;
    request.texts = progressTexts_;
    return printDocument(*this, request, error);
}

// --- text ----------------------------------------------------------------------

void PrintDocument::paragraph(const QString &text)
{
    touch();
    if (!composing_ && !overlayPage_)
        return;
    // Copied before the loop, because startPage() runs events that may change the font and the
    // alignment.
    const FontSpec font = font_;
    const double lh = lineHeight();
    const int align = lineAlign(textAlign_);
    // Character 12 is the form feed: each one starts a new page, except in an overlay, where the
    // text simply runs on.
    const QStringList parts = text.split(QChar(12));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0 && !overlayPage_)
            startPage();
        // Form feeds at either end or in a row leave empty parts, which start their page but add
        // no blank line. An empty text without form feeds is not skipped.
        if (parts[i].isEmpty() && parts.size() > 1)
            continue;
        const QStringList lines = wrapText(parts[i], font, bodyWidth());
        for (qsizetype k = 0; k < lines.size(); ++k) {
            // The half twip absorbs rounding in sums of line heights, so a line that ends exactly
            // at the bottom stays. A line too tall for any page is drawn where it is once the page
            // is otherwise empty.
            if (!overlayPage_ && y_ + lh > bodyBottom() + 0.5 && y_ > bodyTop_ + 0.5)
                startPage();
            // The last line of a part is not stretched: of three lines, k = 0 and 1 may be
            // justified and k = 2 is not.
            const bool justify = k + 1 < lines.size();
            for (DrawOp &op :
                 placeLines({lines[k]}, marginLeft_, y_, bodyWidth(), lh, align, font, textColor_, justify))
                addOp(std::move(op));
            y_ += lh;
        }
    }
    x_ = marginLeft_;
}

double PrintDocument::paragraphHeight(const QString &text) const
{
    // The height of the text as one run, without the page breaks paragraph() may make in it.
    return wrapText(text, font_, bodyWidth()).size() * lineHeight();
}

double PrintDocument::textBox(const QString &text, double x, double y, double width, double height, bool wordWrap,
                              bool frame)
{
    touch();
    const double lh = lineHeight();
    const QStringList lines = wrapText(text, font_, wordWrap ? width - 2 * BoxPadding : 0);
    const double measured = lines.size() * lh + 2 * BoxPaddingV;
    // A height of zero or less means the box grows with its text.
    const double boxHeight = height > 0 ? height : measured;
    if (frame)
        addOp(RectOp{QRectF(x, y, width, boxHeight), pen_, brush_});
    // A box of fixed height shows the lines that fit in it.
    QStringList shown = lines;
    // With 220-twip lines, three of them need 720 twips; in a box of 500 the third goes, since 2 *
    // 220 + 60 is exactly 500. One line is kept even when it is too tall.
    while (height > 0 && shown.size() > 1 && shown.size() * lh + 2 * BoxPaddingV > boxHeight)
        shown.removeLast();
    for (DrawOp &op : placeLines(shown, x + BoxPadding, y + BoxPaddingV, width - 2 * BoxPadding, lh,
                                       lineAlign(textAlign_), font_, textColor_))
        addOp(std::move(op));
    // The position and the result follow the whole text, not the fixed height: in that example y_
    // moves by 720, which also tells the caller that the text was cut.
    y_ = y + measured;
    return measured;
}

double PrintDocument::flowingTextBox(const QString &text, double x, double width, bool frame)
{
    touch();
    // Overlays do not break pages, so the text becomes one box at the current position, as tall as
    // it needs.
    if (!composing_ || overlayPage_)
        return textBox(text, x, y_, width, 0, true, frame);
    const double lh = lineHeight();
    const QStringList lines = wrapText(text, font_, width - 2 * BoxPadding);
    // What the page events may change while a new page starts.
    const FontSpec font = font_;
    const PenSpec pen = pen_;
    const BrushSpec brush = brush_;
    const qint32 color = textColor_;
    const auto nextPage = [&] {
        startPage();
        font_ = font;
        pen_ = pen;
        brush_ = brush;
        textColor_ = color;
    };
    double drawn = 0;
    qsizetype next = 0;
    while (true) {
        const qsizetype left = lines.size() - next;
        // Whole lines that fit between the box's paddings. With 700 twips left and lines of 220,
        // (700 - 60 + 0.5) / 220 gives 2. The value can be zero or negative near the bottom, which
        // leads to the next page.
        qsizetype fit = qMin<qsizetype>(left, qsizetype((bodyBottom() - y_ - 2 * BoxPaddingV + 0.5) / lh));
        if (fit < 1 && y_ > bodyTop_ + 0.5) {
            nextPage();
            continue;
        }
        fit = qMax<qsizetype>(fit, qMin<qsizetype>(1, left)); // a line taller than an empty page's body
        // Each page's piece is a box of its own, with both paddings and its own frame, so the
        // returned total counts 60 twips of padding per piece.
        const double boxHeight = fit * lh + 2 * BoxPaddingV;
        if (frame)
            addOp(RectOp{QRectF(x, y_, width, boxHeight), pen_, brush_});
        for (DrawOp &op : placeLines(lines.mid(next, fit), x + BoxPadding, y_ + BoxPaddingV, width - 2 * BoxPadding, lh,
                                     lineAlign(textAlign_), font_, textColor_))
            addOp(std::move(op));
        y_ += boxHeight;
        drawn += boxHeight;
        next += fit;
        if (next >= lines.size())
            break;
        nextPage();
    }
    return drawn;
}

// --- tables ----------------------------------------------------------------------

QList<TableSegment> &PrintDocument::rowTarget()
{
    // Rows made inside an event handler go to pendingRows_ even while a block is open; they belong
    // to the header or footer area, not to the table that caused the page break.
    return explicitTable_ && eventDepth_ == 0 ? tableRows_ : pendingRows_;
}

void PrintDocument::startTable()
{
    touch();
    if (explicitTable_)
        endTable();
    explicitTable_ = true;
    tableRows_.clear();
    openTableTail_.reset();
}

void PrintDocument::endTable()
{
    // Outside event handlers this already lays out the rows gathered so far, and the layout below
    // finds an empty list. Inside a handler settleOpenTable() stands back, and the rows are laid
    // out below.
    touch();
    if (!explicitTable_)
        return;
    explicitTable_ = false;
    openTableTail_.reset();
    const QList<TableSegment> segments = std::move(tableRows_);
    tableRows_.clear();
    layoutTable(segments);
}

// Lays out the rows of the open block received so far, before anything that
// follows them on the page; the block stays open for its further rows.
void PrintDocument::settleOpenTable()
{
    if (!explicitTable_ || eventDepth_ > 0 || tableRows_.isEmpty())
        return;
    // The list is emptied before the layout, because a page break in it runs handlers that may
    // call touch(); they must not meet the same rows again.
    const QList<TableSegment> segments = std::move(tableRows_);
    tableRows_.clear();
    TableSegment tail = segments.last();
    tail.rows.clear();
    // The tail keeps the columns and header of the last segment but none of its rows. Being marked
    // as continued, it does not repeat the header directly below the rows just drawn; a page break
    // still makes the header due.
    tail.continued = tail.continued || tail.hasHeader;
    openTableTail_ = tail;
    layoutTable(segments);
}

void PrintDocument::addTable(const QString &format, const QStringList &header, const QStringList &body,
                             qint32 headerShade, qint32 bodyShade, bool continuation)
{
    if (!composing_ && !overlayPage_)
        return;
    // Rows are only collected here, without touch(), so that setTableCellBold() can still reach
    // them. Any call that goes through touch() outside a handler lays them out.
    QList<TableSegment> &target = rowTarget();
    TableRow row{body, bodyShade, {}};
    // The row joins the last segment and takes its columns and header; the format and header
    // passed with it are ignored.
    if (continuation && !target.isEmpty()) {
        target.last().rows << row;
        return;
    }
    // The block's earlier rows are already on the page, so the row goes on from a copy of the
    // remembered tail.
    if (continuation && &target == &tableRows_ && openTableTail_) {
        TableSegment rest = *openTableTail_;
        rest.rows << row;
        target << rest;
        return;
    }
    TableSegment segment;
    segment.columns = parseTableFormat(format);
    // A continuation with nothing to continue starts a segment with its own format but without a
    // header.
    segment.hasHeader = !continuation && !header.isEmpty();
    segment.header = TableRow{header, headerShade, {}};
    segment.rows << row;
    target << segment;
}

int PrintDocument::tableRows() const
{
    const QList<TableSegment> &target = explicitTable_ && eventDepth_ == 0 ? tableRows_ : pendingRows_;
    return target.isEmpty() ? 0 : int(target.last().rows.size());
}

void PrintDocument::setTableCellBold(int row, int column, bool bold)
{
    // Rows count from 1 within the last segment, and the header cannot be reached. The column is
    // kept as given; measureRow() looks it up counting from 1.
    QList<TableSegment> &target = rowTarget();
    if (target.isEmpty() || row < 1 || row > target.last().rows.size())
        return;
    target.last().rows[row - 1].bold[column] = bold;
}

void PrintDocument::flushPending()
{
    if (pendingRows_.isEmpty())
        return;
    // Emptied first for the same reason as in settleOpenTable(): handlers run during the layout
    // call flushPending() again.
    const QList<TableSegment> segments = std::move(pendingRows_);
    pendingRows_.clear();
    layoutTable(segments);
}

void PrintDocument::layoutTable(const QList<TableSegment> &segments)
{
    for (const TableSegment &segment : segments)
        layoutSegment(segment);
    x_ = marginLeft_;
}

double PrintDocument::tableLeft(const TableSegment &segment) const
{
    double total = 0;
    for (const TableColumn &c : segment.columns)
        total += c.width;
    // Centred, a table of 6000 twips in a body of 9000 with a left margin of 1440 starts at 1440 +
    // 1500 = 2940. Justified counts as left.
    if (textAlign_ == 1)
        return marginLeft_ + (bodyWidth() - total) / 2;
    if (textAlign_ == 2)
        return pageWidth() - marginRight_ - total;
    return marginLeft_;
}

void PrintDocument::layoutSegment(const TableSegment &segment)
{
    if (segment.columns.isEmpty())
        return;
    const FontSpec base = font_;
    TableFlow flow;
    flow.x0 = tableLeft(segment);
    flow.fragmentTop = y_;
    // The header is not drawn at once but held as due until a row is placed below it, so it never
    // stands alone at the foot of a page.
    flow.headerDue = segment.hasHeader && !segment.continued;
    if (flow.headerDue)
        flow.headerLayout = measureRow(segment, segment.header, 0);
    for (qsizetype i = 0; i < segment.rows.size(); ++i) {
        const TableRow &row = segment.rows[i];
        const RowLayout layout = measureRow(segment, row, int(i + 1));
        const double header = segment.hasHeader ? flow.headerLayout.height : 0;
        // With the body ending at 15000, y_ at 14000, a row of 700 and a due header of 400, the
        // end would be 15100, so both move to the next page together.
        const double needed = layout.height + (flow.headerDue ? header : 0);
        if (!overlayPage_ && y_ + needed > bodyBottom() + 0.5) {
            // Even an empty page could not take this row with the header above it, so it is split
            // into slices instead of being moved.
            if (layout.height + header > bodyBottom() - bodyTop_ + 0.5) {
                layoutTallRow(segment, row, layout, base, flow);
                continue;
            }
            if (y_ > bodyTop_ + 0.5)
                tablePageBreak(segment, base, flow);
        }
        drawDueHeader(segment, flow);
        drawRow(segment, row, layout, flow.x0, false);
    }
    // Reached with a header still due when the segment has no rows; the header is then drawn by
    // itself.
    drawDueHeader(segment, flow);
    drawFragmentBorders(segment, flow.x0, flow.fragmentTop, y_);
}

// Closes the table's part on this page and goes on at the top of the next
// one, where the header row is due again.
void PrintDocument::tablePageBreak(const TableSegment &segment, const FontSpec &base, TableFlow &flow)
{
    // Must come before startPage(), while the borders still go to the old page and y_ is its last
    // row's bottom.
    drawFragmentBorders(segment, flow.x0, flow.fragmentTop, y_);
    startPage();
    // The page events may have changed the font, the alignment or the margins, so the font is put
    // back and the left edge and header are worked out anew.
    font_ = base;
    flow.x0 = tableLeft(segment);
    flow.fragmentTop = y_;
    if (segment.hasHeader) {
        flow.headerDue = true;
        flow.headerLayout = measureRow(segment, segment.header, 0);
    }
}

void PrintDocument::drawDueHeader(const TableSegment &segment, TableFlow &flow)
{
    if (!flow.headerDue)
        return;
    drawRow(segment, segment.header, flow.headerLayout, flow.x0, true);
    flow.headerDue = false;
}

// A row that does not fit on an empty page: each page takes as many of every
// cell's lines as fit below what is already there (the header included), as
// one slice of the row; the rest goes on the next page. When not one line
// fits on a page holding nothing else, one line of each cell is drawn and
// clipped at the body's bottom, so the footer stays readable and the row
// still moves on.
void PrintDocument::layoutTallRow(const TableSegment &segment, const TableRow &row, const RowLayout &layout,
                                  const FontSpec &base, TableFlow &flow)
{
    // For each cell, the index of its first line not yet drawn. slice() moves these forward as it
    // takes lines, so a slice once taken has to be drawn unless it was empty.
    QList<qsizetype> next(layout.cells.size(), 0);
    const auto remaining = [&] {
        for (qsizetype j = 0; j < layout.cells.size(); ++j)
            if (next[j] < layout.cells[j].lines.size())
                return true;
        return false;
    };
    // One slice: at most `room` twips of text per cell, or one line each.
    const auto slice = [&](double room, bool oneLine) {
        RowLayout part;
        double tallest = 0;
        for (qsizetype j = 0; j < layout.cells.size(); ++j) {
            const CellLayout &cell = layout.cells[j];
            const double lh = fontMetrics(cell.font).height();
            const qsizetype left = cell.lines.size() - next[j];
            // A cell of ten 220-twip lines with 1000 twips of room gives 4 lines, then 4, then 2.
            // Cells with smaller type take more lines in the same slice, and a finished cell takes
            // none.
            const qsizetype fit =
                oneLine ? qMin<qsizetype>(1, left) : qMin<qsizetype>(left, qsizetype((room + 0.5) / lh));
            part.cells << CellLayout{cell.font, cell.lines.mid(next[j], fit)};
            next[j] += fit;
            tallest = qMax(tallest, fit * lh);
        }
        part.height = tallest + 2 * CellPaddingV;
        return part;
    };
    bool first = true;
    // The first pass runs even when no cell has a line, so an empty row is still drawn once.
    while (first || remaining()) {
        if (!first)
            tablePageBreak(segment, base, flow);
        first = false;
        const double header = flow.headerDue ? flow.headerLayout.height : 0;
        const QList<qsizetype> before = next;
        RowLayout part = slice(bodyBottom() - y_ - header - 2 * CellPaddingV, false);
        // No cell could place a line although some are left. If the page has content, the loop
        // goes on to a new page, where y_ equals bodyTop_, so this cannot repeat without progress.
        if (next == before && remaining()) {
            if (y_ > bodyTop_ + 0.5) {
                first = false; // nothing fits below what the page holds: start on the next one
                continue;
            }
            part = slice(0, true);
            part.clipped = true;
            // The slice takes what is left of the body, and drawRow() clips the texts to that
            // height instead of letting the line run into the footer.
            part.height = qMax(0.0, bodyBottom() - y_ - header);
        }
        drawDueHeader(segment, flow);
        drawRow(segment, row, part, flow.x0, false);
    }
}

PrintDocument::RowLayout PrintDocument::measureRow(const TableSegment &segment, const TableRow &row, int rowNumber)
{
    RowLayout layout;
    const FontSpec base = font_;
    // Starts from one line of the table's font, so a row of empty cells keeps a visible height.
    double tallest = fontMetrics(base).height();
    for (qsizetype j = 0; j < segment.columns.size(); ++j) {
        const TableColumn &column = segment.columns[j];
        // The event comes once per column at each measuring, with row 0 for the header, which is
        // measured again after every page break. A handler styles the cell by changing font_; the
        // result is taken for this cell and the base font put back for the next.
        if (events.beforeTableCell) {
            EventScope scope(eventDepth_);
            bool done = false;
            events.beforeTableCell(rowNumber, int(j + 1), done);
        }
        CellLayout cell;
        cell.font = font_;
        font_ = base;
        // A bold setting made for this very cell overrides what the event chose.
        if (row.bold.contains(int(j + 1)))
            cell.font.bold = row.bold.value(int(j + 1));
        const QString text = j < row.cells.size() ? row.cells[j] : QString();
        if (column.width > 0) {
            // A cell never draws outside its column. A caption with a word
            // wider than its column is set smaller (down to 5 points) and
            // wraps, rather than break inside a word; a body cell is set
            // smaller until its widest number fits, so that a number is never
            // split. A no-wrap cell stays on one line while it fits and wraps
            // within its column (the row grows) when it does not.
            const double room = column.width - 2 * CellPadding;
            double widest = 0;
            double floor = MinimumCellPoints;
            if (rowNumber == 0) {
                for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    widest = qMax(widest, textAdvance(cell.font, word));
                floor = 5;
            } else {
                widest = widestNumber(text, cell.font);
            }
            // Half-point steps. A caption word of 1200 twips at 10 points in 1000 of room is
            // estimated at 1140, 1080, 1020 and 960, so it is set in 8 points. A size already at
            // or below the floor is left alone.
            while (widest > room && cell.font.size > floor) {
                const double smaller = qMax(floor, cell.font.size - 0.5);
                widest *= smaller / cell.font.size;
                cell.font.size = smaller;
                if (rowNumber != 0)
                    widest = widestNumber(text, cell.font); // measured: the estimate must not split it
            }
            cell.lines = wrapText(text, cell.font, room);
            tallest = qMax(tallest, cell.lines.size() * fontMetrics(cell.font).height());
        }
        // Columns without width get an entry too, so that cells and columns share one index.
        layout.cells << cell;
    }
    layout.height = tallest + 2 * CellPaddingV;
    return layout;
}

void PrintDocument::drawRow(const TableSegment &segment, const TableRow &row, const RowLayout &layout, double x0,
                            bool isHeader)
{
    const double top = y_, h = layout.height;
    double x = x0;
    for (qsizetype j = 0; j < segment.columns.size(); ++j) {
        const TableColumn &column = segment.columns[j];
        const double w = column.width;
        if (w <= 0)
            continue;
        const CellLayout &cell = layout.cells[j];
        // The shade goes first, then the text, then the rules, so that the fill covers neither.
        if (row.shade != ColorWhite)
            addOp(FillOp{QRectF(x, top, w, h), row.shade});
        const double lh = fontMetrics(cell.font).height();
        const double textHeight = cell.lines.size() * lh;
        double ty = top + CellPaddingV;
        // In a row of 480 twips, a text of 220 starts 130 below the top when centred vertically.
        // Alignments other than middle and bottom keep the top padding.
        if (column.valign == AlignMiddle)
            ty = top + (h - textHeight) / 2;
        else if (column.valign == AlignBottom)
            ty = top + h - CellPaddingV - textHeight;
        for (DrawOp &op : placeLines(cell.lines, x + CellPadding, ty, w - 2 * CellPadding, lh, column.align, cell.font,
                                    textColor_)) {
            // std::get throws for any other kind of operation, so placeLines() has to yield texts
            // alone here.
            if (layout.clipped)
                std::get<TextOp>(op).clip = QRectF(x, top, w, h);
            addOp(std::move(op));
        }
        if (tableBorder_ == 7)
            addOp(RectOp{QRectF(x, top, w, h), RulePen, BrushSpec{ColorWhite, 1}});
        // The right edge of the last column gets no inner rule; a rule asked for by the column
        // itself is drawn there too.
        const bool inner = j + 1 < segment.columns.size();
        if (column.rule || ((tableBorder_ == 5 || tableBorder_ == 6) && inner))
            addOp(LineOp{QLineF(x + w, top, x + w, top + h), RulePen});
        x += w;
    }
    // x has reached the table's right edge after the loop. Border 7 needs no header rule, since
    // its cell boxes already draw that line.
    if (isHeader && tableBorder_ != 0 && tableBorder_ != 7)
        addOp(LineOp{QLineF(x0, top + h, x, top + h), RulePen});
    y_ += h;
}

void PrintDocument::drawFragmentBorders(const TableSegment &segment, double x0, double top, double bottom)
{
    // Nothing was drawn on this page, as when the very first row had to move to the next one; a
    // border here would be a stray line.
    if (bottom <= top)
        return;
    double right = x0;
    for (const TableColumn &c : segment.columns)
        right += c.width;
    switch (tableBorder_) {
    case 4:
        addOp(RectOp{QRectF(QPointF(x0, top), QPointF(right, bottom)), RulePen, BrushSpec{ColorWhite, 1}});
        break;
    case 1:
        addOp(LineOp{QLineF(x0, bottom, right, bottom), RulePen});
        break;
    case 2:
        addOp(LineOp{QLineF(x0, top, right, top), RulePen});
        break;
    case 3:
    case 6:
        addOp(LineOp{QLineF(x0, top, right, top), RulePen});
        addOp(LineOp{QLineF(x0, bottom, right, bottom), RulePen});
        break;
    // Borders 5 and 7 have no outer rules of their own here; their lines come from drawRow().
    default:
        break;
    }
}

} // namespace platform
