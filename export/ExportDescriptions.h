// Texts as the export writes them, looked up once per run: a 1,000-item
// project asks for the same decor, labour post, free field, reference and
// library item texts thousands of times, and each lookup is a query. None of
// them changes while the export runs.
#pragma once

#include <QString>
#include <QVariant>

namespace projectexport {

// desc_GetDescription of the origin code, id and line (Null for none), in
// the screen language.
QString ex_Description(const QString &origine, qint32 id, const QVariant &ligne = QVariant());

// desc_GetDescriptionLangue of the origin code and id in a given language.
QString ex_DescriptionLangue(const QString &origine, qint32 id, int langue);

// sai_ElevationNom of a library item by its counter (project 0, item 0).
QString ex_NomBibliotheque(qint32 compteur);

// Empties the cache (tests, and the start of a run).
void resetExportDescriptions();

} // namespace projectexport
