// Descriptions looked up once per run; see ExportDescriptions.h.
#include "export/ExportDescriptions.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/project/ProjectReaders.h"

#include <QHash>

namespace projectexport {

namespace {

// Answers repeated text lookups from one table shared by three functions: each builds a key and
// asks the data layer only when the key is missing. Empty answers are kept too, until the reset.
QHash<QString, QString> Cache;

QString cle(const QString &origine, qint32 id, const QVariant &ligne, int langue)
{
    return origine + '|' + QString::number(id) + '|' + (ligne.isNull() ? QString() : QString::number(ligne.toInt())) +
           '|' + QString::number(langue);
}

} // namespace

QString ex_Description(const QString &origine, qint32 id, const QVariant &ligne)
{
    // Language -1 marks the screen language, keeping these entries apart from those of
    // ex_DescriptionLangue.
    const QString k = cle(origine, id, ligne, -1);
    auto it = Cache.constFind(k);
    if (it == Cache.constEnd())
        it = Cache.insert(k, datalayer::desc_GetDescription(origine, id, ligne));
    return *it;
}

QString ex_DescriptionLangue(const QString &origine, qint32 id, int langue)
{
    const QString k = cle(origine, id, QVariant(), langue);
    auto it = Cache.constFind(k);
    if (it == Cache.constEnd())
        it = Cache.insert(k, datalayer::desc_GetDescriptionLangue(origine, id, langue));
    return *it;
}

QString ex_NomBibliotheque(qint32 compteur)
{
    // A single bar cannot match the three-bar keys of cle.
    const QString k = QStringLiteral("BIB|") + QString::number(compteur);
    auto it = Cache.constFind(k);
    if (it == Cache.constEnd())
        it = Cache.insert(k, datalayer::sai_ElevationNom(0, 0, compteur));
    return *it;
}

void resetExportDescriptions()
{
    Cache.clear();
}

} // namespace projectexport
