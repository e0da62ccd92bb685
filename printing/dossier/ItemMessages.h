// The messages of an item in the archive dossier (under "VueMessage"): the
// item's message rows of the temporary fabrication database
// (tbl_FabComposInfo, information type 2) whose message is not meant for the
// drawing only, as a one-column table.
#pragma once

#include <QString>
#include <QStringList>

namespace printing {

class DossierJob;

// Appends the texts of the item's messages to `textes` (a message unknown to
// tbl_Message, or with bDessinOnly set or Null, is left out); returns their
// number.
int ChargerMessagesRepere(qint32 idProjet, qint32 idElevation, QStringList &textes);

// Nothing when the item has no message. As a section (the dossier's call):
// a bold title on a page with room, the table, a blank line. In line: an
// underlined title, a table without borders at the page margin (no program
// stores another position for it), and no blank line.
void ImprimerMessages(DossierJob &job, qint32 idProjet, int idElevation, bool enSection);

} // namespace printing
