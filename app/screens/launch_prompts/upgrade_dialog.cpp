/*
 * Builds the update dialog from its inputs and shows it through the page's overlay host. The
 * constructor adds the note only when there is no store link, Later only when the update is not
 * forced, and Update only when there is a link. A forced dialog also gets a back guard that
 * refuses. showUpgradeDialog maps an update decision onto those inputs and turns the dialog's
 * optional answer into a bool.
 */
#include "app/screens/launch_prompts/upgrade_dialog.h"

#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/overlay_host.h"

#include <QLabel>

namespace ostrel {

UpgradeDialog::UpgradeDialog(const Inputs &inputs, QWidget *parent)
    : AlertDialog(inputs.title, inputs.message, parent), m_forced(inputs.forced)
{
    setObjectName(QStringLiteral("upgrade-dialog"));
    // No link: a wrapped plain-text note goes into the body above the answers.
    if (!inputs.storeUrl) {
        m_unavailable = new QLabel(inputs.unavailableNote, this);
        m_unavailable->setObjectName(QStringLiteral("upgrade-unavailable"));
        m_unavailable->setWordWrap(true);
        m_unavailable->setTextFormat(Qt::PlainText);
        // The muted text colour of the theme in force, readable on light and dark surfaces.
        followTextStyle(m_unavailable, [](const ThemeData &theme) {
            return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
        });
        addBodyWidget(m_unavailable);
    }
    // Later gives true as the dialog's answer; Update gives false and takes the filled style.
    if (!inputs.forced)
        addAnswer(inputs.laterLabel, QStringLiteral("upgrade-later"), true);
    if (inputs.storeUrl)
        addAnswer(inputs.updateLabel, QStringLiteral("upgrade-open"), false, ActionKind::filled);
    // The guard returns false for every back request, so the back action never closes a forced
    // dialog.
    if (inputs.forced)
        setBackGuard(this, [] { return false; });
}

QCoro::Task<bool> showUpgradeDialog(QWidget *page, UpdateDecision decision, QString fallbackBody, QString laterLabel,
                                    QString title, QString unavailableNote, QString updateLabel)
{
    UpgradeDialog::Inputs inputs;
    inputs.forced = decision.prompt == UpdatePrompt::required;
    inputs.title = title;
    // Notes that are empty or all whitespace fall back to fallbackBody. Otherwise the trimmed
    // notes are used, so "  Fixes\n" shows as "Fixes".
    inputs.message = decision.notes.trimmed().isEmpty() ? fallbackBody : decision.notes.trimmed();
    inputs.laterLabel = laterLabel;
    inputs.updateLabel = updateLabel;
    inputs.unavailableNote = unavailableNote;
    inputs.storeUrl = decision.storeUrl;
    DialogOptions options;
    // A forced dialog is not dismissed by a tap on the barrier.
    options.barrierDismissible = !inputs.forced;
    options.objectName = QStringLiteral("upgrade-dialog-overlay");
    // Created without a parent and handed to the overlay host found from page.
    auto *dialog = new UpgradeDialog(inputs);
    auto showing = OverlayHost::of(page)->showDialog<bool>(dialog, options);
    const std::optional<bool> answer = co_await showing;
    // No answer, for a dialog closed without a button, counts as false, the same as Update.
    co_return answer.value_or(false);
}

} // namespace ostrel
