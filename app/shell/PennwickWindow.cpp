#include "app/shell/PennwickWindow.h"

#include "app/application/AppModel.h"
#include "app/preferences-view/PreferencesView.h"
#include "app/shell/MainView.h"
#include "app/shell/MenuCommands.h"
#include "kit/ui/Brand.h"
#include "kit/ui/KitWindows.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/update-notifier/UpdateNotifier.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QVBoxLayout>

namespace pennwick {

CorvaloBrand pennwickBrand()
{
    return {QStringLiteral("Pennwick"), QColor::fromRgbF(0.655f, 0.173f, 0.369f), CorvaloBrand::Connection::offline,
            QColor::fromRgbF(0.851f, 0.416f, 0.588f), std::nullopt};
}

namespace {

void addFolders(const std::vector<FolderNode>& nodes, int depth, std::vector<DailyFolderChoice>& into)
{
    for (const FolderNode& node : nodes) {
        if (node.path().components.isEmpty()) {
            addFolders(node.children(), depth, into);
            continue;
        }
        into.push_back({node.path(), node.path().components.back(), depth});
        addFolders(node.children(), depth + 1, into);
    }
}

}  // namespace

DailyFolderChoices dailyFolderChoices(AppModel& model)
{
    DailyFolderChoices choices;
    choices.projectName = [&model]() -> std::optional<QString> {
        const ProjectState state = model.check().projectState();
        if (state.kind() != ProjectState::Kind::open)
            return std::nullopt;
        return state.name();
    };
    choices.isAvailable = [&model] { return model.check().projectState().kind() == ProjectState::Kind::open; };
    choices.folders = [&model, name = choices.projectName] {
        std::vector<DailyFolderChoice> folders{{FolderPath::root(), name().value_or(QString()), 0}};
        addFolders(model.library().overview().tree(), 1, folders);
        return folders;
    };
    return choices;
}

PennwickWindow::PennwickWindow(AppModel& model, const NotebookPanes& panes, QWidget* parent)
    : QMainWindow(parent), model_(model)
{
    setWindowTitle(QCoreApplication::translate("PennwickWindow", "Pennwick"));
    setObjectName(QStringLiteral("notebook"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    cardSlot_ = new QWidget(content);
    auto* cardLayout = new QVBoxLayout(cardSlot_);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    cardSlot_->hide();
    layout->addWidget(cardSlot_);
    view_ = new MainView(model_, panes, content);
    layout->addWidget(view_, 1);
    setCentralWidget(content);
    commands_ = new MenuCommands(model_, *menuBar(), *this, this);
    connect(commands_, &MenuCommands::preferencesRequested, this, &PennwickWindow::showPreferences);
    // The window shrinks only down to what its content needs.
    resize(defaultWidth, defaultHeight);
}

void PennwickWindow::setUpdateNotifier(UpdateNotifier* notifier)
{
    notifier_ = notifier;
    if (notifier_)
        connect(notifier_, &UpdateNotifier::availableChanged, this, &PennwickWindow::showUpdate);
    showUpdate();
}

void PennwickWindow::showUpdate()
{
    delete card_;
    card_ = nullptr;
    const auto update = notifier_ ? notifier_->available() : std::nullopt;
    cardSlot_->setVisible(update.has_value());
    if (!update)
        return;
    UpdateNotifier* notifier = notifier_;
    card_ = new UpdateCard(pennwickBrand(), *update, [notifier] { notifier->setAside(); }, cardSlot_);
    cardSlot_->layout()->addWidget(card_);
}

void PennwickWindow::showPreferences()
{
    AppModel* model = &model_;
    PreferencesWindow::show(QCoreApplication::translate("PennwickWindow", "Preferences"), false, [] {}, [model] {
        return new PreferencesView(model->preferences(), pennwickBrand(), dailyFolderChoices(*model));
    });
}

}  // namespace pennwick
