// Annexes of clients, projects and items; see Annexes.h.
#include "datalayer/project/Annexes.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"

#include "framework/Texts.h"
#include "framework/data/kav_DATA.h"

#include "platform/os/MessageSink.h"
#include "platform/os/NumberText.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

namespace datalayer {

namespace {

// Reads, writes and deletes the annex row that holds one free field at one level. The prepared
// read in lireAnnexe and the SQL text of sai_SqlAnnexe each choose the table from the ids; the two
// choices must stay alike, or sai_LitAnnexe would no longer find what sai_EcritAnnexe wrote. The
// prefix below ties both as well: writing puts it before a reference number, reading recognises it
// and decodes the number.
const QString Reference = QStringLiteral("§§");

// Both callers check the mode before they touch an output or the database, so an unknown mode
// leaves nothing half done.
[[noreturn]] void pasPrevu()
{
    platform::showMessage(platform::programTitle(), QStringLiteral("Pas prévu"));
    platform::endProgram(1);
}

// The caller must have seen the prefix, as its length is skipped unchecked: "§§12" gives 12, and
// "§§" with no number after it gives 0.
qint32 numeroReference(const QString &texte)
{
    return entierDe(platform::leadingNumber(QStringView(texte).mid(Reference.size())));
}

// The annex row that sai_SqlAnnexe selects, read through a statement
// prepared once per level: an export reads every free field of every item.
platform::RecordsetPtr lireAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe)
{
    if (idProjet == 0 && idElevation == 0)
        return platform::Recordset::openPrepared(
            CnProjet, QStringLiteral("SELECT * FROM tbl_Clients_Annexes WHERE PtrIdClient=? AND iTypeAnnexe=?"),
            {idClient, typeAnnexe});
    // Tested before the project level because an item comes with its project's id too; the other
    // way round, its read would return the project's annex.
    if (idElevation != 0)
        return platform::Recordset::openPrepared(CnProjet,
                                                 QStringLiteral("SELECT * FROM tbl_Elevation_Annexes WHERE "
                                                                "PtrIdProjet=? AND iPtrIdElevation=? AND iTypeAnnexe=?"),
                                                 {idProjet, idElevation, typeAnnexe});
    return platform::Recordset::openPrepared(
        CnProjet, QStringLiteral("SELECT * FROM tbl_Projet_Annexes WHERE PtrIdProjet=? AND iTypeAnnexe=?"),
        {idProjet, typeAnnexe});
}

} // namespace

// Only numbers are joined in, so nothing needs quoting: project 12, item 3 and type 7 end in
// "tbl_Elevation_Annexes WHERE PtrIdProjet=12 AND iPtrIdElevation=3 AND iTypeAnnexe=7".
QString sai_SqlAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe)
{
    QString sql = QStringLiteral("SELECT * FROM ");
    if (idProjet == 0 && idElevation == 0)
        sql += QStringLiteral("tbl_Clients_Annexes WHERE PtrIdClient=") + QString::number(idClient);
    else if (idElevation != 0)
        sql += QStringLiteral("tbl_Elevation_Annexes WHERE PtrIdProjet=") + QString::number(idProjet) +
               QStringLiteral(" AND iPtrIdElevation=") + QString::number(idElevation);
    else
        sql += QStringLiteral("tbl_Projet_Annexes WHERE PtrIdProjet=") + QString::number(idProjet);
    return sql + QStringLiteral(" AND iTypeAnnexe=") + QString::number(typeAnnexe);
}

void sai_LitAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe, int mode, float &valeur,
                   QString &texte, qint32 &reference)
{
    if (mode < 0 || mode > 2)
        pasPrevu();
    // A missing row, or an output the mode does not fill, must not leave the caller's old value
    // standing.
    valeur = 0;
    texte.clear();
    reference = 0;
    platform::RecordsetPtr rs = lireAnnexe(idClient, idProjet, idElevation, typeAnnexe);
    if (!rs->eof()) {
        const float sValeur = float(nombreDe(rs->value(QStringLiteral("sValeur"))));
        const QString mAnnexe = framework::dv_NzTexte(rs->value(QStringLiteral("mAnnexe")));
        switch (mode) {
        case 0:
            texte = mAnnexe;
            if (texte.isEmpty()) {
                valeur = sValeur;
            } else if (texte.startsWith(Reference)) {
                // The number has to be taken before the text is cleared. For "§§12" the result is
                // reference 12, text "" and value 0, whatever sValeur holds.
                reference = numeroReference(texte);
                texte.clear();
            }
            break;
        case 1:
            valeur = sValeur;
            break;
        case 2:
            texte = mAnnexe;
            if (texte.startsWith(Reference))
                reference = numeroReference(texte);
            break;
        }
    }
    fermer(rs);
}

void sai_EcritAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe, int mode, float valeur,
                     QString &texte, qint32 reference)
{
    if (mode != 1 && mode != 2)
        pasPrevu();
    if (mode == 2 && texte.isEmpty() && reference != 0)
        texte = Reference + QString::number(reference);

    platform::RecordsetPtr rs = ouvrirModifiable(CnProjet, sai_SqlAnnexe(idClient, idProjet, idElevation, typeAnnexe));
    auto &kav = framework::kavData();
    // Each pass tests again for a row and sets its fields anew, so a repeat after Update returns
    // false relies on nothing set in the pass before.
    do {
        if (!kav.RecordExist(rs)) {
            kav.AddNew(rs);
            if (idProjet != 0) {
                rs->setValue(QStringLiteral("PtrIdProjet"), idProjet);
                if (idElevation != 0)
                    rs->setValue(QStringLiteral("iPtrIdElevation"), idElevation);
            } else {
                rs->setValue(QStringLiteral("PtrIdClient"), idClient);
            }
            rs->setValue(QStringLiteral("iTypeAnnexe"), typeAnnexe);
        } else {
            rs->moveFirst();
        }
        if (mode == 1) {
            rs->setValue(QStringLiteral("sValeur"), valeur);
            // The text must go, since a mode 0 read returns the number only when mAnnexe is empty.
            rs->setValue(QStringLiteral("mAnnexe"), QString());
        } else {
            rs->setValue(QStringLiteral("mAnnexe"), texte);
        }
    } while (!kav.Update(rs));
    fermer(rs);
}

void sai_SupprimeAnnexe(qint32 idClient, qint32 idProjet, int idElevation, int typeAnnexe)
{
    // Acts on one level only: deleting a project's annex leaves those of its items.
    framework::kavData().DeleteAll(CnProjet, sai_SqlAnnexe(idClient, idProjet, idElevation, typeAnnexe));
}

QString sai_ElevationAnnexeTexte(qint32 idProjet, int idElevation, int typeAnnexe)
{
    // The text comes back as stored, so a reference reads "§§12" and is not decoded.
    return framework::dv_NzTexte(premiereValeur(
        CnProjet,
        QStringLiteral("SELECT * FROM tbl_Elevation_Annexes WHERE PtrIdProjet=") + QString::number(idProjet) +
            QStringLiteral(" AND iPtrIdElevation=") + QString::number(idElevation) +
            QStringLiteral(" AND iTypeAnnexe=") + QString::number(typeAnnexe),
        QStringLiteral("mAnnexe")));
}

} // namespace datalayer
