// What a program knows of itself: the version comes from the build, never
// the "0.0.0" of a program that carries none.
#include "platform/os/ProgramInfo.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(ProgramInfo, theVersionIsTheBuildsNeverZero)
{
    const QString version = platform::programVersion();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << version.toStdString();
    EXPECT_NE(version, QStringLiteral("0.0.0"));
}
