// Default message sink: a QMessageBox, or standard error when asked for or
// when the process has no widgets (command-line tools, tests).
#include "platform/os/MessageSink.h"

#include "platform/os/ProgramInfo.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

MessageSink &currentSink()
{
    static MessageSink sink;
    return sink;
}

bool wantsStderr()
{
    const char *mode = std::getenv("NOX_MESSAGES");
    if (mode && QByteArray(mode).compare("stderr", Qt::CaseInsensitive) == 0)
        return true;
    return qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr;
}

QString buttonText(int answer)
{
    switch (answer) {
    case AnswerOk: return QStringLiteral("OK");
    case AnswerCancel: return QStringLiteral("Cancel");
    case AnswerAbort: return QStringLiteral("Abort");
    case AnswerRetry: return QStringLiteral("Retry");
    case AnswerIgnore: return QStringLiteral("Ignore");
    case AnswerYes: return QStringLiteral("Yes");
    case AnswerNo: return QStringLiteral("No");
    }
    return QStringLiteral("?");
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case AnswerOk: return QMessageBox::Ok;
    case AnswerCancel: return QMessageBox::Cancel;
    case AnswerAbort: return QMessageBox::Abort;
    case AnswerRetry: return QMessageBox::Retry;
    case AnswerIgnore: return QMessageBox::Ignore;
    case AnswerYes: return QMessageBox::Yes;
    case AnswerNo: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Every line starts with the program's name, so that a run's messages can be
// picked out of a shared log or terminal by it; the box's own title follows
// when it is another ("KAV", the suite's title of framework messages).
int stderrSink(const Message &m)
{
    const int answer = unattendedAnswer(m.style);
    const QString program = programTitle();
    const QString title = m.title.isEmpty() || m.title == program ? QString() : m.title + QStringLiteral(": ");
    std::fprintf(stderr, "%s: %s%s [%s]\n", qUtf8Printable(program), qUtf8Printable(title), qUtf8Printable(m.text),
                 qUtf8Printable(buttonText(answer)));
    std::fflush(stderr);
    return answer;
}

int boxSink(const Message &m)
{
    QMessageBox box;
    box.setWindowTitle(m.title);
    box.setText(m.text);
    switch (m.style & 0x70) {
    case MsgCritical: box.setIcon(QMessageBox::Critical); break;
    case MsgQuestion: box.setIcon(QMessageBox::Question); break;
    case MsgExclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<int> answers = answersOf(m.style);
    for (int a : answers)
        box.addButton(standardButton(a));
    box.setDefaultButton(standardButton(defaultAnswer(m.style)));
    if (m.style & MsgSystemModal)
        box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (int a : answers)
        if (box.button(standardButton(a)) == clicked)
            return a;
    // Closed with Escape or the title bar: the box's cancel-like answer.
    return answers.contains(AnswerCancel) ? AnswerCancel : defaultAnswer(m.style);
}

} // namespace

QList<int> answersOf(int style)
{
    switch (style & 0x0F) {
    case MsgOkCancel: return {AnswerOk, AnswerCancel};
    case MsgAbortRetryIgnore: return {AnswerAbort, AnswerRetry, AnswerIgnore};
    case MsgYesNoCancel: return {AnswerYes, AnswerNo, AnswerCancel};
    case MsgYesNo: return {AnswerYes, AnswerNo};
    case MsgRetryCancel: return {AnswerRetry, AnswerCancel};
    default: return {AnswerOk};
    }
}

int defaultAnswer(int style)
{
    const QList<int> answers = answersOf(style);
    const int index = (style & 0x0F00) / 256;
    return answers.value(index < answers.size() ? index : 0);
}

int unattendedAnswer(int style)
{
    // Retrying is the default of a Retry/Cancel question (a locked write):
    // with no one to clear what failed, Retry would ask again for ever.
    if ((style & 0x0F) == MsgRetryCancel)
        return AnswerCancel;
    return defaultAnswer(style);
}

int showMessage(const QString &title, const QString &text, int style)
{
    const Message m{title, text, style};
    if (currentSink())
        return currentSink()(m);
    return wantsStderr() ? stderrSink(m) : boxSink(m);
}

std::optional<QString> askPassword(const QString &title, const QString &prompt)
{
    const QString platformName = QGuiApplication::platformName();
    const bool attended = !currentSink() && !wantsStderr() && platformName != QLatin1String("offscreen") &&
                          platformName != QLatin1String("minimal");
    if (!attended) {
        showMessage(title, prompt + QStringLiteral(" : aucun mot de passe sans utilisateur présent."),
                    MsgOkOnly | MsgExclamation);
        return std::nullopt;
    }
    bool ok = false;
    const QString password = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return password;
}

void setMessageSink(MessageSink sink)
{
    currentSink() = std::move(sink);
}

} // namespace platform
