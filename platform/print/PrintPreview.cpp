// Preview widget: renders the pages through the printer path of the preview
// widget, and keeps zoom and page in step with the document.
#include "platform/print/PrintPreview.h"

#include "platform/os/MessageSink.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/PrintOutput.h"

#include <QAction>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>
#include <cmath>

namespace platform {

PrintPreview::PrintPreview(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

PrintPreview::~PrintPreview()
{
    // The callback holds `this`; left in a document that lives on, it would call a destroyed
    // preview.
    if (document_)
        document_->viewChanged = nullptr;
    // The view paints on the printer object: it goes first.
    delete view_;
}

QPrintPreviewWidget *PrintPreview::view()
{
    if (!view_) {
        makeView();
        refresh();
    }
    return view_;
}

void PrintPreview::makeView()
{
    // The preview only paints; it never needs a real printer.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    // Puts the origin at the corner of the sheet, where the twip coordinates of the pages start.
    printer_->setFullPage(true);
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    layout()->addWidget(view_);
    // A right click lists the actions of the view itself, which rebuildMenu fills.
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PrintPreview::paintPages);
    // Connected before the signal is passed on, and slots run in that order: listeners to
    // previewChanged find the document's preview page already updated.
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::followView);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::previewChanged);
}

void PrintPreview::setDocument(PrintDocument *document)
{
    if (document_)
        document_->viewChanged = nullptr;
    document_ = document;
    if (document_)
        document_->viewChanged = [this] { applyView(); };
    // Without a view nothing is built here, since refresh would make the printer object.
    if (view_)
        refresh();
}

void PrintPreview::refresh()
{
    if (!view_)
        makeView();
    // Set before updatePreview, which has the pages painted with the printer's current layout.
    if (document_ && document_->pageCount() > 0)
        printer_->setPageLayout(pageLayoutOf(*document_, 1));
    rebuildMenu();
    // updatePreview signals previewChanged, and followView would then write the view's page into
    // the document. The flag has to be down again before applyView, which returns at once while it
    // is set.
    applying_ = true;
    view_->updatePreview();
    applying_ = false;
    applyView();
}

void PrintPreview::paintPages(QPrinter *printer)
{
    if (!document_ || document_->pageCount() == 0)
        return;
    QPainter painter(printer);
    if (!renderToPrinter(*document_, *printer, painter, 1, document_->pageCount()))
        showMessage(QStringLiteral("Preview"),
                    QStringLiteral("The pages could not be read back from their temporary file (%1).")
                        .arg(document_->spoolError()),
                    MsgOkOnly | MsgCritical);
}

void PrintPreview::applyView()
{
    if (!document_ || !view_ || applying_)
        return;
    applying_ = true;
    switch (document_->zoomMode()) {
    case 1:
        view_->setViewMode(QPrintPreviewWidget::AllPagesView);
        break;
    case 2:
        view_->setViewMode(QPrintPreviewWidget::FacingPagesView);
        view_->fitInView();
        break;
    case 3:
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->fitInView();
        break;
    case 4:
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->fitToWidth();
        break;
    default:
        view_->setViewMode(QPrintPreviewWidget::SinglePageView);
        view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        // The document counts in percent and the view in factors: 75 becomes 0.75.
        view_->setZoomFactor(document_->zoom() / 100.0);
        break;
    }
    if (document_->pageCount() > 0)
        view_->setCurrentPage(document_->previewPage());
    applying_ = false;
    // Any mode but 0 lets the view choose the zoom, which is taken back as a whole percentage: a
    // factor of 0.634 is stored as 63.
    if (document_->zoomMode() != 0)
        document_->setZoom(std::round(view_->zoomFactor() * 100));
}

void PrintPreview::followView()
{
    if (!document_ || !view_ || applying_)
        return;
    document_->setPreviewPage(view_->currentPage());
}

void PrintPreview::rebuildMenu()
{
    // actions() returns a copy of the list, so removing does not disturb the loop. removeAction
    // does not delete, and without the delete old actions would pile up under the view at every
    // refresh.
    for (QAction *action : view_->actions()) {
        view_->removeAction(action);
        delete action;
    }
    if (!document_)
        return;
    // The zoom mode for each caption, in the order of zoomMenu(): whole page, page width, two
    // pages, several pages. With only two captions, just modes 3 and 4 are offered.
    static const int modes[] = {3, 4, 2, 1};
    const QStringList captions = document_->zoomMenu();
    for (int i = 0; i < 4 && i < captions.size(); ++i) {
        auto *action = new QAction(captions[i], view_);
        const int mode = modes[i];
        // The mode is captured by value for each action, while the document is looked up when the
        // action is triggered.
        connect(action, &QAction::triggered, this, [this, mode] {
            if (document_)
                document_->setZoomMode(mode);
        });
        view_->addAction(action);
    }
}

} // namespace platform
