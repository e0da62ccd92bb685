// Framework start-up and the locale check (see FrameworkStartup.h).
#include "framework/FrameworkStartup.h"

#include "framework/data/DataLayerLink.h"
#include "framework/Files.h"
#include "framework/StartupState.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <cmath>

namespace framework {
namespace {

std::optional<ParametresRegionaux> &testSettings()
{
    // Created at the first call and shared by setParametresRegionauxTest, which writes it, and
    // vs_LireParametresRegionaux, which reads it. While it is empty the real locale answers.
    static std::optional<ParametresRegionaux> settings;
    return settings;
}

ParametresRegionaux fromLocale()
{
    // A default-constructed QLocale is the program's default locale: the one given to
    // QLocale::setDefault, else the system's.
    const QLocale locale;
    ParametresRegionaux p;
    p.decimal = locale.decimalPoint();
    p.milliers = locale.groupSeparator();
    // Qt has no list separator; the usual rule of the regional settings: ";"
    // where "," is the decimal separator, "," elsewhere.
    p.liste = p.decimal == QLatin1String(",") ? QStringLiteral(";") : QStringLiteral(",");
    p.devise = locale.currencySymbol(QLocale::CurrencySymbol);
    p.deviseInternationale = locale.currencySymbol(QLocale::CurrencyIsoCode);
    return p;
}

// The first character of a separator; a blank for an empty one.
QChar firstOrBlank(const QString &s)
{
    // front() may not be called on an empty string. Of a longer separator only the first character
    // is kept.
    return s.isEmpty() ? QChar(' ') : s.front();
}

int twipsPerPixel(bool horizontal)
{
    // The cast gives null without an application object and also in a console program, where no
    // screen may be asked for.
    const auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const QScreen *screen = app ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return 15;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    // An inch holds 1440 twips: 96 dpi gives 15, also the fallback value, and 120 dpi gives 12.
    // The result is rounded to a whole number.
    return dpi > 0 ? static_cast<int>(std::lround(1440 / dpi)) : 15;
}

} // namespace

void setParametresRegionauxTest(std::optional<ParametresRegionaux> settings)
{
    // Takes effect at the next vs_LireParametresRegionaux; separators already read stay as they
    // are.
    testSettings() = std::move(settings);
}

QChar vs_LettreFonction(int programCode)
{
    // The position in the string is the program code: 1 gives "P" and 22 gives "K". Changing the
    // order or the length means changing the bounds below too.
    static const char letters[] = "PEDXFTVZRMOAIBGHSUCQJK";
    if (programCode < 1 || programCode > 22)
        return QChar();
    return QChar::fromLatin1(letters[programCode - 1]);
}

void vs_InitKav(int programCode)
{
    // Plain concatenation: CheminDataUser must already be set and end with "/".
    FichierPreferences = CheminDataUser + QStringLiteral("~KAV.dat");
    TwipsParPixelEcranX = twipsPerPixel(true);
    TwipsParPixelEcranY = twipsPerPixel(false);

    // The data layer must have set sys_FlagGet by now. The assertion disappears in release builds,
    // while the calls below use it in every build.
    Q_ASSERT(sys_FlagGet);
    LangueEcran = static_cast<quint8>(sys_FlagGet(QStringLiteral("S_Log_LangueEcran")).toInt());
    // Only screen languages 4 and 12 have a fallback of their own; any other gets 0.
    LangueAlternative = LangueEcran == 4 ? 3 : LangueEcran == 12 ? 7 : 0;

    const bool french = LangueEcran == 1 || LangueEcran == 2 || LangueEcran == 18;
    // This appends to CheminAide in place, so a second call would add the language folder twice,
    // as in "fr/fr/".
    CheminAide += french ? QStringLiteral("fr/") : QStringLiteral("Ang/");
    vs_DossierExiste(CheminAide, true);

    CodeProgramme = programCode;
    FonctionLogiciel = vs_LettreFonction(programCode);
    trd_SetAppTitle();
    vs_LireParametresRegionaux();

    // A flag that is not a number converts to 0 and so ends in the default case, the comma.
    switch (sys_FlagGet(QStringLiteral("E_Divers_TypeSeparateurCSV")).toInt()) {
    case 1:
        SeparateurCSV = QStringLiteral(";");
        break;
    case 2:
        SeparateurCSV = QStringLiteral("\t");
        break;
    default:
        SeparateurCSV = QStringLiteral(",");
        break;
    }
    EncadrementCSV =
        sys_FlagGet(QStringLiteral("E_Divers_TypeEncadrementCSV")).toInt() == 0 ? QStringLiteral("\"") : QString();
    // This is what stands between two fields: with quotes and ";" it is ";" with a quote on either
    // side. The opening quote of a line's first field and the closing one of its last are not in
    // it.
    SeparateurChampsCSV = EncadrementCSV + SeparateurCSV + EncadrementCSV;
}

void vs_LireParametresRegionaux()
{
    const ParametresRegionaux p = testSettings() ? *testSettings() : fromLocale();
    SeparateurDecimal = firstOrBlank(p.decimal);
    SeparateurMilliers = firstOrBlank(p.milliers);
    SeparateurListe = firstOrBlank(p.liste);
    // At most nine characters of each currency text are kept.
    DeviseLocale = p.devise.left(9);
    DeviseInternationale = p.deviseInternationale.left(9);
    // Compared after firstOrBlank, so two empty separators also count as equal, both being a blank
    // by then.
    if (SeparateurDecimal == SeparateurMilliers) {
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("Problème dans la configuration régional de WINDOWS : Separateur "
                                             "décimal = Séparateur milliers\n"
                                             "Probleem met de landinstellingen van WINDOWS : Decimaalsymbool = "
                                             "Cijfergroepering"),
                              platform::MsgOkOnly | platform::MsgCritical);
        platform::endProgram(1);
    }
}

void trd_SetAppTitle()
{
    TitreApplication = QStringLiteral("KAV");
    // Only the suite's other programs have a title of their own after "KAV : ".
    TitreFenetrePrincipale = QStringLiteral("KAV");
}

} // namespace framework
