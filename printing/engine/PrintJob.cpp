// The print job (see PrintJob.h): its view, made only when the job is shown.
#include "printing/engine/PrintJob.h"

#include "printing/engine/JobView.h"

namespace printing {

PrintJob::PrintJob() = default;

PrintJob::~PrintJob()
{
    // The view shows this document: it lets go of it before it goes.
    fermerVue();
}

void PrintJob::montrer()
{
    if (!vue_)
        vue_ = creerVue();
    if (vue_)
        vue_->montrer(*this);
}

void PrintJob::fermerVue()
{
    if (JobView *vue = vue_) {
        vue_ = nullptr;
        vue->fermer();
    }
}

} // namespace printing
