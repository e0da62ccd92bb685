// Name readers and texts of the tracking screens; see TrackingTexts.h.
#include "datalayer/fabrication/TrackingTexts.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"

#include "framework/Texts.h"

#include <cmath>

namespace datalayer {

namespace {

// Reads the names of clients, projects and elevations from the project database and formats dates
// and durations as text. The name readers run one small query per call and keep nothing between
// calls. A project or elevation that is not found gets a substitute text built from its numbers,
// whereas one found with an empty name gives an empty text. The client of a project is reached in
// two steps, first its id and then its name.
QString texte(const QString &sql, const QString &champ, bool *trouve)
{
    return framework::dv_NzTexte(premiereValeur(CnProjet, sql, champ, trouve));
}

} // namespace

// Prefers tNomComplet and falls back on tNom when that is empty; an unknown client gives an empty
// text.
QString suivi_NomClient(qint32 idClient)
{
    platform::RecordsetPtr rs =
        ouvrirLecture(CnProjet, QStringLiteral("SELECT tNom, tNomComplet FROM tbl_Clients WHERE IdClient=") +
                                    QString::number(idClient));
    QString nom;
    if (!rs->eof()) {
        nom = framework::dv_NzTexte(rs->value(QStringLiteral("tNomComplet")));
        if (nom.isEmpty())
            nom = framework::dv_NzTexte(rs->value(QStringLiteral("tNom")));
    }
    fermer(rs);
    return nom;
}

QString suivi_ClientDuProjet(qint32 idProjet)
{
    bool trouve = false;
    const QVariant client = premiereValeur(
        CnProjet, QStringLiteral("SELECT PtrIdClient FROM tbl_Projet WHERE IdProjet=") + QString::number(idProjet),
        QStringLiteral("PtrIdClient"), &trouve);
    // No client id is known here, so the substitute carries the project's number. A project found
    // whose client has no row gives an empty text instead.
    if (!trouve)
        return QStringLiteral("Client ") + QString::number(idProjet);
    return suivi_NomClient(entierDe(client));
}

QString suivi_NomProjet(qint32 idProjet)
{
    bool trouve = false;
    const QString nom =
        texte(QStringLiteral("SELECT tNomProjet FROM tbl_Projet WHERE IdProjet=") + QString::number(idProjet),
              QStringLiteral("tNomProjet"), &trouve);
    return trouve ? nom : QStringLiteral("Dossier ") + QString::number(idProjet);
}

QString suivi_NomElevation(qint32 idProjet, int item)
{
    bool trouve = false;
    // Read for every item printed: the statement is prepared once.
    const QString nom = framework::dv_NzTexte(
        premiereValeur(CnProjet, QStringLiteral("SELECT tNomElevation FROM tbl_Elevation WHERE PtrIdProjet=? AND iIdElevation=?"),
                       {idProjet, item}, QStringLiteral("tNomElevation"), &trouve));
    return trouve ? nom : QStringLiteral("Rep ") + QString::number(idProjet) + QLatin1Char('/') + QString::number(item);
}

QString suivi_DateHeureSQL(const QDateTime &date)
{
    const QDate d = date.date();
    const QTime t = date.time();
    // Jet reads a date between # signs month first, whatever the regional settings. Numbers are
    // not padded: 5 March 2024 at 08:07:09 gives #3/5/2024 8:7:9#. Milliseconds are dropped.
    return QStringLiteral("#%1/%2/%3 %4:%5:%6#")
        .arg(d.month())
        .arg(d.day())
        .arg(d.year())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

// Splits the whole seconds into hours, minutes and seconds and leaves out leading parts that are
// zero. With seconds, 3725 gives 1:02:05, 125 gives 2'05 and 5 gives 5; without them, 3725 gives
// 1:02. Zero and negative durations give an empty text.
QString suivi_FormatDuree(double secondes, bool avecSecondes)
{
    const qint64 s = qint64(std::trunc(secondes));
    qint64 h = s / 3600;
    const qint64 reste = s - 3600 * h;
    qint64 m = 0;
    qint64 x = 0;
    if (avecSecondes) {
        m = reste / 60;
        x = reste - 60 * m;
    } else {
        // Rounds to the nearest minute, halves upwards: 90 seconds give 2, and 29 give 0 and so an
        // empty text.
        m = qint64(std::floor(reste / 60.0 + 0.5));
        // Rounding can fill the hour: 3599 seconds give 60 minutes, carried over to show 1:00
        // rather than 60.
        if (m == 60) {
            m = 0;
            ++h;
        }
    }
    const auto deuxChiffres = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString texte;
    if (h > 0) {
        texte = QString::number(h) + QLatin1Char(':') + deuxChiffres(m);
        if (avecSecondes)
            texte += QLatin1Char(':');
    } else if (m > 0) {
        texte = QString::number(m);
        if (avecSecondes)
            texte += QLatin1Char('\'');
    }
    // Seconds take two digits only behind a larger part; alone they stand unpadded.
    if (avecSecondes) {
        if (!texte.isEmpty())
            texte += deuxChiffres(x);
        else if (x > 0)
            texte = QString::number(x);
    }
    return texte;
}

} // namespace datalayer
