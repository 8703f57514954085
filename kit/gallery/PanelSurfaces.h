#pragma once

// Gallery pages for the panel and its rows, action rows, key caps and the update card.

class QWidget;

namespace pennwick::gallery {

QWidget* updateCardPage();
QWidget* panelRowsPage();
QWidget* actionRowsPage();
QWidget* statusPanel();
QWidget* colourPanel();

} // namespace pennwick::gallery
