#include "app/widgets/copyright_page.h"

#include "app/widgets/copyright_statement.h"
#include "app/widgets/kit/page_app_bar.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace ostrel {

namespace {
constexpr int kListPadding = 20;
}

CopyrightPage::CopyrightPage(const QString &title, QWidget *parent)
    : QWidget(parent), m_bar(new PageAppBar(title, this)), m_statement(new CopyrightStatement)
{
    setObjectName(QStringLiteral("copyright-page"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);

    auto *list = new QWidget;
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(kListPadding, kListPadding, kListPadding, kListPadding);
    listColumn->addWidget(m_statement);
    // The stretch takes any spare height when the page is taller than the statement, so the
    // statement stays at the top.
    listColumn->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("copyright-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized to the viewport width and the horizontal bar is off, so long text
    // wraps instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

} // namespace ostrel
