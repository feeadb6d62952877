#pragma once

// Wraps the home screen and, once after its first frame, runs the launch prompts one after
// the other: the update check with its dialog, the one-time question whether daily verses
// may be sent, and the rescheduling of the verse reminders for the UI language. A new UI
// language reschedules the reminders again. It shows its child unchanged and draws nothing.
//
//   auto *home = new LaunchPrompts(settings.uiLanguage(), new HomeScreen(...), {&versions});
//   ...
//   home->setLanguage(UiLanguage::nw);   // the root hands in every new language
//
// Each wait ends the sequence quietly when the prompts are gone by then. The question is
// keyed "verse-permission-dialog" (buttons "verse-permission-not-now", "verse-permission-allow");
// closing it beside its buttons answers nothing, and it is asked again at the next start.

#include "app/core/build_settings.h"
#include "app/l10n/ui_language.h"
#include "app/services/updates/version_config_store.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace ostrel {

class VerseNotifications;

class LaunchPrompts : public QWidget {
    Q_OBJECT
public:
    struct Services {
        VersionConfigStore versions;                                  // the cloud's version document
        VerseNotifications *notifications = nullptr;                  // none: the shared instance
        QString storeFolder;                                          // empty: the preferences' default
        QString platform = QString::fromUtf8(build::platformName); // whose release is checked
    };

    LaunchPrompts(UiLanguage language, QWidget *child, Services services, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    UiLanguage language() const { return m_language; }
    // A different language reschedules the reminders in it, without waiting.
    void setLanguage(UiLanguage language);

    // Whether the sequence has started (it runs once per instance).
    bool hasStarted() const { return m_started; }

signals:
    // The sequence has ended, however far it went.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startAfterFrame();
    QCoro::Task<> run();
    QCoro::Task<> showUpdate();
    QCoro::Task<> askNotifications();
    VerseNotifications &notifications() const;

    UiLanguage m_language;
    QPointer<QWidget> m_child;
    Services m_services;
    bool m_started = false;
};

} // namespace ostrel
