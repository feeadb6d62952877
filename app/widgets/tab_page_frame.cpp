/*
 * Gives the page a column with no margins or spacing and puts an app bar with an empty title at
 * its top, with an AppMenuButtonSlot as the bar's leading control; the caller adds the body under
 * it.
 */
#include "app/widgets/tab_page_frame.h"

#include "app/widgets/app_menu_button_slot.h"
#include "app/widgets/kit/page_app_bar.h"

#include <QVBoxLayout>

namespace ostrel {

TabPageFrame makeTabPageFrame(QWidget *page)
{
    TabPageFrame frame;
    frame.column = new QVBoxLayout(page);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(0);
    frame.bar = new PageAppBar(QString(), page);
    frame.bar->setLeading(new AppMenuButtonSlot);
    frame.column->addWidget(frame.bar);
    return frame;
}

} // namespace ostrel
