// What the print engine asks of the window that shows a job (the print
// window of the program): the engine knows no window, only this.
//
// A program that shows its jobs registers the maker of its view
// (setFabriqueVue); without one, jobs are never shown (tests, tools). The
// view is made and handed the job's document only when the job is shown
// (PrintJob::montrer), never for a job that ends in a PDF file. When the
// view is unloaded, by the job or by the user, it tells the job
// (PrintJob::vueFermee) and lets go of the document.
#pragma once

#include <QString>
#include <functional>

namespace printing {

class PrintJob;

class JobView
{
public:
    virtual ~JobView() = default;
    // Takes the job's document and shows it, the tools off while the
    // document is composed.
    virtual void montrer(PrintJob &job) = 0;
    virtual void activerOutils(bool enabled) = 0;
    // The document is complete: the busy pointer goes.
    virtual void documentTermine() = 0;
    // Hides the preview while the document prints (and shows it again).
    virtual void masquerApercu(bool masque) = 0;
    virtual void rafraichir() = 0;
    // The zoom combo's text and the page label.
    virtual void afficherZoom(const QString &text) = 0;
    virtual void afficherPage(const QString &text) = 0;
    // Unloads the view; it lets go of the document first.
    virtual void fermer() = 0;
};

// The maker of the run's view: it gives the loaded view, loading it when
// needed. An empty function: no view.
using FabriqueVue = std::function<JobView *()>;
void setFabriqueVue(FabriqueVue fabrique);
JobView *creerVue();

} // namespace printing
