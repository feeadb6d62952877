/*
 * Keeps a sideways-scrolling row of chips, one per verse reference, in the given order.
 * setReferences grows or shrinks the chip list to match and reuses existing chips; relabel then
 * writes each reference through the BibleService, and recolor sets the theme's book icon. Chips
 * are bound to an index, not to a reference, so a press opens whatever reference sits at that
 * index now.
 */
#include "app/widgets/reading/linked_verse_chips.h"

#include "app/services/bible/bible_service.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/retire.h"
#include "app/widgets/kit/chips.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/sideways_wheel.h"

#include <QHBoxLayout>

namespace ostrel {

namespace {

constexpr int kChipSpacing = 8;
// The kit's chips keep a margin for a 44 px tap target; the row is 40 high.
constexpr char kChipSheet[] = "margin: 4px 0px; padding-left: 8px;";

} // namespace

LinkedVerseChips::LinkedVerseChips(BibleService *bible, std::function<void(const VerseReference &)> onOpen,
                                   QWidget *parent)
    : QScrollArea(parent), m_bible(bible), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("note-linked"));
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scrollSidewaysByWheel(this);

    auto *content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(12, 0, 12, 0);
    m_row->setSpacing(kChipSpacing);
    // The stretch stays last; each chip is inserted before it at its index, so the chips pack to
    // the left.
    m_row->addStretch(1);
    setWidget(content);

    connect(m_bible, &BibleService::changed, this, &LinkedVerseChips::relabel);
    ThemeScope::depend(this, [this](const ThemeData &) { recolor(); });
}

void LinkedVerseChips::setReferences(const QList<VerseReference> &references)
{
    // An equal list returns early and leaves labels and icons as they are.
    if (references == m_references)
        return;
    m_references = references;
    // Later: a chip's own press may have changed the links.
    while (m_chips.size() > m_references.size())
        retireWidget(m_chips.takeLast());
    while (m_chips.size() < m_references.size()) {
        const int index = int(m_chips.size());
        auto *chip = new Chip(QString(), QStringLiteral("note-linked-%1").arg(index));
        chip->setCheckable(false);
        chip->setStyleSheet(QString::fromLatin1(kChipSheet));
        chip->setIconSize(QSize(18, 18));
        connect(chip, &QPushButton::clicked, this, [this, index] {
            // The bound check guards a press arriving after the list has shrunk below this chip's
            // index.
            if (m_onOpen && index < m_references.size())
                m_onOpen(m_references[index]);
        });
        m_row->insertWidget(index, chip);
        m_chips.append(chip);
    }
    relabel();
    recolor();
}

void LinkedVerseChips::relabel()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setText(m_bible->formatReference(m_references[i]));
}

void LinkedVerseChips::recolor()
{
    // One icon in the theme's chip foreground colour is shared by all chips and rebuilt on each
    // theme change.
    const QIcon book = materialIcon(QStringLiteral("menu_book"), argbColor(themeOf(this).chip.foreground));
    for (QPushButton *chip : std::as_const(m_chips))
        chip->setIcon(book);
}

} // namespace ostrel
