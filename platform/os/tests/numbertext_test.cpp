// Leading-number reading and the general number form never depend on the
// process locale.
#include "platform/os/NumberText.h"

#include "platform/os/tests/QtPrinters.h"

#include <QDate>

#include <gtest/gtest.h>

using platform::generalNumberText;
using platform::isNumberText;
using platform::isNumberValue;
using platform::leadingNumber;

// Runs tables of inputs through four functions that read, write or recognise numbers, naming the
// failing row by its text or type. The reader and the text check differ on purpose: leadingNumber
// takes what it can from the front, so "12abc" gives 12, while isNumberText wants the whole text
// to be a number and rejects it.
TEST(NumberText, leadingNumberReadsTheNumberTheTextBeginsWith)
{
    // Blanks are skipped even inside a number, so "- 1 2.5e1x" reads as -12.5e1, or -125, and
    // stops at the x. A d marks an exponent as e does, making "1d2" 100; an exponent without
    // digits is dropped, and the overflowing "1e999" gives 0, not infinity.
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"1.5", 1.5},     {"  -2.25  ", -2.25},   {"1,5", 1.0},       {"abc", 0.0},   {"", 0.0},   {"12abc", 12.0},
        {"1 2 3", 123.0}, {"- 1 2.5e1x", -125.0}, {"2.5E+3", 2500.0}, {"1d2", 100.0}, {"3e", 3.0}, {"+.5", 0.5},
        {"-.", 0.0},      {"\t7\r\n", 7.0},       {"1e999", 0.0},     {"-0", 0.0},    {"5.", 5.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(NumberText, generalFormKeepsFifteenDigitsAndSwitchesToExponents)
{
    // 123456789012345 has fifteen digits and stays plain; 1e15 would need sixteen and turns to an
    // exponent. On the small side 0.0001 stays plain and 0.00001 becomes "1E-05", with two
    // exponent digits. Negative zero loses its sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {1.5, "1.5"},
        {-1.0, "-1"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {2.675, "2.675"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(generalNumberText(c.value), QString(c.text)) << c.text;
}

TEST(NumberText, numberValuesAreTheNumericTypesBooleansIncluded)
{
    // The type decides, not the content: an Int variant given only its type counts, the text "5"
    // does not.
    const struct {
        QVariant value;
        bool number;
    } cases[] = {
        {QVariant(true), true},
        {QVariant(qint32(-7)), true},
        {QVariant::fromValue(long(3)), true},
        {QVariant(qulonglong(9)), true},
        {QVariant(float(1.5f)), true},
        {QVariant(QMetaType(QMetaType::Int)), true},
        {QVariant(QString("5")), false},
        {QVariant(QDate(2020, 1, 2)), false},
        {QVariant(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isNumberValue(c.value), c.number) << c.value.typeName();
}

TEST(NumberText, numberTextIsOneWholeNumberWithTheGivenSeparators)
{
    const struct {
        const char *text;
        char decimal;
        // 0 stands for no thousands separator and is passed on as a null QChar. So "1,000" fails
        // with 0 and passes with a comma, while "1.5,2" fails even then, its comma coming after
        // the decimal point.
        char thousands;
        bool number;
    } cases[] = {
        {"1.5", '.', 0, true},       {" -2.5e+3 ", '.', 0, true},
        {"5.", '.', 0, true},        {".5", '.', 0, true},
        {".", '.', 0, false},        {"1e", '.', 0, false},
        {"1.2.3", '.', 0, false},    {"", '.', 0, false},
        {"+", '.', 0, false},        {"1,000", '.', 0, false},
        {"1,000", '.', ',', true},   {"1.5,2", '.', ',', false},
        {"1 234,5", ',', ' ', true}, {"1.5", ',', ' ', false},
        {"12abc", '.', 0, false},    {"\xd9\xa1\xd9\xa2", '.', 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isNumberText(QString::fromUtf8(c.text), QLatin1Char(c.decimal),
                               c.thousands ? QChar(QLatin1Char(c.thousands)) : QChar()),
                  c.number)
            << c.text << " " << c.decimal << " " << c.thousands;
}
