#pragma once

#include "core/preferences/PreferenceValues.h"

#include <QString>

#include <optional>

namespace pennwick {

// What the today row and today's mark say, and how much room the invitation takes.
namespace TodayTexts {
QString today();             // the label beside the calendar symbol
QString markDescription();   // the mark as assistive technologies name it
QString start();             // the invitation's second line, and its accessible name

// The invitation's second line: at most `limit` lines, with `reserved` lines of room
// kept even when shorter, and the spacing between its two lines.
struct InvitationLines {
    int limit = 1;
    int reserved = 0;
    int spacing = 4;
    friend bool operator==(const InvitationLines&, const InvitationLines&) = default;
};
// The list passes its excerpt lines; the board passes none.
InvitationLines invitationLines(std::optional<ExcerptLines> lines);
}  // namespace TodayTexts

}  // namespace pennwick
