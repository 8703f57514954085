/*
 * Asks for a name in a window-modal sheet and reports the outcome through two callbacks. Each edit
 * of the field decides whether the action button is enabled, and both the button and Return go
 * through answerNow, which obeys that state. Cancelling calls the other callback, and neither way
 * closes the sheet.
 */
#include "app/views/organizer-views/NameSheet.h"

#include "kit/ui/AccessibleRoles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

NameSheet::NameSheet(const QString& title, const QString& action, const QString& initialName, Answer answer,
                     Cancel cancel, QWidget* parent)
    : QDialog(parent), answer_(std::move(answer)), onCancel_(std::move(cancel))
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    title_ = new QLabel(title, this);
    // Markup characters in the title are shown as typed, not interpreted.
    title_->setTextFormat(Qt::PlainText);
    QFont headline = title_->font();
    headline.setBold(true);
    title_->setFont(headline);
    // A screen reader reads the sheet's title as the heading of what it asks.
    setAccessibleRole(title_, AccessibleRole::heading);
    layout->addWidget(title_);

    field_ = new QLineEdit(this);
    field_->setAccessibleName(tr("Name"));
    field_->setText(initialName);
    field_->selectAll();
    layout->addWidget(field_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setAutoDefault(false);
    action_ = new QPushButton(action, this);
    action_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(action_);
    layout->addLayout(buttons);

    const auto refresh = [this] { action_->setEnabled(isAcceptable(field_->text())); };
    connect(field_, &QLineEdit::textChanged, this, refresh);
    // The initial text was set before the connection, so its state is worked out here; an empty
    // name starts with the button disabled.
    refresh();
    connect(cancel_, &QPushButton::clicked, this, &NameSheet::reject);
    connect(action_, &QPushButton::clicked, this, &NameSheet::answerNow);
    setFocusProxy(field_);
    field_->setFocus();
}

// Spaces alone are refused, but the text is passed on untrimmed: " a " is answered with its
// spaces.
bool NameSheet::isAcceptable(const QString& name) { return !name.trimmed().isEmpty(); }

void NameSheet::answerNow()
{
    // Return does not pass through the button, so its disabled state has to be checked here.
    if (!action_->isEnabled())
        return;
    if (answer_)
        answer_(field_->text());
}

void NameSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        answerNow();
        // Accepted even when the name was refused, so QDialog does not handle the key as well.
        event->accept();
        return;
    }
    // Escape goes on to QDialog, which calls reject.
    QDialog::keyPressEvent(event);
}

void NameSheet::reject()
{
    // The sheet never closes itself: whoever asked ends the question, and so the sheet.
    if (onCancel_)
        onCancel_();
}

}  // namespace pennwick

#include "moc_NameSheet.cpp"
