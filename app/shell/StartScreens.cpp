/*
 * Builds the two screens that stand in for the notebook: a welcome before any folder is chosen,
 * and a notice for a folder that failed to open. Both stack their items in a column of limited
 * width, built with the same local helpers and placed by centre() once it is filled. Neither opens
 * a folder: each button sets the model's choosing flag and leaves the rest to whatever reacts to
 * it. The welcome text is fixed at construction, while the failure text arrives through present().
 */
#include "app/shell/StartScreens.h"

#include "app/models/application/AppModel.h"
#include "app/models/error-texts/ErrorTexts.h"
#include "app/shell/PennwickWindow.h"
#include "app/shell/ShellTexts.h"
#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/AppIcon.h"
#include "kit/ui/Brand.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PrivacyLine.h"
#include "kit/ui/SymbolView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

namespace {

constexpr int minimumWidth = 720;
constexpr int minimumHeight = 480;

QLabel* centredText(const QString& text, QWidget* parent)
{
    auto* label = wrappingLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

QPushButton* prominentButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    QFont font = button->font();
    // Scaled from the button's own font, so it follows the desktop's setting: 10 points become 11.
    font.setPointSizeF(font.pointSizeF() * 1.1);
    button->setFont(font);
    button->setMinimumHeight(32);
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 18px; }"));
    return button;
}

// Grows without limit and keeps `column` centred in it. The column takes the room up to
// its maximum width, so that its texts wrap only where that is too narrow for them: at
// its preferred width a wrapping label would break even a short title in two.
void centre(QWidget* screen, QWidget* column)
{
    // The row is shared 1:8:1, so at the minimum width of 720 the column is offered about 576
    // before margins. That is more than either screen's maximum of 400 or 440, so the maximum
    // decides and the sides take the rest.
    constexpr int sideStretch = 1;
    constexpr int columnStretch = 8;
    screen->setMinimumSize(minimumWidth, minimumHeight);
    auto* outer = new QVBoxLayout(screen);
    // This stretch and the equal one added last share the spare height, which centres the row
    // vertically.
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(sideStretch);
    row->addWidget(column, columnStretch);
    row->addStretch(sideStretch);
    outer->addLayout(row);
    outer->addStretch(1);
}

}  // namespace

NoProjectView::NoProjectView(AppModel& model, QWidget* parent) : QWidget(parent)
{
    auto* column = new QWidget(this);
    column->setMaximumWidth(400);
    auto* stack = new QVBoxLayout(column);
    stack->setSpacing(24);
    stack->setContentsMargins(0, 0, 0, 0);

    // Nested layouts give three distances: 24 between the two groups, 16 inside a group, and 4
    // between title and text, so that those two read as one block.
    auto* first = new QVBoxLayout;
    first->setSpacing(16);
    auto* icon = new AppIcon(64, column);
    icon->setAccessibleName(QString());
    first->addWidget(icon, 0, Qt::AlignHCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    title_ = centredText(ShellTexts::welcomeTitle(), column);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.55);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    // Size and weight only show to the eye; the role tells assistive technology that this label is
    // a heading.
    setAccessibleRole(title_, AccessibleRole::heading);
    text_ = centredText(ShellTexts::welcomeText(), column);
    text_->setForegroundRole(QPalette::PlaceholderText);
    words->addWidget(title_);
    words->addWidget(text_);
    first->addLayout(words);
    stack->addLayout(first);

    auto* second = new QVBoxLayout;
    second->setSpacing(16);
    choose_ = prominentButton(ShellTexts::chooseNotesFolder(), column);
    choose_->setDefault(true);
    // With this set, Return clicks the button while it has the focus, even though the screen is
    // not a dialog.
    choose_->setAutoDefault(true);
    second->addWidget(choose_, 0, Qt::AlignHCenter);
    // Worded by the kit's rule for the brand: the update check reaches the network, so the
    // line claims no more than that no data is collected.
    privacy_ = new PrivacyLine(pennwickBrand(), column);
    second->addWidget(privacy_, 0, Qt::AlignHCenter);
    stack->addLayout(second);

    centre(this, column);
    // The view is the connection's context, so the connection ends with it. The model is held by
    // reference and has to live at least as long.
    connect(choose_, &QPushButton::clicked, this, [&model] { model.setChoosingFolder(true); });
}

ProjectFailureView::ProjectFailureView(AppModel& model, QWidget* parent) : QWidget(parent)
{
    auto* column = new QWidget(this);
    column->setMaximumWidth(440);
    auto* stack = new QVBoxLayout(column);
    stack->setSpacing(12);
    stack->setContentsMargins(0, 0, 0, 0);

    auto* symbol = new SymbolView(QStringLiteral("folder.badge.questionmark"), column);
    symbol->setSymbolSize(48);
    stack->addWidget(symbol, 0, Qt::AlignHCenter);
    // Created empty, because the folder's name and the reason are not known until present() is
    // called.
    title_ = centredText(QString(), column);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    stack->addWidget(title_);
    description_ = centredText(QString(), column);
    description_->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(description_);
    stack->addSpacing(8);
    choose_ = prominentButton(ShellTexts::chooseFolderAgain(), column);
    // Not made a default button, unlike the one on the welcome screen.
    choose_->setAutoDefault(false);
    stack->addWidget(choose_, 0, Qt::AlignHCenter);

    centre(this, column);
    connect(choose_, &QPushButton::clicked, this, [&model] { model.setChoosingFolder(true); });
}

void ProjectFailureView::present(const std::optional<QString>& name, LibraryFailure failure)
{
    // `name` may be none, in which case the title speaks of the folder without naming it. Both
    // labels are replaced together, so no text from an earlier failure stays behind.
    title_->setText(ShellTexts::failureViewTitle(name));
    description_->setText(ErrorTexts::folderFailure(failure));
}

}  // namespace pennwick
