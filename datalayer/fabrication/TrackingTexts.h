// Texts of the tracking screens: the names of a client, project and item read
// from the project database (CnProjet) with a stand-in naming the id when the
// row is missing, a date-time literal and a duration text.
#pragma once

#include <QDateTime>
#include <QString>

namespace datalayer {

// tNomComplet when not empty, else tNom (Null as empty); "" for a missing client.
QString suivi_NomClient(qint32 idClient);
// suivi_NomClient of the project's client; "Client <id>" for a missing project.
QString suivi_ClientDuProjet(qint32 idProjet);
// tNomProjet (Null as empty); "Dossier <id>" for a missing project.
QString suivi_NomProjet(qint32 idProjet);
// tNomElevation (Null as empty); "Rep <project>/<item>" for a missing item.
QString suivi_NomElevation(qint32 idProjet, int item);

// "#m/d/yyyy h:n:s#", no number with a leading zero.
QString suivi_DateHeureSQL(const QDateTime &date);

// A duration in seconds as "h:mm:ss", "m'ss" or "ss" with seconds, or "h:mm"
// and "m" without (minutes rounded half up): 3725 gives "1:02:05" and
// "1:02", 125 gives "2'05", 45 gives "45", 0 gives "".
QString suivi_FormatDuree(double secondes, bool avecSecondes);

} // namespace datalayer
