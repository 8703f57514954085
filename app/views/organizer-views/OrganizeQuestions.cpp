#include "app/views/organizer-views/OrganizeQuestions.h"

#include "app/views/organizer-views/DailyFolderSheet.h"
#include "app/views/organizer-views/NameSheet.h"
#include "app/models/organizer/QuestionTexts.h"
#include "kit/ui/AccessibleRoles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace pennwick {

OrganizeQuestions::OrganizeQuestions(Organizer& organizer, Library& library, QWidget* window, Today today)
    : QObject(window), organizer_(organizer), library_(library), window_(window), today_(std::move(today))
{
    connect(&organizer_, &Organizer::questionChanged, this, &OrganizeQuestions::follow);
    follow();
}

bool OrganizeQuestions::isNaming(const std::optional<OrganizeQuestion>& question)
{
    if (!question)
        return false;
    const auto kind = question->kind();
    return kind == OrganizeQuestion::Kind::newFolder || kind == OrganizeQuestion::Kind::rename ||
           kind == OrganizeQuestion::Kind::dailyFolder;
}

bool OrganizeQuestions::isTrashing(const std::optional<OrganizeQuestion>& question)
{
    return question && question->kind() == OrganizeQuestion::Kind::trash;
}

bool OrganizeQuestions::isDeleting(const std::optional<OrganizeQuestion>& question)
{
    return question && (question->kind() == OrganizeQuestion::Kind::deleteNow ||
                        question->kind() == OrganizeQuestion::Kind::emptyTrash);
}

void OrganizeQuestions::dismiss() { organizer_.setQuestion(std::nullopt); }

void OrganizeQuestions::follow()
{
    const std::optional<OrganizeQuestion>& question = organizer_.question();
    if (question == shown_ && (presented_ || !question))
        return;
    shown_ = question;
    if (presented_) {
        QDialog* old = presented_;
        presented_ = nullptr;
        old->hide();
        old->deleteLater();
    }
    if (!question) {
        giveFocusBack();
        return;
    }
    if (!focusBefore_) {
        QWidget* focus = QApplication::focusWidget();
        focusBefore_ = focus && focus->window() == window_ ? focus : nullptr;
    }
    presented_ = present(*question);
    presented_->setAttribute(Qt::WA_DeleteOnClose);
    presented_->open();
}

// The window's focus goes back where it was, once the dialog's hiding has settled: the
// user's next key acts there, not on whatever widget the window's chain offers.
void OrganizeQuestions::giveFocusBack()
{
    QPointer<QWidget> before = std::exchange(focusBefore_, nullptr);
    QTimer::singleShot(0, this, [this, before] {
        if (presented_ || !before || !before->isVisible() || !before->isEnabled())
            return;
        QWidget* focus = QApplication::focusWidget();
        // A field or view the answer gave the focus to keeps it; a button the window's
        // chain happened to offer does not.
        if (focus && focus != before && focus->window() == window_ && !qobject_cast<QAbstractButton*>(focus))
            return;
        // The window is the active one again, as it is once its sheet has gone.
        before->activateWindow();
        before->setFocus(Qt::OtherFocusReason);
    });
}

QDialog* OrganizeQuestions::present(const OrganizeQuestion& question)
{
    if (const DailyFolderQuestion* daily = question.dailyFolderQuestion()) {
        return new DailyFolderSheet(
            *daily, library_.overview().tree(), projectName_,
            [this](const QString& name, const FolderPath& place) {
                dismiss();
                organizer_.answerDailyFolder(name, place, today_());
            },
            [this] { dismiss(); }, window_);
    }
    if (isTrashing(question))
        return trashDialog(question);
    if (isDeleting(question))
        return deletionDialog(question);
    return new NameSheet(
        QuestionTexts::sheetTitle(question), QuestionTexts::sheetAction(question), QuestionTexts::initialName(question),
        [this](const QString& name) { organizer_.answerName(name); }, [this] { dismiss(); }, window_);
}

QMessageBox* OrganizeQuestions::confirmation(const QString& title, const QString& message)
{
    auto* box = new QMessageBox(window_);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    // Titles quote names from disk: never rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setInformativeText(message);
    // A screen reader announces the question as the heading of the alert, as it does the
    // sheets' titles, rather than as one more line of text.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        setAccessibleRole(label, AccessibleRole::heading);
    // Any way of closing it other than the destructive button ends the question.
    connect(box, &QDialog::rejected, this, [this, box] {
        if (box == presented_)
            dismiss();
    });
    return box;
}

QDialog* OrganizeQuestions::trashDialog(const OrganizeQuestion& question)
{
    QMessageBox* box = confirmation(QuestionTexts::trashTitle(question), QuestionTexts::trashMessage());
    QPushButton* trash = box->addButton(QuestionTexts::trashAction(), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setEscapeButton(cancel);
    box->setDefaultButton(trash);
    connect(box, &QMessageBox::buttonClicked, this, [this, box, trash](QAbstractButton* clicked) {
        if (box != presented_)
            return;
        const auto asked = organizer_.question();
        if (clicked == trash && isTrashing(asked)) {
            dismiss();
            organizer_.trashNow(asked->items());
            return;
        }
        dismiss();
    });
    return box;
}

QDialog* OrganizeQuestions::deletionDialog(const OrganizeQuestion& question)
{
    QMessageBox* box = confirmation(QuestionTexts::deletionTitle(question), QuestionTexts::deletionMessage());
    QPushButton* remove = box->addButton(QuestionTexts::deletionAction(question), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Return cancels here: deleting for good is never the default.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, box, remove](QAbstractButton* clicked) {
        if (box != presented_)
            return;
        if (clicked == remove)
            organizer_.confirm();
        else
            dismiss();
    });
    return box;
}

}  // namespace pennwick

#include "moc_OrganizeQuestions.cpp"
