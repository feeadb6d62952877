#include "app/screens/home/pending_verse_opener.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/screens/home/home_session.h"
#include "app/services/bible/bible_service.h"
#include "app/services/reminders/verse_open_bus.h"
#include "app/services/settings/app_settings.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

PendingVerseOpener::PendingVerseOpener(HomeSession *session, VerseOpenBus *bus, AppSettings *settings,
                                       BibleService *bible, QObject *parent)
    : QObject(parent), m_session(session), m_bus(bus), m_settings(settings), m_bible(bible)
{
}

QCoro::Task<std::optional<VerseToOpen>> PendingVerseOpener::take()
{
    const Alive alive(this);
    const std::optional<DailyVerse> pending = m_bus->pending();
    if (!pending)
        co_return std::nullopt;
    m_bus->clear();
    m_session->setTab(HomeTab::bible);

    const QString translation = pending->translation;
    if (translation != m_settings->bibleTranslation()) {
        if (m_bible->isAvailable(translation)) {
            try {
                auto saving = m_settings->setBibleTranslation(translation);
                co_await saving;
                if (!alive)
                    co_return std::nullopt;
                auto switching = m_bible->useTranslation(translation);
                co_await switching;
            } catch (...) {
                debugLog(QStringLiteral("Reminder translation not loaded: ") + errorText(std::current_exception()));
            }
            if (!alive)
                co_return std::nullopt;
        } else {
            debugLog(QStringLiteral("Reminder translation not shipped, the verse opens in the current one: ") +
                     translation.left(16));
        }
    }

    if (!m_bible->index()) {
        try {
            auto loading = m_bible->loadIndex();
            co_await loading;
        } catch (...) {
            debugLog(kLogPrefix + errorText(std::current_exception()));
        }
        if (!alive)
            co_return std::nullopt;
    }
    const std::optional<BookMeta> book = m_bible->getBookById(pending->bookId);
    if (!book) {
        debugLog(kLogPrefix + QStringLiteral("no book \"%1\" in the index").arg(pending->bookId.left(16)));
        co_return std::nullopt;
    }
    if (pending->chapter < 1 || pending->chapter > book->chapterCount) {
        debugLog(kLogPrefix + QStringLiteral("no chapter %1 in %2").arg(pending->chapter).arg(book->id));
        co_return std::nullopt;
    }
    co_return VerseToOpen{book->id, int(pending->chapter), pending->number};
}

} // namespace ostrel
