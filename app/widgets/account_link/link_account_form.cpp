/*
 * Runs the account link dialog's work apart from its widgets. submit checks the form and hands it
 * to run, which makes the profile active if needed and signs in or creates an account. finishWork
 * then links the local profile. The view hears of state through changed() and of success through
 * linked(). A Work copy lets the waits go on after the form is deleted.
 */
#include "app/widgets/account_link/link_account_form.h"

#include "app/l10n/auth_copy.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

namespace {

bool isActive(const ProfileService *profiles, const QString &id)
{
    const std::optional<UserProfile> &active = profiles->activeProfile();
    return active && active->id == id;
}

} // namespace

LinkAccountForm::LinkAccountForm(UserProfile profile, AuthService *auth, ProfileService *profiles,
                                 FirestoreSyncService *sync, QObject *parent)
    : QObject(parent), m_profile(std::move(profile)), m_auth(auth), m_profiles(profiles), m_sync(sync)
{
}

// Known codes map to their own texts, a code with a space is taken as a finished sentence, and
// anything else becomes an account error. No code at all gives the general link failure.
QString LinkAccountForm::message(const AppCopy &copy, const std::optional<QString> &code)
{
    if (!code)
        return copy.linkFailed();
    const QString &c = *code;
    if (c == u"google-setup")
        return copy.googleSetup();
    if (c == u"apple-phone")
        return copy.applePhoneOnly();
    if (c == u"apple-token")
        return copy.appleNoToken();
    if (c == u"apple-failed")
        return copy.appleFailed();
    if (c == u"apple-setup")
        return AuthCopy(copy).appleSetup();
    if (c == u"need-email-password")
        return copy.needEmailPassword();
    if (c == u"password-mismatch")
        return AuthCopy(copy).passwordMismatch();
    if (c.contains(QLatin1Char(' ')))
        return c;
    return copy.authError(c);
}

// Only sets the flag and emits nothing; the view learns of it from the showError or changed that
// follows.
void LinkAccountForm::setBusy(bool busy)
{
    m_busy = busy;
}

void LinkAccountForm::showError(std::optional<QString> error)
{
    m_error = std::move(error);
    emit changed();
}

// The busy check drops a second click while work runs. A form error clears the info line and stops
// before any service is called.
QCoro::Task<> LinkAccountForm::submit(bool creating, QString email, QString password, QString confirmation)
{
    if (m_busy)
        co_return;
    const QString trimmed = email.trimmed();
    const std::optional<QString> formError = emailPasswordFormError(confirmation, creating, trimmed, password);
    if (formError) {
        m_info.reset();
        showError(message(m_copy, formError));
        co_return;
    }
    auto running = run(creating, trimmed, password);
    co_await running;
}

QCoro::Task<> LinkAccountForm::run(bool creating, QString email, QString password)
{
    // The copy of the services, profile and texts lets the rest go on after this form is deleted;
    // `form` tells whether it still exists.
    const Work w = work();
    const QPointer<LinkAccountForm> form(this);
    // The services go with the app, which may end while this waits; they all go at once.
    const Alive services(w.auth);
    setBusy(true);
    showError(std::nullopt);

    // The sign-in runs with the dialog's profile active. After the wait only the auth service is
    // checked, so the work goes on even when the form is gone.
    if (!isActive(w.profiles, w.profile.id)) {
        auto select = w.profiles->selectProfile(w.profile.id);
        co_await select;
        if (!services)
            co_return;
    }
    AuthResult result;
    if (creating) {
        auto create = w.auth->createAccount(email, password, w.profile.name);
        result = co_await create;
    } else {
        auto signIn = w.auth->signInWithEmailPassword(email, password);
        result = co_await signIn;
    }
    if (!services)
        co_return;
    auto finishing = finishWork(form, w, std::move(result));
    co_await finishing;
}

QCoro::Task<> LinkAccountForm::finish(AuthResult result)
{
    auto finishing = finishWork(QPointer<LinkAccountForm>(this), work(), std::move(result));
    co_await finishing;
}

QCoro::Task<> LinkAccountForm::finishWork(QPointer<LinkAccountForm> form, Work work, AuthResult result)
{
    // Shown means the form still exists and has not been marked closed. A failure shows nothing
    // once the dialog is hidden, and a cancelled sign-in clears the error line.
    const auto shown = [&form] { return form && form->m_shown; };
    const Alive services(work.sync);
    if (!result.success) {
        if (!shown())
            co_return;
        form->setBusy(false);
        form->showError(result.cancelled ? std::nullopt : std::optional<QString>(message(work.copy, result.error)));
        co_return;
    }

    // Checked here too, because finish() reaches finishWork without run's selection.
    if (!isActive(work.profiles, work.profile.id)) {
        auto select = work.profiles->selectProfile(work.profile.id);
        co_await select;
        if (!services)
            co_return;
    }
    auto linking = work.sync->linkLocalProfile();
    const LinkResult link = co_await linking;
    if (!shown())
        co_return;
    form->setBusy(false);
    if (link.success) {
        emit form->linked();
        co_return;
    }
    // A failed link with no message of its own falls back to the notes-fetch failure text.
    form->showError(link.message.value_or(work.copy.notesFetchFailed()));
}

QCoro::Task<> LinkAccountForm::resetPassword(QString email)
{
    if (m_busy)
        co_return;
    const QString trimmed = email.trimmed();
    if (trimmed.isEmpty() || !trimmed.contains(QLatin1Char('@'))) {
        m_info.reset();
        showError(AuthCopy(m_copy).resetNeedEmail());
        co_return;
    }
    // The service and the texts are taken before the wait; after it the form is used only while it
    // is alive and still shown.
    AuthService *auth = m_auth;
    const AppCopy copy = m_copy;
    const Alive alive(this);

    setBusy(true);
    m_info.reset();
    showError(std::nullopt);
    auto sending = auth->sendPasswordResetEmail(trimmed);
    const std::optional<QString> failure = co_await sending;
    if (!alive || !m_shown)
        co_return;
    setBusy(false);
    if (failure) {
        showError(copy.authError(*failure));
        co_return;
    }
    m_info = AuthCopy(copy).resetSent(trimmed);
    emit changed();
}

} // namespace ostrel
