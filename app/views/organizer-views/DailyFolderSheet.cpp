/*
 * Builds and runs the sheet that asks for a folder name and the place it goes inside. The name
 * lives in the text field and the place in place_, which choosePlace() changes together with the
 * button's label. Editing the name enables or disables the accepting button, and that button's
 * state is what useFolder() goes by, whether a click or the Return key led there. Answering and
 * cancelling just call the caller's functions; neither closes the sheet.
 */
#include "app/views/organizer-views/DailyFolderSheet.h"

#include "app/views/organizer-views/OrganizeMenus.h"
#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/PopUpButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pennwick {
namespace {

// QChar::isSpace() is true for these characters too, so isAcceptable() needs this test to tell a
// line break from a space or tab.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028) ||
           c == QChar(0x2029);
}

}  // namespace

DailyFolderSheet::DailyFolderSheet(const DailyFolderQuestion& question, std::vector<FolderNode> tree,
                                   const QString& projectName, Answer answer, Cancel cancel, QWidget* parent)
    : QDialog(parent),
      tree_(std::move(tree)),
      projectName_(projectName),
      place_(question.place),
      answer_(std::move(answer)),
      onCancel_(std::move(cancel))
{
    // The sheet blocks its parent window alone; other windows stay usable.
    setWindowTitle(tr("Today’s Note"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    auto* title = new QLabel(tr("Today’s Note"), this);
    title->setTextFormat(Qt::PlainText);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    setAccessibleRole(title, AccessibleRole::heading);
    auto* explanation =
        new QLabel(tr("Choose the folder that keeps one note a day. You can change it later in Preferences."), this);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    explanation->setForegroundRole(QPalette::PlaceholderText);
    // A dialog sizes itself from its layout's hints, which leave wrapped lines out; the
    // sheet's width is fixed, so the text's height is known now.
    explanation->setMinimumHeight(explanation->heightForWidth(320 - 2 * 24));
    heading->addWidget(title);
    heading->addWidget(explanation);
    layout->addLayout(heading);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    field_ = new QLineEdit(question.name, this);
    // The suggested name starts out selected, so typing replaces it.
    field_->selectAll();
    form->addRow(tr("Name"), field_);
    placeButton_ = new PopUpButton(this);
    placeButton_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* menu = new QMenu(placeButton_);
    // The menu is filled from the member, since the parameter was moved from in the initialiser
    // list. The filter lets every folder be chosen.
    OrganizeMenus::fillFolderChoices(
        *menu, tree_, projectName_, [](const FolderPath&) { return true; },
        [this](const FolderPath& chosen) { choosePlace(chosen); });
    placeButton_->setMenu(menu);
    placeButton_->setAccessibleName(tr("Inside"));
    setAccessibleRole(placeButton_, AccessibleRole::popUpChoice);
    form->addRow(tr("Inside"), placeButton_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(tr("Cancel"), this);
    // In a dialog, a push button is auto-default unless told otherwise and would take over as the
    // default button when focused. Turning this off leaves that role to the accepting button.
    cancel_->setAutoDefault(false);
    use_ = new QPushButton(tr("Use This Folder"), this);
    use_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(use_);
    layout->addLayout(buttons);

    const auto refresh = [this] { use_->setEnabled(isAcceptable(field_->text())); };
    connect(field_, &QLineEdit::textChanged, this, refresh);
    // Run once by hand, because the field got its text before the signal was connected; a blank
    // suggestion would otherwise leave the button enabled.
    refresh();
    connect(cancel_, &QPushButton::clicked, this, &DailyFolderSheet::reject);
    connect(use_, &QPushButton::clicked, this, &DailyFolderSheet::useFolder);
    // Sets the label for the starting place, so it has to come after the button is made.
    choosePlace(place_);
    setFocusProxy(field_);
    field_->setFocus();
}

QString DailyFolderSheet::placeLabel(const FolderPath& place, const QString& projectName)
{
    if (place.isRoot())
        return projectName;
    return place.components.join(QStringLiteral(" \u203A "));
}

bool DailyFolderSheet::isAcceptable(const QString& name)
{
    // An empty name or one of spaces and tabs fails, and " a" passes. A name holding a line break
    // passes as well, even with nothing else in it.
    return std::any_of(name.begin(), name.end(), [](QChar c) { return !c.isSpace() || isLineBreak(c); });
}

void DailyFolderSheet::choosePlace(const FolderPath& place)
{
    place_ = place;
    // Shown as it is: an ampersand in a folder's name is no shortcut.
    QString label = placeLabel(place_, projectName_);
    // Qt reads a single ampersand in a button's text as a shortcut mark and shows a doubled one as
    // one, so "A&B" is set as "A&&B". The change is made to a copy, and place_ keeps the real
    // name.
    placeButton_->setText(label.replace(u'&', QStringLiteral("&&")));
}

void DailyFolderSheet::useFolder()
{
    // The Return key comes here without going through the button, so the disabled state has to be
    // checked again.
    if (!use_->isEnabled())
        return;
    if (answer_)
        answer_(field_->text(), place_);
}

void DailyFolderSheet::keyPressEvent(QKeyEvent* event)
{
    // Return is taken here, also when the name is not acceptable and nothing happens. Other keys
    // go on to QDialog, which turns Escape into reject().
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        useFolder();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Replaces QDialog's version without calling it, so neither Cancel nor Escape hides the sheet. It
// stays open until the caller closes it.
void DailyFolderSheet::reject()
{
    if (onCancel_)
        onCancel_();
}

}  // namespace pennwick

#include "moc_DailyFolderSheet.cpp"
