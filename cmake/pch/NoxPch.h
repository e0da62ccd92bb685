// The precompiled header of the suite's libraries (cmake/NoxFolder.cmake):
// the Qt Core and Qt Sql classes and the standard headers most files use, and
// the Qt Gui value classes of the third of them that measure or draw, so that
// each file does not parse them again. Lean on purpose: every source pays for
// loading what is here, so a header saves time only where many files include
// it. Every file still includes what it uses; a build with -DNOX_PCH=OFF
// checks that.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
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
