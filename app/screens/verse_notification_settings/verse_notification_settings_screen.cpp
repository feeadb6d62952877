/*
 * Shows and edits the daily-verse reminder settings held by a VerseSettingsSession, which the
 * screen creates and parents. The body is a two-page stack: page 0 holds the spinner or the load
 * error, and page 1 holds the scrolling list. Every session change emits changed, which runs
 * refresh to set the widgets from the session's prefs. User actions only call the session, and
 * each task they start goes to fireAndForget. Time rows are reused and renumbered rather than
 * rebuilt.
 */
#include "app/screens/verse_notification_settings/verse_notification_settings_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy.h"
#include "app/screens/verse_notification_settings/time_row.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/content_width.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/progress_spinner.h"
#include "app/widgets/kit/switch_row.h"
#include "app/widgets/kit/time_picker.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// Every task this screen starts is passed to fireAndForget with this same prefix, including the
// first load.
const QString kNotSavedPrefix = QStringLiteral("Verse settings not applied: ");
// A new time starts the picker here.
const QTime kNewTimeStart(21, 0);

// Makes the page's secondary-text labels: plain text, word-wrapped, in bodyMedium with the
// onSurfaceVariant colour, following theme changes.
QLabel *mutedLabel(const QString &text, const QString &key, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    followTextStyle(label, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    return label;
}

} // namespace

VerseNotificationSettingsScreen::VerseNotificationSettingsScreen(UiLanguage language,
                                                                 VerseSettingsSession::Services services,
                                                                 QWidget *parent)
    : QWidget(parent), m_copy(language), m_session(new VerseSettingsSession(language, std::move(services), this))
{
    setObjectName(QStringLiteral("verse-notification-settings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageAppBar(m_copy.title(), this));

    m_body = new QStackedWidget(this);
    auto *loading = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new ProgressSpinner(36, 3.5, loading);
    spinner->setObjectName(QStringLiteral("verse-settings-loading"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_loadError = new QLabel(loading);
    m_loadError->setObjectName(QStringLiteral("verse-settings-load-error"));
    m_loadError->setWordWrap(true);
    m_loadError->setAlignment(Qt::AlignCenter);
    m_loadError->hide();
    loadingLayout->addWidget(m_loadError);
    m_body->addWidget(loading);

    auto *scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // buildList sets m_enabled, m_zoneLine, m_rowsLayout, m_add and m_useUsual, which refresh
    // reads, so it must run before the first refresh.
    m_list = buildList();
    scroll->setWidget(new ContentWidth(m_list));
    m_body->addWidget(scroll);
    layout->addWidget(m_body, 1);

    connect(m_session, &VerseSettingsSession::changed, this, &VerseNotificationSettingsScreen::refresh);
    // refresh runs once before loading starts, so the spinner page shows while prefs are still
    // empty. load then emits changed, and refresh runs again.
    refresh();
    fireAndForget(m_session->load(), kNotSavedPrefix);
}

QWidget *VerseNotificationSettingsScreen::buildList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("verse-settings-list"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 24);
    column->setSpacing(0);

    m_enabled = new SwitchRow(m_copy.enabled(), m_copy.enabledHelp(), list);
    m_enabled->setObjectName(QStringLiteral("verse-enabled"));
    // When turning on, the session awaits the permission request before it updates the prefs. The
    // switch therefore shows the new state through refresh only after that request finishes.
    connect(m_enabled, &SwitchRow::clicked, this,
            [this](bool on) { fireAndForget(m_session->setEnabled(on), kNotSavedPrefix); });
    column->addWidget(m_enabled);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(16, 8, 16, 8);
    texts->setSpacing(4);
    texts->addWidget(mutedLabel(m_copy.zoneHelp(), QStringLiteral("verse-zone-help"), list));
    auto *heading = new QLabel(m_copy.times(), list);
    heading->setObjectName(QStringLiteral("verse-times-heading"));
    setTextStyleRole(heading, TextStyleRole::titleMedium);
    texts->addSpacing(16);
    texts->addWidget(heading);
    m_zoneLine = mutedLabel(QString(), QStringLiteral("verse-zone-line"), list);
    texts->addWidget(m_zoneLine);
    column->addLayout(texts);

    // syncRows adds rows to this layout, which places them between the texts and the action
    // buttons.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    column->addLayout(m_rowsLayout);

    auto *actions = new QVBoxLayout;
    actions->setContentsMargins(8, 8, 16, 0);
    actions->setSpacing(4);
    m_add = new PushButton(materialIcon(QStringLiteral("add"), QPalette::ButtonText), m_copy.add(), list);
    m_add->setObjectName(QStringLiteral("verse-add"));
    // addTime opens the picker and awaits it; the click handler returns at once without waiting
    // for it.
    connect(m_add, &QPushButton::clicked, this, [this] { fireAndForget(addTime(), kNotSavedPrefix); });
    actions->addWidget(m_add, 0, Qt::AlignLeft);
    m_useUsual = new PushButton(m_copy.useUsual(), list);
    m_useUsual->setObjectName(QStringLiteral("verse-use-usual"));
    connect(m_useUsual, &QPushButton::clicked, this,
            [this] { fireAndForget(m_session->useUsualTimes(), kNotSavedPrefix); });
    actions->addWidget(m_useUsual, 0, Qt::AlignLeft);
    column->addLayout(actions);
    column->addStretch(1);
    return list;
}

void VerseNotificationSettingsScreen::refresh()
{
    // While prefs are empty, page 0 stays in view. Once the session has a load error, the spinner
    // is hidden and the error is shown in its place; a failed load never fills prefs, so the page
    // stays there.
    const std::optional<VerseNotificationPrefs> &prefs = m_session->prefs();
    if (!prefs) {
        m_body->setCurrentIndex(0);
        if (const std::optional<QString> &error = m_session->loadError()) {
            m_loadError->setText(*error);
            m_loadError->show();
            findChild<ProgressSpinner *>(QStringLiteral("verse-settings-loading"))->hide();
        }
        return;
    }
    m_body->setCurrentIndex(1);
    m_enabled->setChecked(prefs->enabled);
    // The zone line and the "Use the usual times" button both follow customTimes. The Add button
    // follows canAdd, which turns false at kMaxTimes.
    m_zoneLine->setText(prefs->customTimes ? m_copy.customZone() : m_copy.usualZone());
    syncRows(prefs->activeTimes());
    m_add->setEnabled(m_session->canAdd());
    m_useUsual->setVisible(prefs->customTimes);
}

// Grows or shrinks m_rows to match times, reusing rows that already exist, then rewrites the index
// and time on every row. Row i therefore always shows times[i] with keys ending in i. For example,
// removing the first of three times drops the last row widget and renumbers the remaining two rows
// 0 and 1, showing the second and third times.
void VerseNotificationSettingsScreen::syncRows(const QList<DayTime> &times)
{
    while (m_rows.size() < times.size()) {
        auto *row = new TimeRow(m_list);
        row->setRemoveTooltip(m_copy.remove());
        // The row's index is looked up at click time, not captured, because renumbering after a
        // removal can move it.
        connect(row, &TimeRow::clicked, this, [this, row] {
            fireAndForget(editTime(int(m_rows.indexOf(row))), kNotSavedPrefix);
        });
        connect(row, &TimeRow::removeRequested, this, [this, row] { removeTime(row); });
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    while (m_rows.size() > times.size()) {
        TimeRow *row = m_rows.takeLast();
        // It may be on the stack of its own button's signal; its keys go at once.
        row->setObjectName(QString());
        row->removeButton()->setObjectName(QString());
        row->hide();
        row->deleteLater();
    }
    for (int i = 0; i < times.size(); ++i) {
        m_rows[i]->setIndex(i);
        m_rows[i]->setTime(times[i].hour, times[i].minute);
    }
}

void VerseNotificationSettingsScreen::removeTime(TimeRow *row)
{
    // A row that syncRows has already taken out gives -1 and is ignored.
    const int index = int(m_rows.indexOf(row));
    if (index < 0)
        return;
    const bool hadFocus = row->hasFocus() || row->removeButton()->hasFocus();
    // remove changes the prefs and emits changed before its first suspension. By the next line,
    // refresh and syncRows have already run and m_rows holds the new rows. For example, removing
    // row 1 of three moves focus to the close button of the row now at 1, and removing the only
    // row moves it to Add.
    fireAndForget(m_session->remove(index), kNotSavedPrefix);
    if (!hadFocus)
        return;
    // The keyboard stays near: on the row now in that place, else on the last row or Add.
    if (index < m_rows.size())
        m_rows[index]->removeButton()->setFocus(Qt::TabFocusReason);
    else if (!m_rows.isEmpty())
        m_rows.last()->removeButton()->setFocus(Qt::TabFocusReason);
    else
        m_add->setFocus(Qt::TabFocusReason);
}

QCoro::Task<> VerseNotificationSettingsScreen::addTime()
{
    // Alive is taken before the picker opens because the page may close while the picker waits. A
    // cancelled pick gives no time and ends here, as does a pick that returns after the page is
    // gone.
    const Alive alive(this);
    const AppCopy shared(m_session->language());
    // The picker starts at kNewTimeStart. Its title comes from the page's copy, and its Cancel and
    // Done labels from the shared copy for the session's language.
    auto picking = TimePicker::show(this, kNewTimeStart, {m_copy.pickTime(), shared.cancel(), shared.done()});
    const std::optional<QTime> picked = co_await picking;
    if (!picked || !alive)
        co_return;
    // add checks canAdd again when the picker returns, because the number of times may have
    // changed while the picker was open.
    auto adding = m_session->add(DayTime{picked->hour(), picked->minute()});
    co_await adding;
}

QCoro::Task<> VerseNotificationSettingsScreen::editTime(int index)
{
    // The times are read when the row is clicked. If they change while the picker is open, edit
    // still writes at this index, and drops the change only if the index is out of range by then.
    const QList<DayTime> times = m_session->activeTimes();
    if (index < 0 || index >= times.size())
        co_return;
    const Alive alive(this);
    const AppCopy shared(m_session->language());
    auto picking = TimePicker::show(this, QTime(times[index].hour, times[index].minute),
                                    {m_copy.pickTime(), shared.cancel(), shared.done()});
    const std::optional<QTime> picked = co_await picking;
    if (!picked || !alive)
        co_return;
    auto editing = m_session->edit(index, DayTime{picked->hour(), picked->minute()});
    co_await editing;
}

} // namespace ostrel
