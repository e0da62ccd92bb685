// The progress window of a print job (see PrintProgress.h).
#include "platform/print/PrintProgress.h"

#include <QApplication>
#include <QProgressDialog>

namespace platform {
namespace {

// `text` with its "%d" and "%s" markers replaced by `values`, in order; a
// marker beyond the values is left out. A value is never read for markers.
QString withArguments(const QString &text, const QStringList &values)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('d') || text[i + 1] == QLatin1Char('s'))) {
            if (next < values.size())
                out += values[next++];
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

PrintProgress::PrintProgress(const PrintProgressTexts &texts, const QString &docName, const QString &printer,
                             const QString &place, int from, int to)
    : pageLine_(texts.pageLine), docName_(docName), printerLine_(withArguments(texts.printerLine, {printer, place}))
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    dialog_ = std::make_unique<QProgressDialog>();
    dialog_->setObjectName(QStringLiteral("PrintProgress"));
    dialog_->setWindowTitle(texts.caption);
    dialog_->setCancelButtonText(texts.cancel);
    dialog_->setRange(from, to + 1);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setLabelText(printerLine_);
    // The button and Escape cancel; a window closed by other means stops
    // the job as well.
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { stopped_ = true; });
    QObject::connect(dialog_.get(), &QDialog::rejected, [this] { stopped_ = true; });
}

PrintProgress::~PrintProgress() = default;

bool PrintProgress::page(int page)
{
    if (!dialog_)
        return true;
    if (!stopped_) {
        dialog_->setLabelText(withArguments(pageLine_, {QString::number(page)}) + QLatin1Char(' ') + docName_ +
                              QLatin1Char('\n') + printerLine_);
        dialog_->setValue(page);
        if (!dialog_->isVisible())
            dialog_->show();
        QCoreApplication::processEvents();
    }
    return !stopped_;
}

bool PrintProgress::lastPageMade()
{
    if (dialog_ && !stopped_) {
        dialog_->setValue(dialog_->maximum());
        QCoreApplication::processEvents();
    }
    return !stopped_;
}

} // namespace platform
