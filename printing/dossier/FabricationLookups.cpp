// Lookups of the fabrication sections; see FabricationLookups.h.
#include "printing/dossier/FabricationLookups.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/divers/LotTypes.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/data/kav_DATA.h"
#include "printing/dossier/DossierDescriptions.h"

#include <QList>
#include <optional>

namespace printing {

namespace {

// One numbered price message. Its number is its position in the list plus 1, so entries must not
// be reordered or removed during a run. A default entry, with id 0 and an empty text, marks the
// free first place.
struct EntreeMessage {
    qint32 id = 0;
    QString texte; // 32 characters
};

// The run's price messages; none until the first reset (-1).
std::optional<QList<EntreeMessage>> MessagesPrix;
// The last message asked for and its number, so that a run of rows with the same message skips the
// search. Both count only while MessageEnCache is true.
qint32 DernierMessage = 0;
int DernierNumero = 0;
bool MessageEnCache = false;

// Identifies an article's price by reference and both decors; the defaulted comparison requires
// all three to match.
struct ClePrix {
    QString refSoc;
    qint32 decorExt = 0;
    qint32 decorInt = 0;
    bool operator==(const ClePrix &) const = default;
};
// Empty when no price is remembered, which forces the next read.
std::optional<ClePrix> DernierPrix;

// The last lot whose type was looked up; 0 stands for none, as lots of 0 or below never get this
// far.
qint32 DernierLot = 0;
int DernierTypeLot = 0;

} // namespace

// sai_OuvreProjet returns false when the project is open, hence the negated test. The name is then
// read from the shared RsProjet. Otherwise the number stands in: project 42 gives "42".
QString NomProjetOuNumero(qint32 idProjet)
{
    if (!datalayer::sai_OuvreProjet(idProjet))
        return datalayer::RsProjet->value(QStringLiteral("tNomProjet")).toString();
    return QString::number(idProjet);
}

// Same convention as NomProjetOuNumero, with the shared RsElevation: false means that the item is
// open.
QString NomRepereOuNumero(qint32 idProjet, qint32 idElevation)
{
    if (!datalayer::sai_OuvreElevation(idProjet, idElevation, 0))
        return datalayer::RsElevation->value(QStringLiteral("tNomElevation")).toString();
    return QString::number(idElevation);
}

int QuantiteExemplairesLot(qint32 idLot, qint32 idProjet, qint32 idElevation)
{
    if (idLot <= 0)
        return 0;
    // The type of a lot is looked up only when the lot changes, since it is needed for each item
    // of the same lot.
    if (idLot != DernierLot) {
        DernierTypeLot = datalayer::sai_LotTypeCode(idLot);
        DernierLot = idLot;
    }
    // The lot type decides which column links to the lot and which holds the quantity. The same
    // name serves to select the column and to read it back.
    const QString ordre = datalayer::div_LotTypeOrdreKey(DernierTypeLot);
    const QString sql = QStringLiteral("SELECT %1 FROM tbl_Elevation_Exemplaire WHERE %2 = %3 AND PtrIdProjet = %4 "
                                       "AND iPtrIdElevation = %5")
                            .arg(ordre, datalayer::div_LotTypePtrIdKey(DernierTypeLot), QString::number(idLot),
                                 QString::number(idProjet), QString::number(idElevation));
    platform::RecordsetPtr rs = framework::kavData().OpenRecordset(datalayer::CnProjet, sql);
    // Takes the first row only; an item without a row in this lot counts as 0.
    const int quantite = rs->eof() ? 0 : rs->value(ordre).toInt();
    framework::kavData().CloseRecordset(rs);
    return quantite;
}

// Numbers the messages from 1 in the order they are first met: after a reset, ids 7, 9, 7 give 1,
// 2, 1. The id -1 is the reset, not a message.
int NumeroMessagePrix(qint32 idMessage)
{
    if (idMessage == -1) {
        // Creating the list is what turns numbering on; until then each message gets 0.
        MessagesPrix = QList<EntreeMessage>{EntreeMessage{}};
        MessageEnCache = false;
        return 0;
    }
    if (MessageEnCache && idMessage == DernierMessage)
        return DernierNumero;
    if (!MessagesPrix)
        return 0;
    QList<EntreeMessage> &liste = *MessagesPrix;
    int numero = 0;
    for (int i = 0; i < liste.size() && numero == 0; ++i)
        if (liste[i].id == idMessage)
            numero = i + 1;
    if (numero == 0) {
        // The text is cut or padded to exactly 32 characters, so a stored entry is never empty and
        // cannot be mistaken for the free one.
        const EntreeMessage entree{idMessage, DescriptionDossier(QStringLiteral("MS"), idMessage)
                                                  .left(32)
                                                  .leftJustified(32, QLatin1Char(' '))};
        // The list starts with one empty entry, which the first message takes.
        if (liste.size() == 1 && liste.first().id == 0 && liste.first().texte.isEmpty()) {
            liste.first() = entree;
            numero = 1;
        } else {
            liste.append(entree);
            numero = int(liste.size());
        }
    }
    DernierMessage = idMessage;
    DernierNumero = numero;
    MessageEnCache = true;
    return numero;
}

// Returns true on every path, so the result does not tell whether a price was found; a missing
// price shows as zeros and empty texts in `prix`.
bool LirePrixFab(qint32 idLot, const QString &refSoc, qint32 idDecorExt, qint32 idDecorInt, PrixFab &prix,
                 bool avecNumeroMessage)
{
    // Without a reference `prix` is left as it was, and the remembered key is dropped so that the
    // next article is read again.
    if (refSoc.isEmpty()) {
        DernierPrix.reset();
        return true;
    }
    const ClePrix cle{refSoc, idDecorExt, idDecorInt};
    // A repeated key leaves `prix` untouched, so the caller must pass the same object, still
    // holding the values of the previous read.
    if (DernierPrix == cle)
        return true;
    prix.texte.clear();
    // All the arguments go into one arg call, which fills the places in a single pass; with
    // chained calls a reference containing "%3" would be altered. Note the order: the interior
    // decor comes before the exterior one.
    const QString sql = QStringLiteral("SELECT curPrixRemise, curPrixChute, sChute, PtrIdMessagePrix, tRefFournisseur "
                                       "FROM tbl_FabPrix WHERE PtrIdLot = %1 AND tRefSoc = %2 AND PtrIdDecorInt = %3 "
                                       "AND PtrIdDecorExt = %4")
                            .arg(QString::number(idLot), datalayer::sqlTexte(refSoc), QString::number(idDecorInt),
                                 QString::number(idDecorExt));
    platform::RecordsetPtr rs = framework::kavData().OpenRecordset(datalayer::CnFabTmp, sql);
    if (!rs->eof()) {
        prix.prixRemise = rs->value(QStringLiteral("curPrixRemise")).toDouble();
        prix.prixChute = rs->value(QStringLiteral("curPrixChute")).toDouble();
        prix.chute = rs->value(QStringLiteral("sChute")).toFloat();
        prix.idMessage = rs->value(QStringLiteral("PtrIdMessagePrix")).toInt();
        prix.refFournisseur = rs->value(QStringLiteral("tRefFournisseur")).toString();
        // Message id 0 means no message. Otherwise the text is the number in brackets, such as
        // "(1) ", which needs an earlier NumeroMessagePrix(-1).
        if (avecNumeroMessage && prix.idMessage != 0)
            prix.texte = QStringLiteral("(%1) ").arg(NumeroMessagePrix(prix.idMessage));
    } else {
        // Clears each value, or the previous article's price would stay in the caller's object.
        prix.prixRemise = 0;
        prix.prixChute = 0;
        prix.chute = 0;
        prix.idMessage = 0;
        prix.refFournisseur.clear();
    }
    framework::kavData().CloseRecordset(rs);
    // Remembered when no row was found as well, so an article without a price is not queried again
    // on each repeat.
    DernierPrix = cle;
    return true;
}

// Goes further than NumeroMessagePrix(-1): the message list is removed, not emptied, so numbering
// stays off until the next -1.
void resetFabricationLookups()
{
    MessagesPrix.reset();
    DernierMessage = 0;
    DernierNumero = 0;
    MessageEnCache = false;
    DernierPrix.reset();
    DernierLot = 0;
    DernierTypeLot = 0;
}

} // namespace printing
