// Descriptions and settings flags as the dossier reads them. While a dossier
// is composed, each (origin, key, line) and each flag is looked up once: the
// same articles, decors, machining, labour posts and item settings come back
// item after item, and nothing the dossier does writes either. Outside a
// dossier every call is a plain lookup.
#pragma once

#include <QString>
#include <QVariant>

namespace printing {

// desc_GetDescription, remembered while a MemoireDescriptions lives.
QString DescriptionDossier(const QString &origine, const QVariant &cle, const QVariant &ligne = QVariant());

// sys_FlagGet, remembered while a MemoireDescriptions lives.
QVariant FlagDossier(const QString &nom);

// Keeps the descriptions and flags read during one dossier; they are forgotten when it
// ends (the next run reads the parameter file afresh).
class MemoireDescriptions
{
public:
    MemoireDescriptions();
    ~MemoireDescriptions();
    MemoireDescriptions(const MemoireDescriptions &) = delete;
    MemoireDescriptions &operator=(const MemoireDescriptions &) = delete;
};

} // namespace printing
