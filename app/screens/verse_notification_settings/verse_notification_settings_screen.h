#pragma once

// The daily-verse settings page (key "verse-notification-settings"): the reminders' switch
// ("verse-enabled"), how the times' zones work, the times ("verse-time-" and
// "verse-remove-" with the index), "Add a time" ("verse-add", up to eight times) and, while
// the user's own times are in use, "Use the usual times" ("verse-use-usual"). A spinner shows
// until the settings are loaded. Pushed from the drawer and My page with the UI language.
//
//   stack->pushPage(new VerseNotificationSettingsScreen(settings.uiLanguage()));

#include "app/l10n/verse_settings_copy.h"
#include "app/screens/verse_notification_settings/verse_settings_session.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ostrel {

class SwitchRow;
class TimeRow;

class VerseNotificationSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit VerseNotificationSettingsScreen(UiLanguage language, VerseSettingsSession::Services services = {},
                                             QWidget *parent = nullptr);

    VerseSettingsSession *session() const { return m_session; }

private:
    QWidget *buildList();
    void refresh();
    void syncRows(const QList<DayTime> &times);
    QCoro::Task<> addTime();
    QCoro::Task<> editTime(int index);
    void removeTime(TimeRow *row);

    VerseSettingsCopy m_copy;
    VerseSettingsSession *m_session;
    QStackedWidget *m_body = nullptr;
    QLabel *m_loadError = nullptr;
    QWidget *m_list = nullptr;
    SwitchRow *m_enabled = nullptr;
    QLabel *m_zoneLine = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<TimeRow *> m_rows;
    QPushButton *m_add = nullptr;
    QPushButton *m_useUsual = nullptr;
};

} // namespace ostrel
