#pragma once

// Gallery pages for the kit surfaces the application itself never shows.

class QWidget;

namespace pennwick::gallery {

QWidget* noticesPage();
QWidget* panesPage();
QWidget* controlRowsPage();

} // namespace pennwick::gallery
