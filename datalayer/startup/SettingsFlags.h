// Settings flags and the typed access to the station and company settings
// files.
//
// A flag is asked for by name only: its definition row in the system
// database (tbl_FlagDefinition, kept open by SystemDatabase) says whether it
// lives in the station file "USERnox.dat" (section "Station flags") or the
// company file "SOCnox.dat" (section "Enterprise flags"), its kind and its
// default. Station flags can be read once the system database is open,
// company flags once the configuration folder is named (start-up steps 4 and
// 9). An undefined flag ends the program after a message. The station file
// decides where the run reads and writes: it is read only when it is the
// user's, root's or the administrator's and nobody else may write it
// (platform/os/TrustedFile.h); any other ends the program after a message.
//
// Kinds are those of the typed settings files: 255 a number (double),
// 8 a text, 11 a boolean (true only for "-1").
#pragma once

#include <QString>
#include <QVariant>

namespace datalayer {

// The settings kind of a definition's type letter: "B" boolean (11);
// "O", "I", "L", "S", "C" number (255); anything else, Null included, text (8).
int flagKind(const QVariant &typeLetter);

// The flag's value, typed by its definition; the default when the key is
// missing or empty.
QVariant sys_FlagGet(const QString &flagName);

// Writes the flag under its definition's file, section and kind.
void sys_FlagSet(const QString &flagName, const QVariant &value);

// Typed reads and writes of the station file, the company file and any file.
QVariant z_UserIniRead(int kind, const QString &section, const QString &key, const QString &defaultValue);
QVariant z_SocIniRead(int kind, const QString &section, const QString &key, const QString &defaultValue);
void z_UserIniWrite(int kind, const QString &section, const QString &key, const QVariant &value);
void z_SocIniWrite(int kind, const QString &section, const QString &key, const QVariant &value);
QVariant z_IniRead(int kind, const QString &section, const QString &key, const QString &defaultValue,
                   const QString &file);
void z_IniWrite(int kind, const QString &section, const QString &key, const QVariant &value, const QString &file);

} // namespace datalayer
