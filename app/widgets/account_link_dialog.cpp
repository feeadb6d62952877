/*
 * Shows the email account-link dialog in an overlay, or a plain notice when the cloud sign-in is
 * not configured. showAccountLinkDialog opens a LinkAccountDialog through the nearest OverlayHost,
 * ties the overlay's finish to the form's markClosed, focuses the email field and waits until the
 * overlay answers. LinkAccountDialog lays out labels, three fields, a forgot-password button and
 * info and error lines inside a FittingScrollArea, and hands each submit or reset to its
 * LinkAccountForm, which runs it as a task. The form's changed signal drives refresh, which copies
 * its busy state and messages into the widgets; its linked signal closes the overlay with true and
 * shows a snack bar.
 */
#include "app/widgets/account_link_dialog.h"

#include "app/core/async.h"
#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/l10n/auth_copy.h"
#include "app/services/cloud/auth_service.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/account_link_texts.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/link_account_form.h"
#include "app/widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// A scroll area as tall as its content needs for a width, so that the dialog takes the
// height it needs and scrolls only when the window is shorter. It asks for no width of its
// own: the dialog's width decides, and the content wraps to it.
class FittingScrollArea : public QScrollArea {
public:
    // The width at which the preferred height is measured; the minimum width is half of it, 160.
    static constexpr int kHintWidth = 320;

    using QScrollArea::QScrollArea;

    // Height depends on width only once content has been set with setWidget.
    bool hasHeightForWidth() const override { return widget() != nullptr; }
    int heightForWidth(int width) const override
    {
        QWidget *inner = widget();
        if (!inner)
            return QScrollArea::heightForWidth(width);
        // The frame is counted on both sides. For example, with a frame width of 1 and a width of
        // 320, the content is asked for its height at 318 and 2 is added back. With NoFrame, as
        // the dialog uses, the frame adds nothing.
        const int frame = 2 * frameWidth();
        // Content without height-for-width falls back to its fixed preferred height.
        return (inner->hasHeightForWidth() ? inner->heightForWidth(width - frame) : inner->sizeHint().height()) + frame;
    }
    QSize sizeHint() const override { return {kHintWidth, heightForWidth(kHintWidth)}; }
    // The minimum height is capped at 160 so the dialog can be shorter than its content and
    // scroll. Content 400 tall at 320 gives a minimum of 160 x 160; content 100 tall gives 160 x
    // 100.
    QSize minimumSizeHint() const override { return {kHintWidth / 2, std::min(heightForWidth(kHintWidth), 160)}; }

protected:
    // The content's hint changed (a message appeared, fonts arrived): the dialog sizes again.
    bool viewportEvent(QEvent *event) override
    {
        // The viewport receives LayoutRequest when the content's layout is invalidated, so this is
        // where a change in the content's hint arrives.
        if (event->type() == QEvent::LayoutRequest) {
            fitContent();
            // This makes the dialog's layout ask heightForWidth again.
            updateGeometry();
        }
        return QScrollArea::viewportEvent(event);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // A new width changes the wrapped height, so the content's minimum is measured again
        // against the new viewport width.
        fitContent();
    }

private:
    // Wrapped text is never squeezed below the height it needs at this width: the area
    // scrolls instead.
    void fitContent()
    {
        QWidget *inner = widget();
        // With widgetResizable set, the area never makes the content shorter than this minimum.
        // Content taller than the viewport therefore shows the vertical scroll bar instead of
        // being clipped.
        if (inner && inner->hasHeightForWidth())
            inner->setMinimumHeight(inner->heightForWidth(viewport()->width()));
    }
};

// The object name is the key. addField builds the label's name from it, so "linkEmail" gets
// "linkEmail-label".
QLineEdit *field(const QString &key, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(key);
    return edit;
}

// A password field: hidden characters, and nothing that would change what is typed.
QLineEdit *passwordField(const QString &key, QWidget *parent)
{
    QLineEdit *edit = field(key, parent);
    edit->setEchoMode(QLineEdit::Password);
    // Hidden and sensitive text, with no prediction and no automatic capitals, so the input method
    // neither stores nor alters what is typed.
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
    return edit;
}

// The plain dialog shown when the cloud is not configured.
QCoro::Task<> showUnavailableDialog(OverlayHost *host, AppCopy copy, std::optional<QString> reason)
{
    // The configuration's message is shown when it has one; otherwise the generic offline welcome
    // text is shown.
    auto *dialog = new AlertDialog(copy.connectAccount(), reason.value_or(copy.welcomeOffline()));
    dialog->setObjectName(QStringLiteral("account-link-unavailable"));
    dialog->addAnswer(copy.close(), QStringLiteral("accountLinkClose"), true);
    auto shown = host->showDialog<bool>(dialog);
    // Waits for the single close answer; its value is not used.
    co_await shown;
}

} // namespace

QCoro::Task<> showAccountLinkDialog(AuthService *auth, QWidget *context, UserProfile profile, ProfileService *profiles,
                                    FirestoreSyncService *sync)
{
    OverlayHost *host = OverlayHost::of(context);
    const AppCopy copy = AppCopyScope::of(context);
    // When the service is unconfigured, only the notice is shown and no form or dialog is built.
    if (!auth->config().isConfigured) {
        auto shown = showUnavailableDialog(host, copy, auth->config().message);
        co_await shown;
        co_return;
    }
    auto *dialog = new LinkAccountDialog(std::move(profile), auth, profiles, sync);
    DialogOptions options;
    // The overlay is asked for at least the dialog's own minimum width.
    options.minWidth = LinkAccountDialog::kMinWidth;
    ModalOverlay *overlay = host->openDialog(dialog, options);
    // markClosed runs however the overlay finishes, whether by Close, by linking or by any other
    // way of dismissing it.
    QObject::connect(overlay, &ModalOverlay::finished, dialog->form(), &LinkAccountForm::markClosed);
    // Focus is set after the overlay is open, so the email field is ready for typing.
    dialog->emailField()->setFocus(Qt::OtherFocusReason);
    // The coroutine ends only when the overlay answers. The answer is false from Close and true
    // from finishLinked.
    auto closed = awaitAnswer<bool>(overlay->answer());
    co_await closed;
}

// The title and message start empty; retranslate sets the title and makes it visible.
LinkAccountDialog::LinkAccountDialog(UserProfile profile, AuthService *auth, ProfileService *profiles,
                                     FirestoreSyncService *sync, QWidget *parent)
    : AlertDialog(QString(), QString(), parent),
      m_form(new LinkAccountForm(std::move(profile), auth, profiles, sync, this))
{
    setObjectName(QStringLiteral("account-link-dialog"));

    // The content has no parent until setWidget hands it to the scroll area.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_bodyText = makeWrappedLabel(QStringLiteral("link-body"), content);
    setThemeRole(m_bodyText, ThemeRole::dialogBody);
    column->addWidget(m_bodyText);
    m_offlineText = makeWrappedLabel(QStringLiteral("link-offline"), content);
    setThemeRole(m_offlineText, ThemeRole::dialogBody);
    column->addWidget(m_offlineText);
    column->addSpacing(8);

    // Each label takes its name from its field, is the field's buddy so that its mnemonic focuses
    // the field, and sits directly above the field.
    const auto addField = [&](QLabel *&label, QLineEdit *edit) {
        label = makeWrappedLabel(edit->objectName() + QStringLiteral("-label"), content);
        setTextStyleRole(label, TextStyleRole::bodySmall);
        label->setBuddy(edit);
        column->addWidget(label);
        column->addWidget(edit);
    };
    m_email = field(QStringLiteral("linkEmail"), content);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    // addField assigns the label member through the reference.
    addField(m_emailLabel, m_email);
    m_password = passwordField(QStringLiteral("linkPassword"), content);
    addField(m_passwordLabel, m_password);
    m_confirm = passwordField(QStringLiteral("linkConfirmPassword"), content);
    addField(m_confirmLabel, m_confirm);

    // The stretch pushes the forgot-password button to the right edge.
    auto *forgotRow = new QHBoxLayout;
    forgotRow->addStretch(1);
    m_forgot = new PushButton(content);
    m_forgot->setObjectName(QStringLiteral("forgotPassword"));
    forgotRow->addWidget(m_forgot);
    column->addLayout(forgotRow);

    m_info = makeWrappedLabel(QStringLiteral("linkInfo"), content);
    // The info line uses the primary colour and the error line uses the error colour; both keep
    // the body-medium text otherwise.
    followTextStyle(m_info, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.primary);
    });
    column->addWidget(m_info);
    m_error = makeWrappedLabel(QStringLiteral("linkError"), content);
    followTextStyle(m_error, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.error);
    });
    column->addWidget(m_error);

    m_scroll = new FittingScrollArea;
    m_scroll->setObjectName(QStringLiteral("link-scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the labels wrap instead of widening the dialog.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    // Both backgrounds are left unpainted, so the dialog's own surface shows through.
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    addBodyWidget(m_scroll);

    // Close answers false. The new-account action submits in create mode and connect submits in
    // sign-in mode. Connect's text is set by refresh rather than retranslate, because it changes
    // with the busy state.
    m_close = addAction(QString(), QStringLiteral("linkClose"), ActionKind::text, [this] { closeOverlay(this, false); });
    m_newAccount = addAction(QString(), QStringLiteral("linkNewAccount"), ActionKind::text, [this] { submit(true); });
    m_connect = addAction(QString(), QStringLiteral("linkConnect"), ActionKind::filled, [this] { submit(false); });
    connect(m_forgot, &QPushButton::clicked, this, &LinkAccountDialog::resetPassword);
    // Return in any field connects, as the dialog's main action.
    for (QLineEdit *edit : {m_email, m_password, m_confirm})
        connect(edit, &QLineEdit::returnPressed, this, [this] { submit(false); });

    // Every change in the form's state reaches the widgets through refresh; a successful link goes
    // to finishLinked.
    connect(m_form, &LinkAccountForm::changed, this, &LinkAccountDialog::refresh);
    connect(m_form, &LinkAccountForm::linked, this, &LinkAccountDialog::finishLinked);
    // The subscription covers later language changes; the direct call sets the first texts.
    AppCopyScope::depend(this, [this](const AppCopy &copy) { retranslate(copy); });
    retranslate(AppCopyScope::of(this));
}

void LinkAccountDialog::retranslate(const AppCopy &copy)
{
    // The form gets the copy first, so the messages it reports come in the new language.
    m_form->setCopy(copy);
    const AuthCopy auth(copy);
    titleLabel()->setText(AccountLinkTexts::title(copy.language()));
    titleLabel()->setVisible(true);
    m_bodyText->setText(copy.welcomeBody());
    m_offlineText->setText(copy.welcomeOffline());
    m_emailLabel->setText(copy.email());
    m_email->setAccessibleName(copy.email());
    m_passwordLabel->setText(copy.password());
    m_password->setAccessibleName(copy.password());
    m_confirmLabel->setText(auth.confirmPassword());
    m_confirm->setAccessibleName(auth.confirmPassword());
    m_forgot->setText(auth.forgotPassword());
    m_close->setText(copy.close());
    m_newAccount->setText(copy.newEmailAccount());
    // Connect's text and the info and error lines depend on the language too.
    refresh();
}

void LinkAccountDialog::refresh()
{
    const AppCopy copy = AppCopyScope::of(this);
    const bool busy = m_form->isBusy();
    // All four buttons are disabled while busy, so nothing can start a second request.
    for (QPushButton *button : {m_close, m_newAccount, m_connect, m_forgot})
        button->setEnabled(!busy);
    m_connect->setText(busy ? copy.linking() : copy.linkWithEmail());
    m_info->setText(m_form->info().value_or(QString()));
    m_info->setVisible(m_form->info().has_value());
    m_error->setText(m_form->error().value_or(QString()));
    m_error->setVisible(m_form->error().has_value());
    // A message below the fold of a short window is brought into view, once laid out.
    QLabel *message = m_form->error() ? m_error : m_form->info() ? m_info : nullptr;
    if (message) {
        // The call is queued so that the new text and visibility are laid out before scrolling.
        // The message is kept 8 pixels inside the vertical edge.
        QMetaObject::invokeMethod(
            this, [this, message] { m_scroll->ensureWidgetVisible(message, 0, 8); }, Qt::QueuedConnection);
    }
}

void LinkAccountDialog::submit(bool creating)
{
    // Return still fires while the buttons are disabled, so this guard is what stops a second
    // submit.
    if (m_form->isBusy())
        return;
    // The text fields are read at the press. The task is not awaited here, and the second argument
    // prefixes any failure it reports.
    fireAndForget(m_form->submit(creating, m_email->text(), m_password->text(), m_confirm->text()),
                  QStringLiteral("Account link failed: "));
    // Shows at once whatever state the started request has already set, such as busy.
    refresh();
}

void LinkAccountDialog::resetPassword()
{
    if (m_form->isBusy())
        return;
    fireAndForget(m_form->resetPassword(m_email->text()), QStringLiteral("Password reset failed: "));
    refresh();
}

void LinkAccountDialog::finishLinked()
{
    // The host and text are looked up while the dialog is still in its overlay, before
    // closeOverlay runs.
    OverlayHost *host = OverlayHost::of(this);
    const QString text = AppCopyScope::of(this).linkedNotes();
    closeOverlay(this, true);
    host->showSnackBar(text);
}

} // namespace ostrel
