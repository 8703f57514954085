/*
 * Sends the items to the file manager service as encoded URIs, and opens the first item's folder
 * if the answer says the request was not taken.
 */
#include "platform/reveal/FileManagerRevealer.h"

namespace pennwick {

FileManagerRevealer::FileManagerRevealer(std::shared_ptr<FileManagerService> service, std::shared_ptr<FolderLauncher> opener)
    : service_(std::move(service)), opener_(std::move(opener))
{
}

QUrl FileManagerRevealer::containingFolder(const QUrl& item)
{
    // The slash must go first: /a/b/c/ becomes /a/b/c and then /a/b/, while RemoveFilename alone
    // would leave /a/b/c/ unchanged.
    return item.adjusted(QUrl::StripTrailingSlash).adjusted(QUrl::RemoveFilename);
}

void FileManagerRevealer::reveal(const QList<QUrl>& items)
{
    if (items.isEmpty())
        return;
    QStringList uris;
    uris.reserve(items.size());
    for (const QUrl& item : items)
        uris.append(item.toString(QUrl::FullyEncoded));
    // The callback owns its share of the opener and a ready folder, so a late answer does not need
    // this revealer.
    service_->showItems(uris, [opener = opener_, folder = containingFolder(items.first())](bool taken) {
        if (!taken)
            opener->openFolder(folder);
    });
}

}  // namespace pennwick
