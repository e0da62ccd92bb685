// Language tables, lists, accents and report layouts (see Languages.h).
#include "framework/Languages.h"

#include "framework/data/DataLayerLink.h"
#include "framework/forms/MessageBox.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "platform/os/FileNames.h"
#include "platform/os/SaveFile.h"
#include "platform/os/TextDecoding.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>

namespace framework {
namespace {

// Language lookups and list filling run off one constant table, so a row added there reaches the
// combo box, the list widget and the grid string together. Display names are stored as translation
// keys and translated at each call, so a list filled earlier keeps its captions until it is filled
// again. The accent functions and the report copier don't use the table; the copier reads a
// layout, translates its caption values line by line and writes the result to the temporary
// folder.
struct Language {
    int code;
    const char *suffix;
    const char *name; // display name, itself a translation key
    const char *shortCode;
};

// Row order is the order the lists show. The first row is also the fallback for unknown codes, so
// it must stay first.
const Language languages[] = {
    {1, "FRA_BEL", "Francais", "Fra"},
    {2, "FRA_FRA", "Francais (Alternatif)", "Fra"},
    {3, "NDL_BEL", "Neerlandais", "Ndl"},
    {4, "NDL_NDL", "Neerlandais (Alternatif)", "Ndl"},
    {5, "ENG_GBR", "Anglais (G.B.)", "Eng"},
    {6, "DEU_DEU", "Allemande (standard)", "Deu"},
    {7, "ESP_ESP", "Espagnol (standard)", "Esp"},
    {8, "ITA_ITA", "Italien (standard)", "Ita"},
    {9, "POLONAIS", "Polonais (standard)", "Pol"},
    {10, "TCHEQUE", "Tcheque", "Tch"},
    {11, "RUSSE", "Russe", "Rus"},
    {12, "ESP_CAT", "Espagnol (Catalan)", "Esp"},
    {13, "POR_POR", "Portugais", "Por"},
    {14, "NORVEGIEN", "Norvegien", "Nor"},
    {15, "SUEDOIS", "Suedois", "Swe"},
    {16, "DANOIS", "Danois", "Dan"},
    {17, "FINNOIS", "Finnois", "Fin"},
    {18, "FRA_CAN", "Francais (Canada)", "Fra"},
};

constexpr int CodeExportation = 255;

// The language of a code; unknown codes read as language 1.
const Language &language(int code)
{
    for (const Language &l : languages)
        if (l.code == code)
            return l;
    return languages[0];
}

} // namespace

QString trd_LanguageTableSuffix(int code)
{
    return QLatin1String(language(code).suffix);
}

QString trd_LanguageName(int code)
{
    // Tested before the lookup: 255 has no row, so it would otherwise come back as the name of
    // language 1.
    if (code == CodeExportation)
        return trd_Traduire(QStringLiteral("Exportation"));
    return trd_Traduire(QLatin1String(language(code).name));
}

QString trd_LanguageShortCode()
{
    return QLatin1String(language(LangueEcran).shortCode);
}

void trd_FillLanguageList(QComboBox *list, bool withExport)
{
    list->clear();
    for (const Language &l : languages)
        list->addItem(trd_LanguageName(l.code), l.code);
    if (withExport)
        list->addItem(trd_LanguageName(CodeExportation), CodeExportation);
}

void trd_FillLanguageList(QListWidget *list, bool withExport)
{
    list->clear();
    const auto add = [list](int code) {
        // Constructing the item with the list as parent appends it and gives the list ownership,
        // so no addItem or delete follows.
        auto *item = new QListWidgetItem(trd_LanguageName(code), list);
        item->setData(Qt::UserRole, code);
    };
    for (const Language &l : languages)
        add(l.code);
    if (withExport)
        add(CodeExportation);
}

QString trd_LanguageComboList(bool withExport)
{
    QStringList items;
    // The name is substituted last, so a percent sign in a translation is not taken for a
    // placeholder.
    for (const Language &l : languages)
        items << QStringLiteral("#%1;%2").arg(l.code).arg(trd_LanguageName(l.code));
    if (withExport)
        items << QStringLiteral("#%1;%2").arg(CodeExportation).arg(trd_LanguageName(CodeExportation));
    return items.join('|');
}

bool trd_HasAccents(const QString &text)
{
    static const QString accents = QStringLiteral("éèàçëËêÊùöÖôÔüÜ");
    for (QChar c : text)
        if (accents.contains(c))
            return true;
    return false;
}

void trd_RemoveAccents(QString &text)
{
    // Leaving here keeps unaccented text from being detached by the non-const loop below.
    if (!trd_HasAccents(text))
        return;
    // The two strings pair by position: "ç" at index 6 becomes "c" at index 6. They must keep
    // equal lengths, and a letter added here must also go into trd_HasAccents, or text holding
    // only that letter returns early.
    static const QString from = QStringLiteral("éèëêÊËçàùüÜôöÖÔ");
    static const QString to = QStringLiteral("eeeeEEcauuUooOO");
    for (QChar &c : text)
        if (const qsizetype i = from.indexOf(c); i >= 0)
            c = to.at(i);
}

QString trd_TranslateReportFile(const QString &fileName)
{
    const QString source = platform::resolveNoCase(CheminReports + fileName);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        frm_MessageBox(QStringLiteral("Cannot read the report layout file:\n#"), source, platform::MsgCritical);
        return QString();
    }
    const QString text = platform::decodeUtf8OrWindows1252(in.readAll());
    QStringList lines = text.split('\n');
    // A final newline leaves an empty last piece ("A\nB\n" splits into three); dropping it avoids
    // an extra blank line in the copy.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    for (QString line : std::as_const(lines)) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        // The upper-cased copy serves only the test, so the line keeps its own case: "Caption=
        // Total " becomes "Caption=" plus the translation of "Total", without the surrounding
        // blanks.
        if (line.toUpper().contains(QLatin1String("CAPTION=")) && eq >= 0) {
            const QString value = line.mid(eq + 1).trimmed();
            if (!value.isEmpty())
                line = line.left(eq + 1) + trd_Traduire(value);
        }
        out += line + '\n';
    }
    // The copy keeps the caller's spelling of the name, even where the source was found under
    // another case.
    const QString target = CheminTmp + fileName;
    QString error;
    // The copy is written as UTF-8 with bare line feeds, whatever the source used.
    if (!platform::writeWholeFile(target, out.toUtf8(), error)) {
        frm_MessageBox(QStringLiteral("Cannot write the translated report layout file:\n#"),
                       target + QStringLiteral(" : ") + error, platform::MsgCritical);
        return QString();
    }
    return target;
}

} // namespace framework
