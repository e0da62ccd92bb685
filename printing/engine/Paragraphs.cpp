// Paragraphs on the print document and the discarding of a document (see
// Paragraphs.h).
#include "printing/engine/Paragraphs.h"

#include "platform/os/PendingEvents.h"
#include "printing/engine/PrintEngine.h"

namespace printing {

void EcrireParagraphe(const QString &texte)
{
    Q_ASSERT(ControleImpression);
    if (ControleImpression)
        ControleImpression->paragraph(texte);
}

void EcrireParagrapheControle(const QString &texte, bool garder)
{
    Q_UNUSED(garder);
    Q_ASSERT(ControleImpression);
    if (!ControleImpression)
        return;
    platform::processPendingEvents();
    platform::PrintDocument &doc = *ControleImpression;
    const double corps = doc.pageHeight() - doc.marginBottom();
    if (doc.currentY() + doc.paragraphHeight(texte) > corps)
        doc.paragraph(QString(QChar(12)));
    doc.paragraph(texte);
    platform::processPendingEvents();
}

void AppelDocumentSuivant()
{
    platform::processPendingEvents();
    if (ControleImpression)
        ControleImpression->killDoc();
}

} // namespace printing
