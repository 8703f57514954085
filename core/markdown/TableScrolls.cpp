#include "core/markdown/TableScrolls.h"

#include <algorithm>
#include <iterator>

namespace pennwick {

void TableScrolls::lay(std::vector<Band> bands, double right)
{
    right_ = right;
    wide_.clear();
    overflows_.clear();
    append(bands);
    std::erase_if(offsets_, [this](const auto& entry) { return !overflows_.contains(entry.first); });
}

void TableScrolls::append(const std::vector<Band>& bands)
{
    for (const Band& band : bands) {
        // Less than a pixel past the edge is rounding, not a table to scroll.
        if (!isWide(band, right_))
            continue;
        wide_.push_back(band);
        double& known = overflows_[band.table];
        known = std::max(known, overflowPast(band, right_));
    }
    // A table kept from before stays within reach of its widest run, once all its runs are in.
    for (const Band& band : bands)
        if (const auto kept = offsets_.find(band.table); kept != offsets_.end())
            kept->second = std::clamp(kept->second, 0.0, overflow(band.table));
}

double TableScrolls::overflow(std::int64_t table) const
{
    const auto found = overflows_.find(table);
    return found == overflows_.end() ? 0 : found->second;
}

double TableScrolls::offset(std::int64_t table) const
{
    const auto found = offsets_.find(table);
    return found == offsets_.end() ? 0 : found->second;
}

std::optional<TableScrolls::Band> TableScrolls::at(double y) const
{
    // The bands come down the column in order, one below the other.
    const auto after = std::upper_bound(wide_.begin(), wide_.end(), y, [](double at, const Band& band) { return at < band.top; });
    if (after == wide_.begin() || y >= std::prev(after)->bottom)
        return std::nullopt;
    return *std::prev(after);
}

double TableScrolls::offsetAt(double y) const
{
    const std::optional<Band> band = at(y);
    return band ? offset(band->table) : 0;
}

double TableScrolls::shownWidth(const Band& band) const
{
    return std::max(0.0, right_ - band.left);
}

bool TableScrolls::scrollTo(std::int64_t table, double offset)
{
    const double over = overflow(table);
    if (over <= 0)
        return false;
    const double wanted = std::clamp(offset, 0.0, over);
    double& now = offsets_[table];
    if (now == wanted)
        return false;
    now = wanted;
    return true;
}

bool TableScrolls::scrollBy(std::int64_t table, double delta)
{
    return scrollTo(table, offset(table) + delta);
}

bool TableScrolls::reveal(double y, double left, double right)
{
    const std::optional<Band> band = at(y);
    if (!band)
        return false;
    const double now = offset(band->table);
    const double shown = shownWidth(*band);
    // In the table's own terms: how far into its content the stretch lies.
    const double from = left - band->left;
    const double to = right - band->left;
    if (from < now)
        return scrollTo(band->table, from);
    if (to > now + shown)
        return scrollTo(band->table, std::min(from, to - shown));
    return false;
}

TableScrolls::Thumb TableScrolls::thumb(const Band& band) const
{
    const double shown = shownWidth(band);
    const double whole = shown + overflow(band.table);
    if (whole <= 0)
        return {band.left, 0};
    // Never so short that it cannot be taken hold of.
    const double width = std::min(shown, std::max(24.0, shown * shown / whole));
    const double over = overflow(band.table);
    const double travel = shown - width;
    return {band.left + (over > 0 ? travel * offset(band.table) / over : 0), width};
}

double TableScrolls::offsetForThumb(const Band& band, double left) const
{
    const double travel = shownWidth(band) - thumb(band).width;
    if (travel <= 0)
        return 0;
    return std::clamp((left - band.left) / travel, 0.0, 1.0) * overflow(band.table);
}

}  // namespace pennwick
