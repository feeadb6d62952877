/*
 * Builds a radio-choice dialog and shows it on an overlay host, returning the value it closes
 * with. makeContent lays out a title label and one RadioRow per choice. A click on a row calls
 * closeOverlay with that row's value, and showRadioChoiceDialog awaits the host's dialog task for
 * it. RadioRow paints its own shade, focus border, radio mark and elided label, and never toggles
 * its checked state, so the mark always shows the value that was current when the dialog opened.
 */
#include "app/widgets/kit/radio_choice_dialog.h"

#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/overlay_host.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// Row height, the padding at both ends of a row and around the title, and the radio mark's
// diameter, in pixels; a row's text starts at kSide + kMark + 16 = 60.
constexpr int kRowHeight = 48;
constexpr int kSide = 24;
constexpr int kMark = 20;

class RadioRow : public KitButton {
public:
    // The row keeps the choice's value to answer with; the current choice starts checked and says
    // so in its accessible description.
    RadioRow(const RadioChoice &choice, bool selected, QWidget *parent) : KitButton(parent), m_value(choice.value)
    {
        setObjectName(choice.key);
        setText(choice.label);
        setCheckable(true);
        setChecked(selected);
        // StrongFocus lets both Tab and a click focus the row, and paintEvent then draws its focus
        // border.
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kRowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    }

    QString value() const { return m_value; }

    QSize sizeHint() const override
    {
        // Padding, mark, a 16-pixel gap, the text, then padding: a 100-pixel label gives 24 + 20 +
        // 16 + 100 + 24 = 184.
        return {kSide + kMark + 16 + fontMetrics().horizontalAdvance(text()) + kSide, kRowHeight};
    }

protected:
    void nextCheckState() override {} // the dialog closes with the row's value instead

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
            // Down goes to the next focusable child and Up to the previous; returning here keeps
            // the base button from handling the arrows.
            focusNextPrevChild(event->key() == Qt::Key_Down);
            return;
        }
        KitButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const ColorSchemeData &colors = themeOf(this).colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shade is 12% of onSurface while pressed and 8% while hovered or focused.
        if (isDown() || underMouse() || hasFocus()) {
            QColor shade = argbColor(colors.onSurface);
            shade.setAlphaF(isDown() ? 0.12 : 0.08);
            painter.fillRect(rect(), shade);
        }
        if (hasFocus()) {
            painter.setPen(QPen(argbColor(colors.primary), 2));
            painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        // The mark sits kSide from the left, centred vertically: in a 48-pixel row its top is (48
        // - 20) / 2 = 14.
        const QRectF mark(kSide, (height() - kMark) / 2.0, kMark, kMark);
        const QColor markColor = argbColor(isChecked() ? colors.primary : colors.onSurfaceVariant);
        painter.setPen(QPen(markColor, 2));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by 1 so the 2-pixel pen stays inside the 20-pixel box; the dot, inset
        // by 5, is 10 pixels across.
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(markColor);
            painter.drawEllipse(mark.adjusted(5, 5, -5, -5));
        }
        painter.setPen(argbColor(colors.onSurface));
        // The text box runs from x = 60 to kSide short of the right edge, and the label is elided
        // on the right to fit it.
        const QRect textBox(kSide + kMark + 16, 0, width() - (kSide + kMark + 16) - kSide, height());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
    }

private:
    QString m_value;
};

// Title with 24 around it (none below), then the rows with 12 above and 16 below.
QWidget *makeContent(const QString &title, const QList<RadioChoice> &choices, const QString &current)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("radio-choice-dialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);
    auto *heading = new QLabel(title, content);
    heading->setObjectName(QStringLiteral("alert-dialog-title"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setContentsMargins(kSide, kSide, kSide, 0);
    setThemeRole(heading, ThemeRole::dialogTitle);
    layout->addWidget(heading);
    layout->addSpacing(12);
    RadioRow *focused = nullptr;
    for (const RadioChoice &choice : choices) {
        auto *row = new RadioRow(choice, choice.value == current, content);
        // The row is the connection's context, so the connection goes away with the row.
        QObject::connect(row, &QAbstractButton::clicked, row, [row] { closeOverlay(row, row->value()); });
        layout->addWidget(row);
        // The first row is taken, then any row whose value is current replaces it; when no row
        // matches, the first row keeps the focus, and when several match, the last one does.
        if (!focused || choice.value == current)
            focused = row;
    }
    // With no choices there is no row, so no focus proxy is set.
    if (focused)
        content->setFocusProxy(focused); // the keys start on the current row
    return content;
}

} // namespace

QCoro::Task<std::optional<QString>> showRadioChoiceDialog(OverlayHost *host, QString title,
                                                          QList<RadioChoice> choices, QString current)
{
    QWidget *content = makeContent(title, choices, current);
    auto task = host->showDialog<QString>(content);
    co_return co_await task;
}

} // namespace ostrel
