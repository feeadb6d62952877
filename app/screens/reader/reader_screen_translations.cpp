// The reader's translation button and panel: which translations are open, base first.

#include "app/screens/reader/reader_screen.h"

#include "app/screens/reader/translation_button.h"
#include "app/screens/reader/translation_list.h"
#include "app/screens/reader/translation_panel.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

QCoro::Task<> ReaderScreen::setBase(QString id)
{
    // When withBase gives no list, nothing changes and there is no reload.
    const std::optional<QStringList> open = withBase(m_openTranslations, id);
    if (!open)
        co_return;
    m_openTranslations = *open;
    updateTranslationViews();
    auto load = loadChapter();
    co_await load;
}

QCoro::Task<> ReaderScreen::toggleTranslation(QString id)
{
    const std::optional<QStringList> open = toggledTranslation(m_openTranslations, id, baseCapableTranslations());
    // A refused toggle still refreshes the views, putting the chip back to the unchanged list.
    if (!open) {
        updateTranslationViews(); // the chip shows the list as it stays
        co_return;
    }
    m_openTranslations = *open;
    updateTranslationViews();
    auto load = loadChapter();
    co_await load;
}

void ReaderScreen::togglePanel()
{
    setPanelOpen(!m_panelOpen);
}

void ReaderScreen::setPanelOpen(bool open)
{
    // The flag, the button and the panel area are set together so they stay in step.
    m_panelOpen = open;
    m_appBar->translationButton()->setPanelOpen(open);
    m_panelArea->setOpen(open);
}

void ReaderScreen::updateTranslationViews()
{
    m_appBar->translationButton()->setTranslations(m_openTranslations);
    // The panel gets the offered, base-capable and open lists in one call.
    m_panelArea->panel()->setTranslations(offeredTranslations(), baseCapableTranslations(), m_openTranslations);
}

} // namespace ostrel
