#include "app/models/browsing/TodayTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace pennwick {

QString TodayTexts::today()
{
    return QCoreApplication::translate("TodayRow", "Today");
}

QString TodayTexts::markDescription()
{
    return QCoreApplication::translate("TodayRow", "Today’s note");
}

QString TodayTexts::start()
{
    return QCoreApplication::translate("TodayRow", "Start today’s note");
}

TodayTexts::InvitationLines TodayTexts::invitationLines(std::optional<ExcerptLines> lines)
{
    if (!lines)
        return {1, 0, 4};
    // The same room a note row's date line keeps, so the invitation lines up with the rows.
    const int count = std::max(1, int(*lines));
    return {count, count, 2};
}

}  // namespace pennwick
