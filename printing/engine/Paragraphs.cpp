// Paragraphs on the print document and the discarding of a document (see
// Paragraphs.h).
#include "printing/engine/Paragraphs.h"

#include "platform/os/PendingEvents.h"
#include "printing/engine/PrintJob.h"

namespace printing {

void EcrireParagraphe(PrintJob &job, const QString &texte)
{
    job.ControleImpression.paragraph(texte);
}

// The height is measured with the document's current font, so set the font before calling.
void EcrireParagrapheControle(PrintJob &job, const QString &texte, bool garder)
{
    Q_UNUSED(garder);
    platform::processPendingEvents();
    platform::PrintDocument &doc = job.ControleImpression;
    const double corps = doc.pageHeight() - doc.marginBottom();
    // With the body ending at 15704, a paragraph 900 high at 15000 would reach 15900 and moves on;
    // one ending exactly at 15704 stays. Character 12 is the form feed.
    if (doc.currentY() + doc.paragraphHeight(texte) > corps)
        doc.paragraph(QString(QChar(12)));
    doc.paragraph(texte);
    platform::processPendingEvents();
}

void AppelDocumentSuivant(PrintJob &job)
{
    // Run first, since a handler may change the composing state tested next.
    platform::processPendingEvents();
    if (job.ControleImpression.isComposing())
        job.ControleImpression.killDoc();
}

} // namespace printing
