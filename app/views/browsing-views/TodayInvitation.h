#pragma once

#include "core/preferences/PreferenceValues.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace pennwick {

// The row or card that invites the user to start today's note. It has no action of its
// own: the list and the board open today's note when it is chosen. The list passes its
// excerpt lines, so the invitation keeps the room of a note row's second line.
class TodayInvitation final : public QWidget {
    Q_OBJECT

public:
    TodayInvitation(TextSize size, std::optional<ExcerptLines> lines, QWidget* parent = nullptr);

    QLabel* startLine() const { return start_; }

private:
    QLabel* start_;
};

}  // namespace pennwick
