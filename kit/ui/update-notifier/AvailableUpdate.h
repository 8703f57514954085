#pragma once

#include <QString>
#include <QUrl>

namespace pennwick {

// An update on offer: its version as the site wrote it, and where "Download" leads.
struct AvailableUpdate {
    QString version;
    QUrl download;

    friend bool operator==(const AvailableUpdate&, const AvailableUpdate&) = default;
};

}  // namespace pennwick
