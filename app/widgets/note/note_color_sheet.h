#pragma once

// The content of the note colour sheet: the five ink colours and "Clear text color". A
// colour closes the sheet with its value, the clear button with none; closing it any other
// way gives no answer, and nothing changes.

#include <QWidget>

#include <array>
#include <optional>

namespace ostrel {

// What the colour sheet answers: a colour value, or none for the clear choice.
struct NoteColorChoice {
    std::optional<qint64> colorValue;
};

class NoteColorSheet : public QWidget {
    Q_OBJECT
public:
    // Near-black (the default ink), brown, red, blue, green.
    static constexpr std::array<qint64, 5> kColors{0xFF2C2C2C, 0xFF8B4513, 0xFFB00020, 0xFF1565C0, 0xFF2E7D32};
    static constexpr int kSpacing = 10;

    // `selected` marks the dot of that exact value, if any.
    explicit NoteColorSheet(std::optional<qint64> selected, QWidget *parent = nullptr);
};

} // namespace ostrel
