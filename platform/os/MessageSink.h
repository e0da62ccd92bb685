// The one place every message of the suite goes through.
//
// Callers pass the classic message-box style word (buttons + icon + default
// button) and get back the classic answer codes, so the framework's style
// values travel through unchanged. The default sink shows a QMessageBox; with
// NOX_MESSAGES=stderr (tests, unattended runs), or when no QApplication exists,
// it writes "title: text" to standard error and answers with the box's
// default button, except that a Retry/Cancel question is answered Cancel (an
// unattended run must end, not retry for ever). Tests may install their own
// sink to record and answer.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

// Style word: buttons (low nibble) + icon + default button + modality bits.
inline constexpr int MsgOkOnly = 0, MsgOkCancel = 1, MsgAbortRetryIgnore = 2, MsgYesNoCancel = 3, MsgYesNo = 4,
                     MsgRetryCancel = 5;
inline constexpr int MsgCritical = 16, MsgQuestion = 32, MsgExclamation = 48, MsgInformation = 64;
inline constexpr int MsgDefaultButton1 = 0, MsgDefaultButton2 = 256, MsgDefaultButton3 = 512,
                     MsgDefaultButton4 = 768;
inline constexpr int MsgApplicationModal = 0, MsgSystemModal = 4096, MsgHelpButton = 16384;
// Answers.
inline constexpr int AnswerOk = 1, AnswerCancel = 2, AnswerAbort = 3, AnswerRetry = 4, AnswerIgnore = 5,
                     AnswerYes = 6, AnswerNo = 7;

struct Message {
    QString title;
    QString text;
    int style = 0;
};

using MessageSink = std::function<int(const Message &)>;

// Shows one message and returns the answer code of the button chosen.
int showMessage(const QString &title, const QString &text, int style = MsgOkOnly);

// Asks for a password (a print server's): in a box with a hidden entry when
// someone can answer (the default sink on a real display), empty when the
// box is cancelled. Unattended (NOX_MESSAGES=stderr, no display, a test
// sink) nobody can: the question is said through the sink as a message and
// the answer is empty, so the request that wanted it fails.
std::optional<QString> askPassword(const QString &title, const QString &prompt);

// Replaces the sink; an empty function restores the default one.
void setMessageSink(MessageSink sink);

// The answer the box's default button gives for a style word.
int defaultAnswer(int style);

// The answer given when no one is there to choose: the default button, but
// Cancel for a Retry/Cancel question.
int unattendedAnswer(int style);

// The answer codes of the buttons a style word shows, left to right.
QList<int> answersOf(int style);

} // namespace platform
