// Descriptions as the dossier prints them. While a dossier is composed, each
// (origin, key, line) is looked up once: the same articles, decors,
// machining and labour posts come back item after item, and nothing the
// dossier does writes a description. Outside a dossier every call is a plain
// lookup in the screen language.
#pragma once

#include <QString>
#include <QVariant>

namespace printing {

// desc_GetDescription, remembered while a MemoireDescriptions lives.
QString DescriptionDossier(const QString &origine, const QVariant &cle, const QVariant &ligne = QVariant());

// Keeps the descriptions read during one dossier; they are forgotten when it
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
