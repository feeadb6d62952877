/*
 * Two text buttons read the active profile's font size through currentSize, and refresh enables
 * each against its end of the ladder. A press asks the profile service to save the next rung. The
 * service's changed signal drives refresh, and the text-scale scope drives the A+ label's font, so
 * neither button keeps a size of its own.
 */
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/text_scale_buttons.h"

#include "app/core/async.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/text_scale_scope.h"
#include "app/widgets/text_scale.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ostrel {

namespace {

constexpr int kLabelWeight = 800;
constexpr double kUpLabelSize = 18; // logical pixels, before the text scale

QToolButton *makeButton(const QString &key, const QString &label, QWidget *parent)
{
    auto *button = new ToolButton(parent);
    button->setObjectName(key);
    button->setText(label);
    button->setToolTip(label);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TextScaleButtons::TextScaleButtons(ProfileService *profiles, QWidget *parent)
    : QWidget(parent),
      m_profiles(profiles),
      m_down(makeButton(QStringLiteral("textScaleDown"), QStringLiteral("A\u2212"), this)),
      m_up(makeButton(QStringLiteral("textScaleUp"), QStringLiteral("A+"), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_down);
    row->addWidget(m_up);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    // Without a profile service, refresh runs only once, here, and a press does nothing.
    if (m_profiles)
        connect(m_profiles, &ProfileService::changed, this, &TextScaleButtons::refresh);
    // A− keeps the application font's size, which carries the text scale; A+ has a size of
    // its own, scaled the same way.
    QFont heavy;
    heavy.setWeight(static_cast<QFont::Weight>(kLabelWeight));
    m_down->setFont(heavy);
    // The A+ label's size is set now from the current scale, then again on each change of the
    // scope.
    TextScaleScope::depend(this, [this](const TextScale &scale) { sizeUpLabel(scale.factor); });
    sizeUpLabel(textScaleOf(this));
    refresh();
}

double TextScaleButtons::currentSize() const
{
    return readingFontSize(m_profiles ? m_profiles->activeData().get() : nullptr);
}

void TextScaleButtons::refresh()
{
    const double current = currentSize();
    // Each button is enabled only when the size is more than 0.1 from its end of the ladder, the
    // same tolerance stepReadingFont uses.
    m_down->setEnabled(current > kReadingSizes.front() + 0.1);
    m_up->setEnabled(current < kReadingSizes.back() - 0.1);
}

void TextScaleButtons::sizeUpLabel(double textScale)
{
    QFont font;
    font.setWeight(static_cast<QFont::Weight>(kLabelWeight));
    // Logical pixels become points at 96 per inch: 18 px at scale 1 gives 13.5 pt.
    font.setPointSizeF(kUpLabelSize * textScale * 72 / 96);
    m_up->setFont(font);
}

void TextScaleButtons::step(int direction)
{
    if (!m_profiles)
        return;
    // The press does not wait for the save; the buttons' enabled state changes only when the
    // service signals changed.
    fireAndForget(m_profiles->updateFontSize(stepReadingFont(direction, currentSize())),
                  QStringLiteral("Text size not saved: "));
}

} // namespace ostrel
