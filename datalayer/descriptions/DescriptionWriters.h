// Writers and maintenance of the parameter database's descriptions
// (tbl_DescRef, tbl_DescId), keeping them in the form the lookups expect:
// every key that has a text has its creation row (language 0) recording the
// language it was first written in. None of the four programs writes
// descriptions; the suite's data-entry programs do.
//
// Writes use the shared table-type recordsets (a failed update is not
// retried); deletions and renames run as statements on DbParametres with
// bound values.
#pragma once

#include <QString>
#include <QVariant>

namespace datalayer {

// Stores a text in the screen language, or in a given language. A text key
// goes to desc_SetRef, any other key to desc_SetId with the line chosen as
// for the lookups.
void desc_SetDescription(const QString &origine, const QVariant &cle, const QString &texte,
                         const QVariant &ligne = QVariant());
void desc_SetDescriptionLangue(const QString &origine, const QVariant &cle, int langue, const QString &texte,
                               const QVariant &ligne = QVariant());

// Updates the key's row in that language, or adds it (with the key's
// creation row first when the key had none).
void desc_SetRef(const QString &origine, const QString &reference, int langue, const QString &texte);
void desc_SetId(const QString &origine, qint32 id, qint32 ligne, int langue, const QString &texte);

// Deletes a key in every language, its creation row included. For "@L" and
// "&E" without a line, every line of the id goes.
void desc_Delete(const QString &origine, const QVariant &cle, const QVariant &ligne = QVariant());

// Moves the descriptions of a reference to a new reference, replacing any
// description the new reference had. A new reference that differs from the
// old one only in case (or not at all) keeps the texts and takes its spelling.
void desc_RenameRef(const QString &origine, const QString &ancienne, const QString &nouvelle);

} // namespace datalayer
