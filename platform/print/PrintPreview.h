// The preview of a print document: a QPrintPreviewWidget that shows the
// document's pages and follows its zoom, zoom mode and preview page both
// ways (changes made on the document move the view; paging in the view sets
// the document's preview page, which raises its page event).
//
// Zoom modes of the document: 0 its zoom percentage, 1 several pages, 2 two
// pages, 3 whole page, 4 page width. In the fitted modes the document's zoom
// is updated to the percentage the view chose.
//
// The view and the printer object it paints on are made only when the pages
// are first shown (refresh or view): making a printer object asks the system
// for its default printer, which a job that only writes a PDF never needs.
#pragma once

#include <QWidget>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace platform {

class PrintDocument;

class PrintPreview : public QWidget
{
    Q_OBJECT
public:
    explicit PrintPreview(QWidget *parent = nullptr);
    ~PrintPreview() override;

    // The document shown (not owned; it must outlive the preview, or be
    // replaced first); nullptr shows nothing.
    void setDocument(PrintDocument *document);
    PrintDocument *document() const { return document_; }

    // Shows the document's pages as they are now.
    void refresh();

    // The view, made on first use and then showing the pages.
    QPrintPreviewWidget *view();
    bool hasView() const { return view_ != nullptr; }

signals:
    // The view shows other pages, or shows them anew.
    void previewChanged();

private:
    void makeView();
    void paintPages(QPrinter *printer);
    void applyView();
    void followView();
    void rebuildMenu();

    PrintDocument *document_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget *view_ = nullptr;
    bool applying_ = false;
};

} // namespace platform
