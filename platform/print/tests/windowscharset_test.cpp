// Texts of metafile fonts decode in their character set's code page, the
// East Asian double-byte sets included, and say which bytes make each
// character (a spacing array has one entry a byte).
#include "platform/print/WindowsCharset.h"
#include "platform/os/tests/QtPrinters.h"

#include <gtest/gtest.h>

using platform::decodeCharset;

TEST(WindowsCharset, everyCharacterSetDecodesInItsCodePage)
{
    const struct {
        int charset;
        const char *bytes;
        const char *text;
    } cases[] = {
        {0, "\x4D\x65\x6E\x75\x69\x73\x65\x72\x69\x65\x20\x4D\xFC\x6C\x6C\x65\x72\x20\x80", "Menuiserie Müller €"},
        {1, "\x4D\xFC\x6C\x6C\x65\x72", "Müller"}, // default set: the ANSI code page
        {238, "\x54\x72\x75\x68\x6C\xE1\xF8\x73\x74\x76\xED\x20\x44\x76\x6F\xF8\xE1\x6B", "Truhlářství Dvořák"},
        {204, "\xD1\xF2\xEE\xEB\xFF\xF0\xED\xE0\xFF", "Столярная"},
        {161, "\xCE\xF5\xEB\xEF\xF5\xF1\xE3\xE5\xDF\xEF", "Ξυλουργείο"},
        {162, "\x4D\x61\x72\x61\x6E\x67\x6F\x7A\x20\xDE\xFC\x6B\x72\xFC", "Marangoz Şükrü"},
        {177, "\xF0\xE2\xF8\xE9\xE9\xE4", "נגרייה"},
        {178, "\xE4\xCC\xC7\xD1\xC9", "نجارة"},
        {186, "\x47\x61\x6C\x64\x6E\x69\x65\x63\xEE\x62\x61\x20\xDB\x64\x72\x69\x73", "Galdniecība Ūdris"},
        {163, "\xD0\xF5\x6E\x20\x67\x69\xE1", "Đơn giá"},
        {222, "\xAA\xE8\xD2\xA7\xE4\xC1\xE9", "ช่างไม้"},
        {128, "\x96\xD8\x8D\x48\x8F\x8A", "木工所"},
        {129, "\xB8\xF1\xB0\xF8\xBC\xD2", "목공소"},
        {130, "\xA1\xA2\x89\xB7\xAD\xA1", "목공소"},
        {134, "\xC4\xBE\xB9\xA4\xB7\xBB", "木工坊"},
        {136, "\xA4\xEC\xA4\x75\xA7\x7B", "木工坊"},
        {77, "\x43\x61\x66\x8E\x20\xC6", "Café ∆"},
        {255, "\x80\x85\x20\xB1", "Çà ▒"},
        {2, "\x41\xE9", "Aé"}, // symbol set: read as the ANSI code page
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeCharset(QByteArrayView(c.bytes), c.charset), QString::fromUtf8(c.text)) << c.charset;
}

TEST(WindowsCharset, eachCharacterCountsTheBytesItIsMadeOf)
{
    QList<int> units;
    // Shift-JIS: two double-byte characters around a single-byte one.
    EXPECT_EQ(decodeCharset(QByteArrayView("\x96\xD8\x41\x8F\x8A"), 128, &units), QString::fromUtf8("木A所"));
    EXPECT_EQ(units, QList<int>({2, 1, 2}));
    // Johab.
    EXPECT_EQ(decodeCharset(QByteArrayView("\xA1\xA2\x20"), 130, &units), QString::fromUtf8("목 "));
    EXPECT_EQ(units, QList<int>({2, 1}));
    // Single-byte sets: one byte a character.
    EXPECT_EQ(decodeCharset(QByteArrayView("\xD8\x65z"), 238, &units), QString::fromUtf8("Řez"));
    EXPECT_EQ(units, QList<int>({1, 1, 1}));
    // A lead byte with nothing after it gives no character.
    EXPECT_EQ(decodeCharset(QByteArrayView("A\x96"), 128, &units), QStringLiteral("A"));
    EXPECT_EQ(units, QList<int>({1}));
}
