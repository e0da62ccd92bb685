// Style words map to buttons and default answers; a replaced sink sees every
// message; a replaced end hook observes the end without leaving the process.
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;

TEST(MessageSink, defaultAnswerFollowsButtonsAndDefaultBits)
{
    const struct {
        int style;
        int answer;
    } cases[] = {
        {MsgOkOnly, AnswerOk},
        {MsgOkCancel | MsgDefaultButton2, AnswerCancel},
        {MsgYesNo | MsgQuestion, AnswerYes},
        {MsgYesNo | MsgDefaultButton2, AnswerNo},
        {MsgYesNoCancel | MsgDefaultButton3, AnswerCancel},
        {MsgRetryCancel | MsgExclamation, AnswerRetry},
        {MsgAbortRetryIgnore | MsgDefaultButton2, AnswerRetry},
        {MsgOkOnly | MsgDefaultButton3, AnswerOk}, // out of range: first button
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultAnswer(c.style), c.answer) << c.style;
}

TEST(MessageSink, replacedSinkSeesTitleTextAndStyle)
{
    QList<Message> seen;
    setMessageSink([&](const Message &m) {
        seen << m;
        return AnswerNo;
    });
    EXPECT_EQ(showMessage("KAV", "Continuer ?", MsgYesNo), AnswerNo);
    setMessageSink({});
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].title, "KAV");
    EXPECT_EQ(seen[0].text, "Continuer ?");
    EXPECT_EQ(seen[0].style, MsgYesNo);
    // Without a QApplication the default sink answers on standard error.
    EXPECT_EQ(showMessage("KAV", "note", MsgOkCancel | MsgDefaultButton2), AnswerCancel);
}

// An unattended locked write answered Retry (the box's default) and asked
// again for ever; it is answered Cancel, every other question by its default.
TEST(MessageSink, unattendedRetryCancelQuestionIsCancelled)
{
    EXPECT_EQ(showMessage("tbl_Article", "database is locked", MsgRetryCancel), AnswerCancel);
    EXPECT_EQ(showMessage("KAV", "?", MsgAbortRetryIgnore | MsgDefaultButton2), AnswerRetry);
    EXPECT_EQ(showMessage("KAV", "?", MsgYesNo), AnswerYes);
}

namespace {
// What the default sink writes on standard error for one message.
QString stderrLineOf(const QString &title, const QString &text)
{
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    showMessage(title, text, MsgOkOnly);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return QString::fromUtf8(capture.readAll());
}
} // namespace

// Framework messages (title "KAV") started their line with "KAV:", others with
// the program's name: a run's messages could not be picked out by the name.
TEST(MessageSink, everyStandardErrorLineStartsWithTheProgramsName)
{
    const QString program = programTitle();
    const struct {
        QString title;
        QString line;
    } cases[] = {
        {"KAV", program + ": KAV: Montant hors limites [OK]\n"},
        {program, program + ": Montant hors limites [OK]\n"},
        {"", program + ": Montant hors limites [OK]\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stderrLineOf(c.title, "Montant hors limites"), c.line) << qPrintable(c.title);
}

TEST(ProgramEnd, replacedHookObservesTheEnd)
{
    int code = -1;
    setEndHook([&](int c) { code = c; });
    EXPECT_THROW(endProgram(3), ProgramEnded);
    setEndHook({});
    EXPECT_EQ(code, 3);
}
