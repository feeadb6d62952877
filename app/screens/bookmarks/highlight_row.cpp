/*
 * Lays out one highlighted verse: a plain-text reference that takes the spare width, and a
 * trailing bin button whose click is passed on as removeClicked. present() fills the reference,
 * the bin's tooltip and the row's accessible name.
 */
#include "app/screens/bookmarks/highlight_row.h"

#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace ostrel {

HighlightRow::HighlightRow(QWidget *parent) : TappableRow(parent)
{
    auto *row = new QHBoxLayout(this);
    // Indented under the group's circle.
    row->setContentsMargins(56, 4, 8, 4);
    m_reference = new QLabel(this);
    m_reference->setObjectName(QStringLiteral("highlight-reference"));
    m_reference->setTextFormat(Qt::PlainText);
    followTextStyle(m_reference, [](const ThemeData &theme) { return makeTextStyle(15, 400, theme.colors.onSurface); });
    row->addWidget(m_reference, 1);
    m_remove = makeIconButton(QStringLiteral("highlight-remove"), QStringLiteral("delete_outline"), this, 20);
    connect(m_remove, &QToolButton::clicked, this, &HighlightRow::removeClicked);
    row->addWidget(m_remove);
}

void HighlightRow::present(const QString &reference, const QString &removeTip)
{
    m_reference->setText(reference);
    m_remove->setToolTip(removeTip);
    setAccessibleName(reference);
}

} // namespace ostrel
