/*
 * Builds the screen for a project folder that failed to open: a symbol, a bold title, a dimmed
 * explanation and one button in a centred column. The constructor leaves both texts empty, so
 * present() has to run before the screen says anything, and it can run again for another failure.
 * The button picks no folder itself; it only sets a flag on the model.
 */
#include "app/shell/ProjectFailureView.h"

#include "app/models/application/AppModel.h"
#include "app/models/error-texts/ErrorTexts.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/StartScreenLayout.h"
#include "kit/ui/SymbolView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

ProjectFailureView::ProjectFailureView(AppModel& model, QWidget* parent) : QWidget(parent)
{
    QVBoxLayout* stack = StartScreenLayout::column(this, 440, 12);
    // column() hands back the layout, while the items and centre() need the widget that the layout
    // is installed on.
    QWidget* column = stack->parentWidget();

    auto* symbol = new SymbolView(QStringLiteral("folder.badge.questionmark"), column);
    symbol->setSymbolSize(48);
    stack->addWidget(symbol, 0, Qt::AlignHCenter);
    title_ = StartScreenLayout::centredText(QString(), column);
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    stack->addWidget(title_);
    description_ = StartScreenLayout::centredText(QString(), column);
    description_->setForegroundRole(QPalette::PlaceholderText);
    stack->addWidget(description_);
    stack->addSpacing(8);
    choose_ = StartScreenLayout::prominentButton(ShellTexts::chooseFolderAgain(), column);
    choose_->setAutoDefault(false);
    stack->addWidget(choose_, 0, Qt::AlignHCenter);

    StartScreenLayout::centre(this, column);
    // The model is captured by reference, so it has to outlive this view.
    connect(choose_, &QPushButton::clicked, this, [&model] { model.setChoosingFolder(true); });
}

void ProjectFailureView::present(const std::optional<QString>& name, LibraryFailure failure)
{
    title_->setText(ShellTexts::failureViewTitle(name));
    description_->setText(ErrorTexts::folderFailure(failure));
}

}  // namespace pennwick
