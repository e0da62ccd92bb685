// Descriptions and flags remembered while a dossier is composed; see DossierDescriptions.h.
#include "printing/dossier/DossierDescriptions.h"

#include "datalayer/descriptions/Descriptions.h"
#include "framework/StartupState.h"
#include "framework/data/DataLayerLink.h"

#include <QHash>

namespace printing {

namespace {

int memoiresOuvertes = 0;
QHash<QString, QString> memoire;
QHash<QString, QVariant> drapeaux;

// A key and a line of the same type and text always give the same
// description; the type keeps a reference ("12" as text) apart from an id.
void ajouterValeur(QString &cle, const QVariant &v)
{
    cle += QString::number(v.typeId());
    cle += QLatin1Char(':');
    cle += v.toString();
    cle += QChar(0x1f);
}

} // namespace

QString DescriptionDossier(const QString &origine, const QVariant &cle, const QVariant &ligne)
{
    if (memoiresOuvertes == 0)
        return datalayer::desc_GetDescription(origine, cle, ligne);
    QString k = origine + QChar(0x1f) + QString::number(framework::LangueEcran) + QChar(0x1f) +
                QString::number(framework::LangueAlternative) + QChar(0x1f);
    ajouterValeur(k, cle);
    ajouterValeur(k, ligne);
    auto it = memoire.constFind(k);
    if (it != memoire.constEnd())
        return *it;
    const QString texte = datalayer::desc_GetDescription(origine, cle, ligne);
    memoire.insert(k, texte);
    return texte;
}

QVariant FlagDossier(const QString &nom)
{
    if (memoiresOuvertes == 0)
        return framework::sys_FlagGet(nom);
    auto it = drapeaux.constFind(nom);
    if (it != drapeaux.constEnd())
        return *it;
    const QVariant valeur = framework::sys_FlagGet(nom);
    drapeaux.insert(nom, valeur);
    return valeur;
}

MemoireDescriptions::MemoireDescriptions()
{
    ++memoiresOuvertes;
}

MemoireDescriptions::~MemoireDescriptions()
{
    if (--memoiresOuvertes == 0) {
        memoire.clear();
        drapeaux.clear();
    }
}

} // namespace printing
