#pragma once

// Material icons from the shipped icon font ("Material Icons", loaded by loadAppFonts).
// An icon is named by its ligature name ("menu", "bookmark_border", "close") or given as a
// code point (0xe5d2). Icons drawn from a palette role take the application palette's
// colour when they are painted, so they follow a theme switch in place.

#include <QIcon>
#include <QPalette>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace ostrel {

// The text that draws the icon: the name itself (the font turns it into one glyph), or
// the character of the code point.
QString materialGlyph(char32_t codePoint);

QFont materialIconFont(double pixelSize);

// Whether the icon font draws the name as one icon.
bool hasMaterialIcon(const QString &name);

// Loads the icon font's shaping tables (its ligatures), which the first icon drawn would
// otherwise load inside its frame (about 10 ms): for a moment when the UI thread is idle.
void prepareIconFont();

// An icon in the palette's colour for the role (disabled icons use the disabled group).
QIcon materialIcon(const QString &nameOrGlyph, QPalette::ColorRole role = QPalette::WindowText);
QIcon materialIcon(char32_t codePoint, QPalette::ColorRole role = QPalette::WindowText);
// An icon in a fixed colour.
QIcon materialIcon(const QString &nameOrGlyph, const QColor &color);

// A label that shows the icon at the size, in the label's own text colour.
QLabel *makeIconLabel(const QString &nameOrGlyph, double pixelSize, QWidget *parent = nullptr);

// An icon button in the kit's look, keyed `key`. It takes the focus by Tab only: a click leaves
// the focus where it is (with a page's keys, or in a text field).
QToolButton *makeIconButton(const QString &key, const QString &nameOrGlyph, QWidget *parent = nullptr,
                            int iconSize = 24);

} // namespace ostrel
