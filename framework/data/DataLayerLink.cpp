/*
 * Defines the shared globals through which the framework reads folders, server modes and two
 * data-layer functions, and a reset that empties them.
 */
#include "framework/data/DataLayerLink.h"

namespace framework {

QString CheminSysteme;
QString CheminMdb;
QString CheminAide;
QString CheminDataUser;
QString CheminTmp;
QString CheminReports;
QString VersionTexte;
bool ModeServeur = false;
bool ModeOracle = false;
bool ModeBdLocal = false;
// Calling either function while it is empty throws std::bad_function_call, so both must be set
// before use.
FlagReader sys_FlagGet;
DateLiteral z_DateJet;

void resetDataLayerLink()
{
    CheminSysteme.clear();
    CheminMdb.clear();
    CheminAide.clear();
    CheminDataUser.clear();
    CheminTmp.clear();
    CheminReports.clear();
    VersionTexte.clear();
    ModeServeur = false;
    ModeOracle = false;
    ModeBdLocal = false;
    sys_FlagGet = nullptr;
    z_DateJet = nullptr;
}

} // namespace framework
