/*
 * Shows a note's title either as a line edit or as a selectable label, and turns what the user
 * types into a rename. Each user edit stores a draft that remembers the note's path. Return, loss
 * of focus, hiding and destruction all end in commit(), which drops a draft that changes nothing
 * or marks it written and starts the rename. When that task ends, a note still open at the old
 * path gets its old title back.
 */
#include "app/views/detail-pane/NoteTitleField.h"

#include "app/models/browsing/FontRoles.h"
#include "core/markdown/TextChange.h"
#include "core/text/Text.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pennwick {

NoteTitleField::NoteTitleField(NotePath path, bool editable, TextSize size, Rename rename, StillOpenAt stillOpenAt,
                               QWidget* parent)
    : QWidget(parent), path_(std::move(path)), rename_(std::move(rename)), stillOpenAt_(std::move(stillOpenAt))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (editable) {
        field_ = new QLineEdit(text::shownName(path_.title()), this);
        field_->setFrame(false);
        field_->setAccessibleName(tr("Title"));
        field_->setToolTip(tr("Rename the note"));
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        field_->setPalette(palette);
        field_->installEventFilter(this);
        column->addWidget(field_);
        // textEdited fires for the user's typing but not for setText(), so showTitle() can put the
        // title back without creating a draft.
        connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
            draft_ = Draft {path_, text, false};
            ++drafts_;
        });
        connect(field_, &QLineEdit::returnPressed, this, [this] {
            commit();
            emit submitted();
        });
    } else {
        label_ = new QLabel(text::shownName(path_.title()), this);
        label_->setTextFormat(Qt::PlainText);
        label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(label_);
    }
    setTextSize(size);
}

void NoteTitleField::setTextSize(TextSize size)
{
    const QFont font = RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::title));
    if (field_)
        field_->setFont(font);
    if (label_)
        label_->setFont(font);
}

NoteTitleField::~NoteTitleField()
{
    // The field is a child widget and is destroyed after this body has run; with the filter gone,
    // its losing the focus during teardown no longer calls back here.
    if (field_)
        field_->removeEventFilter(this);
    commit();
}

QString NoteTitleField::text() const { return field_ ? field_->text() : label_->text(); }

void NoteTitleField::selectTitle()
{
    if (field_) {
        field_->setFocus(Qt::OtherFocusReason);
        field_->selectAll();
    }
}

void NoteTitleField::showTitle()
{
    if (field_)
        field_->setText(text::shownName(path_.title()));
}

void NoteTitleField::commit()
{
    if (!draft_ || draft_->isWritten)
        return;
    // Typing the same title with spaces around it is no rename: the draft goes and showTitle()
    // removes the spaces.
    const TitleEdit edit = TitleEdit::forTitle(draft_->text, draft_->note);
    if (!edit.isRename()) {
        draft_.reset();
        showTitle();
        return;
    }
    const std::shared_ptr<AsyncTask> task = rename_ ? rename_(draft_->note, edit.name()) : nullptr;
    if (!task) {
        draft_.reset();
        showTitle();
        return;
    }
    // The draft is kept but marked, so the commits that follow Return, from the focus moving on or
    // the pane hiding, stop at the first check and start no second rename.
    draft_->isWritten = true;
    // The task can outlive the field, hence the QPointer. The count tells whether the user typed
    // again meanwhile: if draft 5 was renamed and another letter made it 6, the callback leaves
    // the new text alone.
    task->whenEnded([field = QPointer<NoteTitleField>(this), written = drafts_] {
        // Still open at the old path: the rename did not happen, so the old title returns.
        if (!field || !field->draft_ || !field->draft_->isWritten || field->drafts_ != written)
            return;
        if (field->stillOpenAt_ && field->stillOpenAt_(field->draft_->note)) {
            field->draft_.reset();
            field->showTitle();
        }
    });
}

bool NoteTitleField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // The draft must go before clearFocus(): that sends FocusOut through this same filter,
            // and commit() would otherwise rename the note to the text just given up.
            draft_.reset();
            showTitle();
            field_->clearFocus();
            emit escaped();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            commit();
    }
    return QWidget::eventFilter(watched, event);
}

void NoteTitleField::hideEvent(QHideEvent* event)
{
    commit();
    QWidget::hideEvent(event);
}

}  // namespace pennwick

#include "moc_NoteTitleField.cpp"
