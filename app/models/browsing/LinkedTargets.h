#pragma once

#include "app/models/browsing/Library.h"
#include "core/markdown/WikiNames.h"

#include <QObject>
#include <QStringView>

#include <memory>

namespace pennwick {

// The library's wiki targets under the names one note's links look up: all a reading of
// the note resolves its links against. As a project opens the library's targets change
// with every part of it, and only the few under these names are looked at and compared;
// `changed` is told only when what the note's links resolve to may have changed.
class LinkedTargets final : public QObject {
    Q_OBJECT

public:
    explicit LinkedTargets(Library& library, QObject* parent = nullptr);

    // The note's text, whose links' names are read again.
    void setText(QStringView text);
    const std::shared_ptr<const WikiTargets>& targets() const { return targets_; }

signals:
    void changed();

private:
    void follow();

    Library& library_;
    WikiNames names_;
    std::shared_ptr<const WikiTargets> targets_ = std::make_shared<const WikiTargets>();
};

}  // namespace pennwick
