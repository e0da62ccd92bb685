// The precompiled header of the suite's libraries (cmake/NoxFolder.cmake):
// the Qt Core and Qt Sql classes and the standard headers most files use, so
// that each file does not parse them again. Lean on purpose: a header here
// saves time only where many files include it. Every file still includes
// what it uses; a build with -DNOX_PCH=OFF checks that.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
