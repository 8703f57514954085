/*
 * Builds the preferences page from the declared groups and rows and keeps its controls in step
 * with the model. makeGroups() makes a control for each row and files it in shown_ under the row's
 * key, and refresh() goes through that array to show the model's values. A user's choice travels
 * the other way, into the model and then through refresh() again. The sync card is fed by an
 * optional callback instead of the model, and refresh() updates it last.
 */
#include "app/views/preferences-view/PreferencesView.h"

#include "app/views/preferences-view/SegmentedPicker.h"
#include "app/models/preferences/Preferences.h"
#include "kit/ui/InlineNotice.h"
#include "kit/ui/PreferencesChoiceMenu.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesGroup.h"
#include "kit/ui/PreferencesRow.h"
#include "kit/ui/PreferencesRows.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Preferences", text);
}

// A declared option's label, as the window shows it.
QString optionLabel(const PreferenceOption& option)
{
    // An option without a label shows its value, so 3 reads "3".
    return option.label ? tr(option.label) : QString::number(option.value); // digits, never translated
}

} // namespace

QString syncFolderProblemText(SyncFolderProblem problem)
{
    switch (problem) {
    case SyncFolderProblem::notAbsolute:
        return tr("This folder is not used: its path must begin with “/” or “~/”.");
    case SyncFolderProblem::tooLong:
        return tr("This folder is not used: its path is longer than the system allows.");
    case SyncFolderProblem::notAFolder:
        return tr("This folder is not used: it names a file, not a folder.");
    case SyncFolderProblem::systemFolder:
        return tr("This folder is not used: it belongs to the system, which keeps no files there.");
    case SyncFolderProblem::projectFolder:
        return tr("This folder is not used: it is the notes folder, and the settings’ files would lie among the notes.");
    case SyncFolderProblem::insideProject:
        return tr("This folder is not used: it lies inside the notes folder, and the settings’ files would lie among the notes.");
    case SyncFolderProblem::holdsProject:
        return tr("This folder is not used: the notes folder lies inside it. Choose a folder of its own for the settings.");
    }
    // A value that none of the cases names gives an empty text.
    return {};
}

PreferencesView::PreferencesView(Preferences& model, CorvaloBrand brand, DailyFolderChoices folders,
                                 SyncFolderSource syncFolder, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , folders_(std::move(folders))
    , syncSource_(std::move(syncFolder))
{
    // makeGroups() runs here and sets the members that refresh() uses without a check, so no
    // refresh may come earlier.
    page_ = new PreferencesLayout(std::move(brand), tr("Preferences"), makeGroups());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(page_);
    connect(&model_, &Preferences::valuesChanged, this, [this] { refresh(); });
    // The signal only reports later changes, so the first values have to be fetched by hand.
    refresh();
}

QWidget* PreferencesView::makeGroups()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(PreferencesLayout::kSpacing);

    for (const PreferenceGroupDeclaration& declared : PreferenceRows::groups) {
        auto* group = new PreferencesGroup(tr(declared.title));
        for (const PreferenceRowDeclaration& row : declared.rows) {
            QWidget* control = makeControl(row);
            // The address of the declaration is kept, and the controls' callbacks refer to it too.
            // The loops must therefore go by reference, and the declarations must outlive the
            // view.
            shown_[size_t(row.key)] = {&row, control};
            const std::optional<QString> help = row.help ? std::optional(tr(row.help)) : std::nullopt;
            group->addRow(new PreferencesRow(tr(row.label), help, true, control));
        }
        column->addWidget(group);
    }

    // Not a setting of the list: where the settings travel, as the settings file names it.
    sync_ = new PreferencesGroup(tr("Sync"));
    syncFolder_ = new QLabel;
    // As plain text, a folder name that looks like markup is shown as written.
    syncFolder_->setTextFormat(Qt::PlainText);
    syncFolder_->setAccessibleName(tr("Sync Folder"));
    sync_->addRow(new PreferencesRow(tr("Folder"), tr("Settings reach your other computers through it."), false,
                                      syncFolder_));
    column->addWidget(sync_);
    return content;
}

QWidget* PreferencesView::makeControl(const PreferenceRowDeclaration& row)
{
    const QString title = tr(row.label);
    switch (row.control) {
    case PreferenceControl::segments: {
        std::vector<QString> labels;
        for (const PreferenceOption& option : row.options)
            labels.push_back(optionLabel(option));
        auto* picker = new SegmentedPicker(title, labels);
        // The picker reports a position but the model takes a value, so index 2 writes the value
        // of the row's third option.
        picker->chosen = [this, &row](int index) { choose(row, row.options[size_t(index)].value); };
        return picker;
    }
    case PreferenceControl::menu: {
        QVariantList values;
        for (const PreferenceOption& option : row.options)
            values.append(option.value);
        // The first option is handed over at construction, so a menu row needs at least one;
        // front() on an empty list is undefined. The function finds the label for a value and
        // gives an empty text for one that is not among the options.
        auto* menu = new PreferencesChoiceMenu(title, values, values.front(), [&row](const QVariant& v) {
            for (const PreferenceOption& option : row.options)
                if (option.value == v.toInt())
                    return optionLabel(option);
            return QString();
        });
        menu->selectionChosen = [this, &row](const QVariant& v) { choose(row, v.toInt()); };
        return menu;
    }
    case PreferenceControl::folderMenu: {
        // The button is made only for a row of this kind, and refresh() uses it unconditionally,
        // so the declared rows must include one.
        dailyFolder_ = new QPushButton;
        dailyFolder_->setAccessibleName(title);
        applyPreferencesMenuStyle(dailyFolder_);
        auto* menu = new QMenu(dailyFolder_);
        dailyFolder_->setMenu(menu);
        // The entries are made each time the menu opens, so they follow the project's folders as
        // they are then.
        connect(menu, &QMenu::aboutToShow, this, [this] { fillFolderMenu(); });
        return dailyFolder_;
    }
    }
    return nullptr;
}

void PreferencesView::choose(const PreferenceRowDeclaration& row, int value)
{
    // Each write is followed by a refresh: a write the sync did not carry out puts the
    // control back to the value the model still holds.
    model_.setChoice(row.key, value);
    refresh();
}

SegmentedPicker* PreferencesView::segments(PreferenceKey key) const
{
    const Shown& shown = shown_[size_t(key)];
    // The declared kind vouches for the cast: makeControl() files a SegmentedPicker for `segments`
    // rows and no others. A key without a row has a null row and gives null.
    return shown.row && shown.row->control == PreferenceControl::segments ? static_cast<SegmentedPicker*>(shown.control)
                                                                          : nullptr;
}

PreferencesChoiceMenu* PreferencesView::menu(PreferenceKey key) const
{
    const Shown& shown = shown_[size_t(key)];
    // The same rule as in segments(), for the rows declared as menus.
    return shown.row && shown.row->control == PreferenceControl::menu ? static_cast<PreferencesChoiceMenu*>(shown.control)
                                                                      : nullptr;
}

void PreferencesView::fillFolderMenu()
{
    QMenu* menu = dailyFolder_->menu();
    // Clearing deletes the entries the menu owns, and their connections go with them, so reopening
    // does not pile up entries.
    menu->clear();
    const std::optional<QString> project = folders_.projectName();
    for (const DailyFolderChoice& choice : folders_.folders()) {
        // The project folder goes by the project's current name and falls back on the choice's own
        // name when there is none.
        const QString name = choice.folder.isRoot() ? project.value_or(choice.name) : choice.name;
        // Depth shows as four spaces a level, so a folder at depth 2 is set in by eight.
        QAction* entry = menu->addAction(QString(choice.depth * 4, u' ') + actionText(name));
        entry->setCheckable(true);
        entry->setChecked(model_.values().dailyFolder == choice.folder);
        // Copied for the lambda, because the list of choices is gone after the loop and the entry
        // is triggered later.
        const FolderPath folder = choice.folder;
        connect(entry, &QAction::triggered, this, [this, folder] {
            model_.setDailyFolder(folder);
            refresh();
        });
    }
}

void PreferencesView::refresh()
{
    const PennwickPreferences& values = model_.values();
    for (const Shown& shown : shown_) {
        // A key that no declared row uses keeps its empty place in the array.
        if (!shown.row)
            continue;
        const std::optional<int> chosen = PreferenceRows::choice(values, shown.row->key);
        // A row without a numeric choice is passed over; the folder button gets its text after the
        // loop.
        if (!chosen)
            continue;
        if (SegmentedPicker* picker = segments(shown.row->key)) {
            const auto& options = shown.row->options;
            // Turns the value back into a position for the picker. If no option has the value, the
            // picker keeps its earlier selection.
            for (size_t i = 0; i < options.size(); ++i)
                if (options[i].value == *chosen)
                    picker->setSelected(int(i));
        } else if (PreferencesChoiceMenu* menu = this->menu(shown.row->key)) {
            menu->setSelection(*chosen);
        }
    }
    dailyFolder_->setText(actionText(dailyFolderLabel(values.dailyFolder, folders_.projectName())));
    // Only the button is disabled; its text still names the chosen folder.
    dailyFolder_->setEnabled(folders_.isAvailable());
    refreshSync();
}

void PreferencesView::refreshSync()
{
    // Without a callback there is nothing to call, and the card is hidden just as when the
    // settings name no folder.
    const std::optional<SyncFolderShown> sync = syncSource_ ? syncSource_() : std::nullopt;
    sync_->setVisible(sync.has_value());
    if (!sync)
        return;
    // A path of any length the settings may hold, on one line of the row.
    syncFolder_->setText(syncFolder_->fontMetrics().elidedText(sync->path, Qt::ElideMiddle, 240));
    // The tooltip holds the whole path, since the label may have lost its middle.
    syncFolder_->setToolTip(sync->path);
    const std::optional<QString> text = sync->problem ? std::optional(syncFolderProblemText(*sync->problem)) : std::nullopt;
    // The notice is replaced only when its text changes or the problem is gone, so a refresh with
    // the same problem keeps the widget.
    if (syncProblem_ && (!text || syncProblem_->label()->text() != *text)) {
        delete syncProblem_;
        // Set to null so that the next step can make a new notice and syncProblem() does not
        // return a deleted one.
        syncProblem_ = nullptr;
    }
    if (text && !syncProblem_) {
        syncProblem_ = new InlineNotice(NoticeKind::warning, *text);
        sync_->addRow(syncProblem_);
    }
}

} // namespace pennwick
