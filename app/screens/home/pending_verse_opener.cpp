/*
 * Turns the reminder verse waiting on the bus into a verse to open, in one coroutine. It clears
 * the bus and selects the Bible tab first. It then checks the book and chapter against the target
 * translation's index, and only after both pass does it switch to, or reselect, that translation.
 * A liveness check follows each await, so an opener destroyed meanwhile yields none without
 * touching its members again.
 */
#include "app/screens/home/pending_verse_opener.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/screens/home/home_session.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/translation_choice.h"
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
    // Taken before the first await. After each resume it tells whether this object still exists.
    const Alive alive(this);
    const std::optional<DailyVerse> pending = m_bus->pending();
    if (!pending)
        co_return std::nullopt;
    // The bus is cleared and the tab set before any lookup, so a verse that fails below is not
    // offered a second time.
    m_bus->clear();
    m_session->setTab(HomeTab::bible);

    // The translation the verse opens in: the one it names when that is offered, else the one
    // read now. Nothing changes until the whole verse is found in that translation's index.
    const QString current = readingTranslation(m_settings->bibleTranslation(), *m_bible);
    // For example, a reminder naming a translation that is not offered keeps target equal to
    // current. That later takes the branch that only reselects the current translation.
    QString target = current;
    if (const std::optional<QString> named = offeredTranslation(pending->translation, *m_bible))
        target = *named;
    else
        debugLog(QStringLiteral("Reminder translation not shipped, the verse opens in the current one: ") +
                 pending->translation.left(16));

    // A load that throws leaves index empty and is only logged. The check below then returns none,
    // the same as for a destroyed opener.
    std::optional<BibleIndex> index;
    try {
        auto loading = m_bible->indexOf(target);
        index = co_await loading;
    } catch (...) {
        debugLog(kLogPrefix + errorText(std::current_exception()));
    }
    if (!alive || !index)
        co_return std::nullopt;
    // The pointer refers into index->books, which stays alive until the coroutine returns.
    const BookMeta *book = nullptr;
    for (const BookMeta &candidate : index->books) {
        if (candidate.id == pending->bookId) {
            book = &candidate;
            break;
        }
    }
    if (!book) {
        debugLog(kLogPrefix + QStringLiteral("no book \"%1\" in the index").arg(pending->bookId.left(16)));
        co_return std::nullopt;
    }
    // The chapter must lie in 1..chapterCount. With chapterCount 50, chapter 0 or 51 is logged and
    // dropped before any translation change.
    if (pending->chapter < 1 || pending->chapter > book->chapterCount) {
        debugLog(kLogPrefix + QStringLiteral("no chapter %1 in %2").arg(pending->chapter).arg(book->id));
        co_return std::nullopt;
    }
    // The book id comes from the matched index entry. The chapter is converted to int only after
    // the range check has bounded it.
    const VerseToOpen verse{book->id, int(pending->chapter), pending->number};

    try {
        // A different target goes through chooseTranslation, which also gets the settings. The
        // same target only asks the service to use it again.
        if (target != current) {
            auto choosing = chooseTranslation(m_settings, m_bible, target);
            co_await choosing;
        } else {
            // The choice stands; the text read now may be a reader's other one.
            auto switching = m_bible->useTranslation(target);
            co_await switching;
        }
    } catch (...) {
        // A failed switch is only logged, and the verse is still returned if this object is alive.
        debugLog(QStringLiteral("Reminder translation not loaded: ") + errorText(std::current_exception()));
    }
    if (!alive)
        co_return std::nullopt;
    co_return verse;
}

} // namespace ostrel
