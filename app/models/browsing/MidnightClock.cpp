#include "app/models/browsing/MidnightClock.h"

#include <algorithm>
#include <limits>

namespace pennwick {

MidnightClock::MidnightClock(QObject* parent)
    : MidnightClock([] { return QDateTime::currentDateTime(); }, [] { return QTimeZone::systemTimeZone(); }, parent)
{
}

MidnightClock::MidnightClock(Now now, Zone zone, QObject* parent)
    : QObject(parent), now_(std::move(now)), zone_(std::move(zone))
{
    // A coarse timer may be late by a twentieth of its interval: an hour over a day.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &MidnightClock::tick);
    today_ = now_().toTimeZone(zone_()).date();
    arm();
}

qint64 MidnightClock::msecsToNextDay() const
{
    const QTimeZone zone = zone_();
    const QDateTime now = now_();
    const auto following = EveryMidnight::next(EveryMidnight::dayStart(now, zone), zone);
    if (!following)
        return -1;
    return std::max<qint64>(0, now.msecsTo(*following));
}

void MidnightClock::tick()
{
    const QDate day = now_().toTimeZone(zone_()).date();
    if (day != today_) {
        today_ = day;
        emit dayChanged();
    }
    arm();
}

void MidnightClock::arm()
{
    const qint64 wait = msecsToNextDay();
    if (wait < 0) {
        timer_.stop();
        return;
    }
    // Timers take an int: a day fits, and a timer that fires early just re-arms.
    timer_.start(int(std::min<qint64>(wait + 1, std::numeric_limits<int>::max())));
}

}  // namespace pennwick

#include "moc_MidnightClock.cpp"
