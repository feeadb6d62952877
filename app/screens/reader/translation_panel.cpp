/*
 * Builds the reader's translation panel as two labelled rows of chips in sideways strips, and the
 * scroll area that slides it open. setTranslations stores the reader's lists, then either rebuilds
 * every chip or only updates which ones are selected. A chip press goes out through Actions, and
 * the chip keeps showing the stored list until the reader calls setTranslations again.
 * TranslationPanelArea holds the panel at a fixed height that it sets directly or animates,
 * between 0 and a target taken from the panel's size hint and capped by the pane height.
 */
#include "app/screens/reader/translation_panel.h"

#include "app/l10n/app_copy_scope.h"
#include "app/models/translation_catalog.h"
#include "app/screens/reader/reader_layout.h"
#include "app/theme/theme_roles.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/retire.h"
#include "app/widgets/kit/chips.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/sideways_wheel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace ostrel {

namespace {

// This cap applies to both the row labels and the chips.
constexpr double kMaxTextScale = 1.2;
constexpr int kRowHeight = 40;
constexpr int kLabelMaxWidth = 96;
constexpr int kChipGap = 6;
// The share of the Bible pane's height the open area may take.
constexpr double kMaxAreaShare = 0.6;

// A row of chips that scrolls sideways; a plain wheel turn scrolls it too.
class ChipStrip : public QScrollArea {
public:
    explicit ChipStrip(QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        scrollSidewaysByWheel(this);
    }

    // The strip asks for its chips' full size. Its minimum width of 0 lets the layout squeeze it,
    // and the strip then scrolls sideways.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
};

QString tooltipFor(const ShippedTranslations &labels, const QString &id)
{
    // The Korean comparison text has no full name of its own: its label says it.
    return id == translation::kKrv ? labels.label(id) : labels.name(id);
}

} // namespace

TranslationPanel::TranslationPanel(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("translation-panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 8, 4);
    column->setSpacing(0);
    // makeRow fills the member pointers passed by reference. The base row comes first, which is
    // what itemAt(0) relies on below.
    column->addLayout(makeRow(m_baseLabel, m_baseStrip, m_baseChips));
    column->addLayout(makeRow(m_compareLabel, m_compareStrip, m_compareChips));

    m_done = makeIconButton(QStringLiteral("translation-panel-done"), QStringLiteral("keyboard_arrow_up"), this);
    connect(m_done, &QToolButton::clicked, this, [this] {
        if (m_actions.done)
            m_actions.done();
    });
    // Done goes at the right end of the base row, after its strip.
    static_cast<QHBoxLayout *>(column->itemAt(0)->layout())->addWidget(m_done);

    retranslate();
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

QHBoxLayout *TranslationPanel::makeRow(QLabel *&label, QScrollArea *&strip, QHBoxLayout *&chips)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    label = new QLabel(this);
    label->setWordWrap(true);
    // Long row titles wrap within 96 px rather than widen the label column.
    label->setMaximumWidth(kLabelMaxWidth);
    label->setMinimumHeight(kRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    followTextStyle(
        label,
        [](const ThemeData &theme) { return theme.text.labelLarge.copyWith({}, {}, theme.colors.onSurfaceVariant); },
        kMaxTextScale);
    auto *area = new ChipStrip(this);
    auto *content = new QWidget(area);
    chips = new QHBoxLayout(content);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(kChipGap);
    chips->addStretch(1);
    area->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on: the panel's colour shows through
    strip = area;
    row->addWidget(label);
    row->addWidget(area, 1);
    return row;
}

void TranslationPanel::setTranslations(const QStringList &offered, const QStringList &baseCapable,
                                       const QStringList &open, const ShippedTranslations &labels)
{
    // Labels are compared only for the offered ids; changes to other names do not force a rebuild.
    const bool sameLabels = std::all_of(offered.cbegin(), offered.cend(), [&](const QString &id) {
        return labels.label(id) == m_labels.label(id) && labels.name(id) == m_labels.name(id);
    });
    // The chips depend on the offered ids, the base-capable ids, their labels and the base, since
    // the compare row leaves the base out. Either list being empty forces a rebuild.
    const bool sameChips = sameLabels && offered == m_offered && baseCapable == m_baseCapable && !open.isEmpty() &&
                           !m_open.isEmpty() && open.first() == m_open.first();
    m_labels = labels;
    m_offered = offered;
    m_baseCapable = baseCapable;
    m_open = open;
    if (!sameChips) {
        rebuild();
        return;
    }
    // Only the selection changed: the chips stay where they are (and keep their scroll).
    const QString base = m_open.value(0);
    for (Chip *chip : std::as_const(m_chips)) {
        const QString key = chip->objectName();
        // The id is the text after the last '-'. For example, "translation-base-bsb" gives "bsb".
        const QString id = key.mid(key.lastIndexOf(QLatin1Char('-')) + 1);
        // A base chip is selected only for the base; a compare chip for any open id.
        chip->setSelected(key.startsWith(QStringLiteral("translation-base-")) ? id == base : m_open.contains(id));
    }
}

void TranslationPanel::rebuild()
{
    // A chip that holds the keyboard focus hands it on to its successor (or to Done), so the
    // focus is not lost with the chip.
    QString focusedKey;
    // Only the object name is kept, because the chips themselves are retired below. A new chip
    // with the same name takes the focus back.
    for (Chip *chip : std::as_const(m_chips)) {
        if (chip->hasFocus())
            focusedKey = chip->objectName();
    }
    // Later: the chip whose press changed the list is still handling its click.
    for (Chip *chip : std::as_const(m_chips))
        retireWidget(chip);
    m_chips.clear();
    const QString base = m_open.value(0);
    const auto addChip = [this](QHBoxLayout *row, Chip *chip, const QString &id) {
        chip->setToolTip(tooltipFor(m_labels, id));
        followTextStyle(
            chip, [](const ThemeData &theme) { return theme.text.labelLarge; }, kMaxTextScale);
        // Inserting before the trailing stretch keeps the chips packed to the left in insertion
        // order.
        row->insertWidget(row->count() - 1, chip);
        m_chips.append(chip);
    };
    for (const QString &id : std::as_const(m_offered)) {
        if (!m_baseCapable.contains(id))
            continue;
        auto *chip = new ChoiceChip(m_labels.label(id), QStringLiteral("translation-base-") + id, m_baseStrip->widget());
        chip->setSelected(id == base);
        connect(chip, &QPushButton::clicked, this, [this, chip, id] {
            // Shows the base the stored list still holds; the reader's answer through
            // setTranslations sets the final state.
            chip->setSelected(id == m_open.value(0));
            if (m_actions.setBase)
                m_actions.setBase(id);
        });
        addChip(m_baseChips, chip, id);
    }
    for (const QString &id : std::as_const(m_offered)) {
        // The compare row leaves out the base.
        if (id == base)
            continue;
        auto *chip = new FilterChip(m_labels.label(id), QStringLiteral("translation-chip-") + id, m_compareStrip->widget());
        chip->setSelected(m_open.contains(id));
        connect(chip, &QPushButton::clicked, this, [this, chip, id] {
            // The reader answers with the list it keeps; until then the chip shows the old one.
            chip->setSelected(m_open.contains(id));
            if (m_actions.toggle)
                m_actions.toggle(id);
        });
        addChip(m_compareChips, chip, id);
    }
    orderTabs();
    if (!focusedKey.isEmpty()) {
        const auto same = std::find_if(m_chips.cbegin(), m_chips.cend(),
                                       [&focusedKey](const Chip *chip) { return chip->objectName() == focusedKey; });
        // When no chip with that name exists any more, the focus goes to Done. For example, a
        // compare chip whose translation has just become the base has no successor.
        QWidget *next = same != m_chips.cend() ? static_cast<QWidget *>(*same) : m_done;
        next->setFocus(Qt::TabFocusReason);
    }
    m_baseStrip->updateGeometry();
    m_compareStrip->updateGeometry();
}

void TranslationPanel::orderTabs()
{
    // New chips join the end of the window's Tab chain, after the chapter bar. Tab takes them
    // where they stand instead, in the place of the Done button (made with the panel): first
    // every chip after Done, then Done after the base chips.
    QWidget *previous = m_done;
    QWidget *lastBase = nullptr;
    for (Chip *chip : std::as_const(m_chips)) {
        // This builds Done, base chips, compare chips. With base chips A and B and compare chip C,
        // the chain is Done, A, B, C; moving Done after B then gives A, B, Done, C.
        QWidget::setTabOrder(previous, chip);
        previous = chip;
        if (chip->objectName().startsWith(QStringLiteral("translation-base-")))
            lastBase = chip;
    }
    if (lastBase)
        QWidget::setTabOrder(lastBase, m_done);
}

void TranslationPanel::retranslate()
{
    // The copy is read at each call, so a language change picked up by the dependency is applied
    // here.
    const AppCopy copy = AppCopyScope::of(this);
    m_baseLabel->setText(copy.readerMainTranslation());
    m_compareLabel->setText(copy.readerCompareWith());
    m_done->setToolTip(copy.done());
}

void TranslationPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The strips and their content do not fill their own backgrounds, so this colour shows behind
    // the chips.
    painter.fillRect(rect(), argbColor(themeOf(this).colors.surfaceContainerHighest));
}

TranslationPanelArea::TranslationPanelArea(TranslationPanel *panel, bool reducedMotion, QWidget *parent)
    : QScrollArea(parent), m_panel(panel), m_reducedMotion(reducedMotion), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("translation-panel-area"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(panel);
    viewport()->setAutoFillBackground(false);
    // The area starts closed: height 0 and hidden.
    setFixedHeight(0);
    hide();
    m_animation->setDuration(kBarSlideMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { applyHeight(value.toInt()); });
    // The last value comes while the animation still runs: once it has stopped, a panel taller
    // than the area gets its scroll bar.
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { applyHeight(height()); });
}

void TranslationPanelArea::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    // Stopping first lets a reversal in mid-slide start from the current height, which is read
    // below.
    m_animation->stop();
    const int target = open ? targetHeight() : 0;
    // The height jumps straight to the target under reduced motion, or when the parent is not
    // shown and no slide would be seen.
    if (m_reducedMotion || !parentWidget() || !parentWidget()->isVisible()) {
        applyHeight(target);
        return;
    }
    m_animation->setStartValue(height());
    m_animation->setEndValue(target);
    m_animation->start();
}

void TranslationPanelArea::setPaneHeight(int height)
{
    m_paneHeight = height;
    // While a slide runs, the animation alone sets the height.
    if (m_open && m_animation->state() != QAbstractAnimation::Running)
        applyHeight(targetHeight());
}

int TranslationPanelArea::targetHeight() const
{
    const int natural = m_panel->sizeHint().height();
    // A pane height of 0 or less means no cap: the panel gets its natural height.
    if (m_paneHeight <= 0)
        return natural;
    // For example, in a 500 px pane a 400 px panel is capped at 300 px and scrolls vertically.
    return std::min(natural, int(m_paneHeight * kMaxAreaShare));
}

void TranslationPanelArea::applyHeight(int height)
{
    // No scroll bar flashing up while the area grows or shrinks.
    const bool sliding = m_animation->state() == QAbstractAnimation::Running;
    setVerticalScrollBarPolicy(sliding ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setFixedHeight(height);
    // The area stays shown at height 0 at the start of an opening slide, and stays shown through a
    // closing slide until the height reaches 0.
    setVisible(height > 0 || m_open);
}

} // namespace ostrel
