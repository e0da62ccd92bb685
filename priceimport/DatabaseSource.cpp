/*
 * Hands the ready price rows of an open source to a callback and holds back their deletion until
 * the caller commits. OuvrirSource() must come first, since reading and writing work on the
 * connection it sets. Reading only queues ids; deletions and error rows share one transaction,
 * which the first write opens and valider() commits. FermerSource() runs that commit before it
 * closes the error recordset and then the connection.
 */
#include "priceimport/DatabaseSource.h"

#include "framework/Texts.h"
#include "framework/data/kav_DATA.h"

#include <QDate>

namespace priceimport {

void SourceBase::OuvrirSource(const QString &path, const QString &kind)
{
    const quint8 type = kind == QLatin1String("UDL") ? 10 : 2;
    m_cn = framework::kavData().OpenConnection(path, type, QString(), 3, 2);
}

void SourceBase::debuter()
{
    if (!m_cn->inTransaction())
        m_cn->beginTransaction();
}

void SourceBase::TraiterTableImport(const std::function<bool(const EnregistrementPrix &)> &traiter)
{
    framework::kav_DATA &kav = framework::kavData();
    platform::RecordsetPtr rs =
        kav.OpenRecordset(m_cn, QStringLiteral("SELECT * FROM tbl_ImportPrixArticles WHERE bReady<>0"), 0);
    for (; !rs->eof(); rs->moveNext()) {
        auto text = [&rs](const char *field) { return framework::dv_NzTexte(rs->value(QLatin1String(field))); };
        EnregistrementPrix r;
        r.reference = text("Reference");
        r.referenceFournisseur = text("ReferenceFournisseur");
        r.description = text("Description");
        r.decor = text("Decor");
        r.classe = text("Classe");
        r.prix = text("Prix");
        r.forfait = text("PrixForfaitaire");
        // The id reaches the DELETE as a whole number or not at all.
        bool isNumber = false;
        const qint64 id = rs->value(QStringLiteral("Id_OdreImportPrixArticles")).toLongLong(&isNumber);
        // The callback stands first so that a row whose id does not convert is still processed; it
        // is just not queued for deletion.
        if (traiter(r) && isNumber)
            m_aSupprimer << id;
    }
    kav.CloseRecordset(rs);
}

void SourceBase::SupprimerLigneImport(qint64 id)
{
    debuter();
    framework::kavData().Execute(m_cn,
                                 QStringLiteral("DELETE FROM tbl_ImportPrixArticles WHERE Id_OdreImportPrixArticles=") +
                                     QString::number(id));
}

void SourceBase::EcrireErreur(int code, const QString &text)
{
    framework::kav_DATA &kav = framework::kavData();
    debuter();
    // Opened at the first error and kept for later ones until FermerSource() closes it.
    if (!m_erreurs)
        m_erreurs = kav.OpenRecordset(m_cn, QStringLiteral("SELECT * FROM tbl_Error_PrixArticle WHERE ID=0"), 3, true);
    // When Update returns false the row starts again from AddNew, so its fields are set anew on
    // each pass.
    do {
        kav.AddNew(m_erreurs);
        m_erreurs->setValue(QStringLiteral("Erreur"), code);
        m_erreurs->setValue(QStringLiteral("daDate"), QDate::currentDate());
        m_erreurs->setValue(QStringLiteral("Description"), text);
    } while (!kav.Update(m_erreurs));
}

void SourceBase::valider()
{
    if (!m_cn)
        return;
    // Emptied before the deletions run, so a second call does not delete the same ids again.
    const QList<qint64> ids = std::exchange(m_aSupprimer, {});
    for (qint64 id : ids)
        SupprimerLigneImport(id);
    if (m_cn->inTransaction())
        m_cn->commit();
}

void SourceBase::FermerSource()
{
    valider();
    framework::kav_DATA &kav = framework::kavData();
    kav.CloseRecordset(m_erreurs);
    kav.CloseConnection(m_cn);
}

} // namespace priceimport
