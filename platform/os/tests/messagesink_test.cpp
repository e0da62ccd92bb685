// Style words map to buttons and default answers; a replaced sink sees every
// message; a replaced end hook observes the end without leaving the process.
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"

#include <gtest/gtest.h>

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

TEST(ProgramEnd, replacedHookObservesTheEnd)
{
    int code = -1;
    setEndHook([&](int c) { code = c; });
    EXPECT_THROW(endProgram(3), ProgramEnded);
    setEndHook({});
    EXPECT_EQ(code, 3);
}
