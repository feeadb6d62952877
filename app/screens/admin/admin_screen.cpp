/*
 * Builds the admin screen for the version policy: an editor with release fields per tracked
 * platform, two notes fields and a save button, and a sign-in form, of which refresh() shows one
 * by the session's editor mode. The screen keeps no state beyond its widgets; AdminSession holds
 * the loaded config and the sign-in, load and save state. documentArrived refills the fields
 * through fill(), and changed re-derives every label, visibility and enabled state through
 * refresh(). Save, reload and sign-in start session tasks through fireAndForget with a log prefix
 * and do not wait for them.
 */
#include "app/screens/admin/admin_screen.h"

#include "app/core/async.h"
#include "app/screens/admin/admin_session.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/switch_row.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ostrel {

namespace {

// Bounds for NotesField's height in lines: it never shows fewer than two and scrolls past five.
constexpr int kNotesMinLines = 2;
constexpr int kNotesMaxLines = 5;

// Muted text (captions, hints) in the theme's secondary colour.
void followMutedStyle(QLabel *label, bool small)
{
    // The style is computed from the theme by this function: captions use bodySmall, other muted
    // text bodyMedium, both recoloured to onSurfaceVariant.
    followTextStyle(label, [small](const ThemeData &theme) {
        return (small ? theme.text.bodySmall : theme.text.bodyMedium).copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
}

QLabel *textLabel(const QString &text, const QString &key, QWidget *parent, bool muted = false)
{
    // Plain text, so markup characters show as typed; the key becomes the object name.
    auto *label = new QLabel(text, parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (muted) {
        followMutedStyle(label, false);
    } else {
        setTextStyleRole(label, TextStyleRole::bodyMedium);
    }
    return label;
}

// A caption over a one-line field.
QLineEdit *addLineField(QVBoxLayout *column, const QString &caption, const QString &key, QWidget *parent)
{
    // The label is named after the key plus "-label"; as buddy it passes focus to the field, and
    // the caption doubles as the field's accessible name.
    auto *label = new QLabel(caption, parent);
    label->setObjectName(key + QStringLiteral("-label"));
    followMutedStyle(label, true);
    auto *field = new QLineEdit(parent);
    field->setObjectName(key);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    column->addSpacing(8);
    column->addWidget(label);
    column->addWidget(field);
    return field;
}

// A multi-line field that grows from two to five lines with its text, then scrolls.
class NotesField : public QPlainTextEdit {
public:
    explicit NotesField(QWidget *parent) : QPlainTextEdit(parent)
    {
        // Tab moves focus out instead of inserting a tab character.
        setTabChangesFocus(true);
        setThemeRole(this, ThemeRole::input);
        // Refits whenever the layout reports a new size, so typing or wrapping grows the field
        // line by line.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { fit(); });
        fit();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QPlainTextEdit::changeEvent(event);
        // A font or style change alters line spacing and margins, so the height is recomputed.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fit();
    }
    void showEvent(QShowEvent *event) override
    {
        QPlainTextEdit::showEvent(event);
        // Refits on show, so the height matches the font and style then in effect.
        fit();
    }

private:
    // Fixes the height at the clamped line count times the font's line spacing plus the frame: for
    // example, 9 lines give 5 times the spacing plus chrome plus 2, and the rest scrolls; an empty
    // document still gets room for 2 lines.
    void fit()
    {
        // A plain text document measures its height in lines, wrapped lines included.
        const int lines = std::clamp(int(document()->documentLayout()->documentSize().height()), kNotesMinLines,
                                     kNotesMaxLines);
        const QMargins margins = contentsMargins();
        const QMargins viewport = viewportMargins();
        // The document margin lies above and below the text, hence counted twice.
        const int chrome = margins.top() + margins.bottom() + viewport.top() + viewport.bottom() +
                           int(document()->documentMargin() * 2);
        setFixedHeight(lines * fontMetrics().lineSpacing() + chrome + 2);
    }
};

// Same caption-over-field arrangement as addLineField, with a NotesField that grows with its text.
QPlainTextEdit *addNotesField(QVBoxLayout *column, const QString &caption, const QString &key, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(key + QStringLiteral("-label"));
    followMutedStyle(label, true);
    auto *field = new NotesField(parent);
    field->setObjectName(key);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    column->addSpacing(8);
    column->addWidget(label);
    column->addWidget(field);
    return field;
}

QPushButton *filledButton(const QString &text, const QString &key, QWidget *parent)
{
    auto *button = new PushButton(text, parent);
    button->setObjectName(key);
    setThemeRole(button, ThemeRole::filledButton);
    return button;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    setThemeRole(line, ThemeRole::hDivider);
    return line;
}

} // namespace

AdminScreen::AdminScreen(AdminSession *session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("admin-screen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 24);
    column->setSpacing(8);
    column->addWidget(textLabel(QStringLiteral("Latest version, minimum version, and store links. An empty link stays "
                                               "\u201CComing soon\u201D on the download page."),
                                QStringLiteral("admin-intro"), this, true));
    // Both panes are built once and stay in the layout; refresh() only toggles which one is
    // visible.
    m_editor = buildEditor();
    m_signInForm = buildSignIn();
    column->addWidget(m_editor);
    column->addWidget(m_signInForm);
    m_message = textLabel(QString(), QStringLiteral("admin-message"), this);
    column->addSpacing(8);
    column->addWidget(m_message);
    column->addStretch(1);

    // Filled from the session's config if one is already loaded, otherwise from
    // VersionConfig::empty(); later documents replace it through documentArrived.
    fill(session->config().value_or(VersionConfig::empty()));
    connect(session, &AdminSession::documentArrived, this, &AdminScreen::fill);
    connect(session, &AdminSession::changed, this, &AdminScreen::refresh);
    // Sets visibility and button states before any session signal arrives.
    refresh();
}

QWidget *AdminScreen::buildEditor()
{
    auto *editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("admin-editor"));
    auto *column = new QVBoxLayout(editor);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_signedInAs = textLabel(QString(), QStringLiteral("admin-signed-in"), editor);
    column->addWidget(m_signedInAs);

    m_loadStatus = textLabel(QString(), QStringLiteral("admin-load-status"), editor);
    column->addSpacing(8);
    column->addWidget(m_loadStatus);
    m_reload = new PushButton(QStringLiteral("Load again"), editor);
    m_reload->setObjectName(QStringLiteral("admin-reload"));
    setThemeRole(m_reload, ThemeRole::outlinedButton);
    // The load is started and not awaited, logged under the store's read prefix; the screen
    // changes only through session signals.
    connect(m_reload, &QPushButton::clicked, this, [this] { fireAndForget(m_session->load(), VersionConfigStore::kReadLogPrefix); });
    column->addWidget(m_reload, 0, Qt::AlignLeft);

    // One group of fields per tracked platform, object names suffixed by the platform, stored in
    // m_platforms under that name for fill() and collect().
    for (const QString &platform : trackedPlatforms()) {
        auto *heading = new QLabel(platform, editor);
        heading->setObjectName(QStringLiteral("heading-") + platform);
        setTextStyleRole(heading, TextStyleRole::titleMedium);
        column->addSpacing(16);
        column->addWidget(heading);
        PlatformFields fields;
        fields.latest = addLineField(column, QStringLiteral("Latest"), QStringLiteral("latest-") + platform, editor);
        fields.minimum = addLineField(column, QStringLiteral("Minimum"), QStringLiteral("minimum-") + platform, editor);
        fields.storeUrl = addLineField(column, QStringLiteral("Store link"), QStringLiteral("url-") + platform, editor);
        fields.storeUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        fields.force = new SwitchRow(QStringLiteral("Force this update"),
                                     QStringLiteral("Below the minimum is always required."), editor);
        fields.force->setObjectName(QStringLiteral("force-") + platform);
        fields.force->setHorizontalPadding(0);
        column->addSpacing(8);
        column->addWidget(fields.force);
        column->addSpacing(8);
        column->addWidget(divider(editor));
        m_platforms.insert(platform, fields);
    }

    m_notesNw = addNotesField(column, QStringLiteral("Release notes (Norvan)"), QStringLiteral("notes-nw"), editor);
    m_notesEn = addNotesField(column, QStringLiteral("Release notes (English)"), QStringLiteral("notes-en"), editor);

    m_save = filledButton(QStringLiteral("Save"), QStringLiteral("admin-save"), editor);
    connect(m_save, &QPushButton::clicked, this, &AdminScreen::save);
    column->addSpacing(20);
    column->addWidget(m_save);
    return editor;
}

QWidget *AdminScreen::buildSignIn()
{
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("admin-sign-in-form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(textLabel(QStringLiteral("Only the verified admin account can save. The app writes admins/{uid}, "
                                               "and Firestore rules check the email on the ID token."),
                                QStringLiteral("admin-sign-in-note"), form));
    m_email = addLineField(column, QStringLiteral("Email"), QStringLiteral("admin-email"), form);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password = addLineField(column, QStringLiteral("Password"), QStringLiteral("admin-password"), form);
    // The echo mode hides the text; the hints ask input methods not to predict, capitalise or keep
    // it.
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                    Qt::ImhNoAutoUppercase);
    m_signIn = filledButton(QStringLiteral("Sign in"), QStringLiteral("admin-sign-in"), form);
    connect(m_signIn, &QPushButton::clicked, this, &AdminScreen::signIn);
    // Enter in the email field moves on to the password.
    connect(m_email, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    // Enter in the password field signs in only while the button is enabled; refresh() disables it
    // during a sign-in, so Enter cannot start a second one.
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_signIn->isEnabled())
            signIn();
    });
    column->addSpacing(20);
    column->addWidget(m_signIn);
    m_signInUser = textLabel(QString(), QStringLiteral("admin-sign-in-user"), form);
    column->addSpacing(8);
    column->addWidget(m_signInUser);
    return form;
}

// Overwrites every field, notes included, so edits not yet saved are replaced when a new document
// arrives.
void AdminScreen::fill(const VersionConfig &config)
{
    m_notesNw->setPlainText(config.notesNw);
    m_notesEn->setPlainText(config.notesEn);
    // Only the platforms in m_platforms are filled, each from config.releaseFor under its name.
    for (auto it = m_platforms.cbegin(); it != m_platforms.cend(); ++it) {
        const PlatformRelease release = config.releaseFor(it.key());
        it->latest->setText(release.latest);
        it->minimum->setText(release.minimum);
        it->storeUrl->setText(release.storeUrl);
        it->force->setChecked(release.force);
    }
}

// Builds the config to save from the widgets, apart from the fields this screen has no editor for.
VersionConfig AdminScreen::collect() const
{
    VersionConfig config;
    for (auto it = m_platforms.cbegin(); it != m_platforms.cend(); ++it) {
        PlatformRelease release;
        release.latest = it->latest->text();
        release.minimum = it->minimum->text();
        release.storeUrl = it->storeUrl->text();
        release.force = it->force->isChecked();
        config.platforms.insert(it.key(), release);
    }
    config.notesNw = m_notesNw->toPlainText();
    config.notesEn = m_notesEn->toPlainText();
    // notesKo and history come from the loaded config, so saving keeps them; with nothing loaded
    // they keep VersionConfig's defaults.
    if (const std::optional<VersionConfig> &loaded = m_session->config()) {
        config.notesKo = loaded->notesKo;
        config.history = loaded->history;
    }
    return config;
}

// Derives everything from the session, so it can run any number of times.
void AdminScreen::refresh()
{
    const bool editing = m_session->editorMode();
    m_editor->setVisible(editing);
    m_signInForm->setVisible(!editing);

    m_signedInAs->setText(QStringLiteral("Signed in as ") + m_session->signedInAs());
    switch (m_session->loadState()) {
    case AdminSession::LoadState::loading:
        m_loadStatus->setText(QStringLiteral("Loading the current policy\u2026"));
        break;
    case AdminSession::LoadState::failed:
        m_loadStatus->setText(QStringLiteral("Could not load the current policy: %1\nSaving stays off so that the "
                                             "cloud document is not overwritten.")
                                  .arg(m_session->loadError()));
        break;
    case AdminSession::LoadState::loaded:
        m_loadStatus->clear();
        break;
    }
    // The status line shows until loading has finished; the reload button shows only after a
    // failure.
    m_loadStatus->setVisible(m_session->loadState() != AdminSession::LoadState::loaded);
    m_reload->setVisible(m_session->loadState() == AdminSession::LoadState::failed);

    // The label shows a save in progress; whether it can be pressed depends only on the session's
    // canSave().
    m_save->setText(m_session->isSaving() ? QStringLiteral("Saving\u2026") : QStringLiteral("Save"));
    m_save->setEnabled(m_session->canSave());

    m_signIn->setEnabled(!m_session->isSigningIn());
    const std::optional<QString> email = m_session->userEmail();
    // The sign-in form names the user as soon as the session knows an email.
    m_signInUser->setText(email ? QStringLiteral("Signed in as ") + *email : QString());
    m_signInUser->setVisible(email.has_value());

    m_message->setText(m_session->message().value_or(QString()));
    // Without a message, the label is hidden rather than left as an empty line.
    m_message->setVisible(m_session->message().has_value());
}

void AdminScreen::save()
{
    // Checked again here, so reaching this slot while saving is not allowed does nothing.
    if (m_session->canSave())
        fireAndForget(m_session->save(collect()), VersionConfigStore::kWriteLogPrefix);
}

void AdminScreen::signIn()
{
    // The email is trimmed of surrounding spaces; the password is sent exactly as typed.
    fireAndForget(m_session->signIn(m_email->text().trimmed(), m_password->text()), QStringLiteral("Sign-in failed: "));
}

} // namespace ostrel
