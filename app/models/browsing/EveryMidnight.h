#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace pennwick {

// The moments at which the day shown by the list and the board moves on: the start of
// each local day in the Gregorian calendar, so a day of 23 or 25 hours still ends at
// the next day's start.
namespace EveryMidnight {
// The start of the day that holds `moment`, in `zone`; at or before `moment`.
QDateTime dayStart(const QDateTime& moment, const QTimeZone& zone);
// The start of the day after the one that `entry` starts; none past the calendar's end.
std::optional<QDateTime> next(const QDateTime& entry, const QTimeZone& zone);
// The first `count` entries from `start`, fewer when the calendar ends.
std::vector<QDateTime> entries(const QDateTime& start, const QTimeZone& zone, int count);
}  // namespace EveryMidnight

// Tells once at every local midnight that the day has changed, asking the clock and the
// zone afresh each time, so a change of time zone moves the next midnight with it.
class MidnightClock final : public QObject {
    Q_OBJECT

public:
    using Now = std::function<QDateTime()>;
    using Zone = std::function<QTimeZone()>;

    explicit MidnightClock(QObject* parent = nullptr);
    MidnightClock(Now now, Zone zone, QObject* parent = nullptr);

    // The day the clock last told of, in the zone of that moment.
    QDate today() const { return today_; }
    // How long until the timer fires.
    qint64 msecsToNextDay() const;

    // Runs what the timer runs; tests call it with their own clock moved on.
    void tick();

signals:
    void dayChanged();

private:
    void arm();

    Now now_;
    Zone zone_;
    QDate today_;
    QTimer timer_;
};

}  // namespace pennwick
