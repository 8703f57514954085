#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace pennwick {

// The tables of a reading column that are wider than the column, each scrolled to its side
// on its own while the rest of the column stays put. A table is known by its block's id, so
// that the runs of a long table scroll as one and a table keeps its offset when the note
// is read again. Every place here is in the column's coordinates, before any offset.
class TableScrolls {
public:
    // Where one table, or one run of it, stands down the column: its rows from `top` to
    // `bottom`, its content from `left` for `width`.
    struct Band {
        std::int64_t table = 0;
        double top = 0;
        double bottom = 0;
        double left = 0;
        double width = 0;
        friend bool operator==(const Band&, const Band&) = default;
    };

    // Where a table's bar shows its offset: its thumb across the part of the table in view.
    struct Thumb {
        double left = 0;
        double width = 0;
        friend bool operator==(const Thumb&, const Thumb&) = default;
    };

    // The tables as they now stand, in order down the column, with the column's text ending
    // at `right`. A table still
    // there keeps its offset, as far as its new overflow allows.
    void lay(std::vector<Band> bands, double right);
    // More tables below every one laid, the column's right where it was: those laid keep
    // their places and offsets.
    void append(const std::vector<Band>& bands);
    // How far a band reaches past the column's text ending at `right`: more than rounding
    // only for a table with a bar of its own.
    static double overflowPast(const Band& band, double right) { return band.left + band.width - right; }
    static bool isWide(const Band& band, double right) { return overflowPast(band, right) >= 0.5; }
    // Forgets every offset: another note.
    void reset() { offsets_.clear(); }

    double right() const { return right_; }
    // The tables that reach past the column's right, each with a bar of its own.
    const std::vector<Band>& wide() const { return wide_; }
    // How far `table` reaches past the column; 0 for one that fits or is not there.
    double overflow(std::int64_t table) const;
    double offset(std::int64_t table) const;
    // The wide table whose rows hold `y`; none beside them.
    std::optional<Band> at(double y) const;
    // How far the text at `y` is moved to the left: its table's offset, 0 off wide tables.
    double offsetAt(double y) const;
    // Where the band's content is in view: from its left to the column's right.
    double shownWidth(const Band& band) const;

    // Scrolls `table` to `offset`, or by `delta`, kept within its overflow; true when it moved.
    bool scrollTo(std::int64_t table, double offset);
    bool scrollBy(std::int64_t table, double delta);
    // Scrolls the wide table whose rows hold `y` the least that shows `left` to `right` of
    // it, or as much of it from `left` as there is room for; true when it moved.
    bool reveal(double y, double left, double right);

    Thumb thumb(const Band& band) const;
    // The offset that puts the band's thumb at `left`.
    double offsetForThumb(const Band& band, double left) const;

private:
    std::vector<Band> wide_;
    // The widest run of each wide table, beyond the column.
    std::map<std::int64_t, double> overflows_;
    std::map<std::int64_t, double> offsets_;
    double right_ = 0;
};

}  // namespace pennwick
