// Rows of the captions database; see CaptionRows.h.
#include "tools/noxinstall/CaptionRows.h"

#include "datalayer/schema/DatabaseWriter.h"
#include "tools/noxinstall/SystemRows.h"

#include <QString>

namespace noxinstall {

const QList<Caption> &captions()
{
    static const QList<Caption> list = {
        {"Oui", "Yes", "Ja", "Ja"},
        {"Non", "No", "Nein", "Nee"},
    };
    return list;
}

namespace {

// Software-function letter of the three programs (program code 13).
const char kProgramLetter[] = "I";

const char *const kFrenchTables[] = {"tbl_FRA_BEL", "tbl_FRA_FRA", "tbl_FRA_CAN"};

bool insertCaption(schema::DatabaseWriter &writer, const char *table, const QString &key, const QString &text)
{
    return writer.insert(
        QString::fromLatin1(table),
        {QStringLiteral("tRefTraduction"), QStringLiteral("tTraduction"), QStringLiteral("tFonctionLogiciel")},
        {key, text, QString::fromLatin1(kProgramLetter)});
}

} // namespace

bool writeCaptionRows(schema::DatabaseWriter &writer)
{
    for (const Caption &caption : captions()) {
        const QString key = QString::fromUtf8(caption.key);
        for (const char *table : kFrenchTables) {
            if (!insertCaption(writer, table, key, key))
                return false;
        }
        if (!insertCaption(writer, "tbl_ENG_GBR", key, QString::fromUtf8(caption.en)))
            return false;
        if (*caption.de && !insertCaption(writer, "tbl_DEU_DEU", key, QString::fromUtf8(caption.de)))
            return false;
        if (*caption.nl && !insertCaption(writer, "tbl_NDL_BEL", key, QString::fromUtf8(caption.nl)))
            return false;
    }
    // System messages are translated under "Msg:" + their text.
    for (const SystemMessage &message : systemMessages()) {
        const QString key = QStringLiteral("Msg:") + QString::fromUtf8(message.text);
        for (const char *table : kFrenchTables) {
            if (!insertCaption(writer, table, key, QString::fromUtf8(message.text)))
                return false;
        }
        if (!insertCaption(writer, "tbl_ENG_GBR", key, QString::fromUtf8(message.en)))
            return false;
    }
    return true;
}

} // namespace noxinstall
