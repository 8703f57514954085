/*
 * Joins the settings file to the rest of the application. One function lists the keys with their
 * stored types, two read folders back out of the settings, and one reports a settings file that
 * could not be used. The sync folder check builds on the remembered folder, but only while a
 * project is open. Both lookups answer with none when an entry is missing, so callers need no
 * separate test for a first launch.
 */
#include "app/shell/SettingsEntries.h"

#include "app/models/application/AppModel.h"
#include "app/shell/WindowPlace.h"
#include "kit/preferences/sync/PreferenceSync.h"
#include "kit/updates/UpdateChecker.h"
#include "platform/bookmark/FolderBookmark.h"
#include "platform/keyvalue/CloudServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace pennwick {

SettingsEntryTypes settingsEntryTypes()
{
    SettingsEntryTypes types;
    const auto bytes = QMetaType::QByteArray;
    const auto text = QMetaType::QString;
    types.keys = {
        {AppModel::bookmarkKey(), bytes},
        {WindowPlace::geometryKey, bytes},
        {WindowPlace::paneWidthsKey, text},
        {CloudServices::folderKey, text},
        {PreferenceSync::writerKey, text},
        {PreferenceSync::accountKey, bytes},
        {PreferenceSync::accountTokenKey, bytes},
        {PreferenceSync::accountMarkerKey, bytes},
        {UpdateChecker::lastAnswerKey, QMetaType::QDateTime},
        {UpdateChecker::publishedKey, text},
        {UpdateChecker::setAsideKey, text},
    };
    // Keys under this prefix are not listed one by one; a single rule gives them all the byte
    // array type.
    types.prefixes = {{PreferenceSync::prefix, bytes}};
    return types;
}

std::optional<QString> rememberedFolder(const DefaultsStore& defaults)
{
    const auto bytes = defaults.data(AppModel::bookmarkKey());
    if (!bytes)
        return std::nullopt;
    // The stored value is a bookmark, not a path, so it has to be resolved on each call. Missing
    // bytes and a bookmark that no longer resolves both end as none.
    const auto resolved = FolderBookmark::resolve(*bytes);
    if (!resolved)
        return std::nullopt;
    return resolved->path;
}

SyncFolderSource syncFolderShown(AppModel& model)
{
    // Nothing is read until the returned function is called, so each call sees the settings and
    // project state of that moment. It holds the model by reference and must not be called after
    // the model is gone.
    return [&model]() -> std::optional<SyncFolderShown> {
        const auto path = CloudServices::syncFolderEntry(model.defaults());
        if (!path)
            return std::nullopt;
        // The remembered folder outlasts the project that was open, so it is compared with the
        // sync folder only while the project state is open.
        const bool open = model.check().projectState().kind() == ProjectState::Kind::open;
        return SyncFolderShown{*path, syncFolderProblem(*path, open ? rememberedFolder(model.defaults()) : std::nullopt)};
    };
}

QMessageBox* tellUnusableSettings(const UnusableSettings& unusable, QWidget* window)
{
    const QString title = QCoreApplication::translate("Settings", "Pennwick Could Not Read Its Settings");
    QString message;
    if (unusable.movedAside()) {
        message = QCoreApplication::translate("Settings",
                                              "The settings file was damaged or too large, or was not a file. It was "
                                              "kept as “%1” in the settings folder, and Pennwick started with its "
                                              "standard settings.")
                      .arg(QFileInfo(unusable.keptAs).fileName());
    } else {
        message = QCoreApplication::translate("Settings",
                                              "The settings file is damaged or too large, or is not a file, and it "
                                              "could not be moved aside. Pennwick uses its standard settings and keeps "
                                              "no changes until the file is removed.");
    }
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    box->setWindowModality(Qt::WindowModal);
    // The box deletes itself once closed, and open() returns without waiting for that. A caller
    // that keeps the returned pointer needs a guarded one.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

}  // namespace pennwick
