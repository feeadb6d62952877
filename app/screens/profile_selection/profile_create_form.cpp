/*
 * Lays out the new-profile form and keeps it a view of ProfileSelectionSession. Typing, swatch
 * clicks and the back arrow go to the session, and the session's changed signal runs refresh,
 * which copies the name, the chosen colour and whether creation is allowed back into the widgets.
 * retranslate sets every text and then refreshes, so the constructor's one call fills the whole
 * form. The create button and Return in the name field both start the session's createProfile
 * without waiting for it.
 */
#include "app/screens/profile_selection/profile_create_form.h"

#include "app/core/async.h"
#include "app/l10n/app_copy.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/profile_selection/profile_selection_session.h"
#include "app/screens/profile_selection/profile_swatch.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/wrap_layout.h"
#include "app/widgets/profile_avatar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {
// Twice the radius makes a 96-wide preview circle, with letters of 32.
constexpr double kPreviewRadius = 48;
constexpr double kPreviewLetterSize = 32;
} // namespace

ProfileCreateForm::ProfileCreateForm(ProfileSelectionSession *session, QWidget *parent)
    : QWidget(parent),
      m_session(session),
      m_back(makeIconButton(QStringLiteral("profile-create-back"), QStringLiteral("arrow_back"), this)),
      m_title(new QLabel(this)),
      m_preview(new ProfileAvatar(kPreviewRadius, kPreviewLetterSize, this)),
      m_nameLabel(new QLabel(this)),
      m_name(new QLineEdit(this)),
      m_colorLabel(new QLabel(this)),
      m_create(new PushButton(this))
{
    setObjectName(QStringLiteral("profile-create-form"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_back);
    setTextStyleRole(m_title, TextStyleRole::titleLarge);
    top->addWidget(m_title, 1);
    column->addLayout(top);
    column->addSpacing(24);

    m_preview->setObjectName(QStringLiteral("profile-avatar-preview"));
    column->addWidget(m_preview, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    setTextStyleRole(m_nameLabel, TextStyleRole::bodySmall);
    m_nameLabel->setBuddy(m_name);
    column->addWidget(m_nameLabel);
    column->addSpacing(4);
    m_name->setObjectName(QStringLiteral("profile-name-field"));
    column->addWidget(m_name);
    column->addSpacing(24);

    setTextStyleRole(m_colorLabel, TextStyleRole::titleMedium);
    column->addWidget(m_colorLabel);
    column->addSpacing(12);
    auto *swatches = new QWidget(this);
    swatches->setObjectName(QStringLiteral("profile-swatches"));
    // 12 between the circles: their focus margins take the rest.
    const int gap = 12 - 2 * ProfileSwatch::kFocusMargin;
    auto *wrap = new WrapLayout(gap, gap, swatches);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString &color : ProfileSelectionSession::palette()) {
        auto *swatch = new ProfileSwatch(color, swatches);
        // A click only tells the session; the swatch shows as chosen once the session's changed
        // signal runs refresh.
        connect(swatch, &ProfileSwatch::clicked, this, [this, color] { m_session->chooseColor(color); });
        wrap->addWidget(swatch);
        m_swatches.insert(color, swatch);
    }
    column->addWidget(swatches);
    // The stretch pushes the create button to the bottom when the page is taller than the form.
    column->addStretch(1);
    column->addSpacing(16);

    m_create->setObjectName(QStringLiteral("profile-create-submit"));
    setThemeRole(m_create, ThemeRole::filledButton);
    m_create->setMinimumHeight(48);
    column->addWidget(m_create);

    connect(m_back, &QToolButton::clicked, m_session, &ProfileSelectionSession::closeCreateForm);
    // Every keystroke goes to the session, which answers through changed and refresh.
    connect(m_name, &QLineEdit::textChanged, m_session, &ProfileSelectionSession::setName);
    // Return and the button share create, which checks canCreate itself, since Return in the field
    // does not pass through the disabled button.
    connect(m_name, &QLineEdit::returnPressed, this, &ProfileCreateForm::create);
    connect(m_create, &QPushButton::clicked, this, &ProfileCreateForm::create);
    connect(m_session, &ProfileSelectionSession::changed, this, &ProfileCreateForm::refresh);
    // retranslate ends in refresh, so this one call sets both the texts and the session's current
    // state.
    retranslate(AppCopyScope::of(this));
}

void ProfileCreateForm::retranslate(const AppCopy &copy)
{
    m_back->setToolTip(copy.back());
    m_back->setAccessibleName(copy.back());
    m_title->setText(copy.newProfile());
    m_nameLabel->setText(copy.name());
    m_name->setPlaceholderText(copy.nameHint());
    m_name->setAccessibleName(copy.name());
    m_colorLabel->setText(copy.color());
    m_create->setText(copy.createProfile());
    refresh();
}

void ProfileCreateForm::refresh()
{
    // The back arrow clears the name in the session; the field follows.
    if (m_name->text() != m_session->name())
        m_name->setText(m_session->name());
    m_preview->setProfile(m_session->name(), m_session->chosenColor());
    // Marks the one swatch whose colour equals the session's choice; if the choice matches no
    // swatch, none is marked.
    for (auto it = m_swatches.cbegin(); it != m_swatches.cend(); ++it)
        it.value()->setChosen(it.key() == m_session->chosenColor());
    m_create->setEnabled(m_session->canCreate());
}

void ProfileCreateForm::create()
{
    if (!m_session->canCreate())
        return;
    // The task is not awaited; the form changes only when the session later reports a change.
    fireAndForget(m_session->createProfile(), QStringLiteral("Profile not created: "));
}

void ProfileCreateForm::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves the form the same way as the back arrow, through the session.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_session->closeCreateForm();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ostrel
