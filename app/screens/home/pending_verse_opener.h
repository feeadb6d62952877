#pragma once

// Takes the verse a tapped reminder left on the verse-open bus and prepares its opening: the
// Bible tab becomes current, and the verse is looked up in the index of the translation it
// names when that is offered (translation_choice.h), else in the current one's, loaded without
// switching. A book or chapter that index does not hold is logged and dropped, and nothing
// changes; otherwise the translation becomes the saved and current one. The payload may come
// from the command line, so nothing in it is trusted.
//
//   std::optional<VerseToOpen> verse = co_await opener->take();   // none: nothing to open

#include <QCoroTask>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace ostrel {

class AppSettings;
class BibleService;
class HomeSession;
class VerseOpenBus;

struct VerseToOpen {
    QString bookId;
    int chapter = 1;
    QString verse;

    bool operator==(const VerseToOpen &) const = default;
};

class PendingVerseOpener : public QObject {
    Q_OBJECT
public:
    static inline const QString kLogPrefix = QStringLiteral("Reminder verse not opened: ");

    PendingVerseOpener(HomeSession *session, VerseOpenBus *bus, AppSettings *settings, BibleService *bible,
                       QObject *parent = nullptr);

    // None when nothing is pending, the verse cannot be opened, or this object went away
    // meanwhile.
    QCoro::Task<std::optional<VerseToOpen>> take();

private:
    HomeSession *m_session;
    VerseOpenBus *m_bus;
    AppSettings *m_settings;
    BibleService *m_bible;
};

} // namespace ostrel

Q_DECLARE_METATYPE(ostrel::VerseToOpen)
