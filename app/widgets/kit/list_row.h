#pragma once

// A list row: an optional leading icon, a title with an optional subtitle under it, and an
// optional control at its end. A row with an action is a button: a click anywhere on it (but
// on its end control), Return or Space runs clicked(), and it takes the focus by Tab and shows
// it. A row without an action only shows its texts.
//
//   auto *row = new ListRow(QStringLiteral("drawer-language"), QStringLiteral("language"), copy.uiLanguage());
//   row->setSubtitle(copy.languageName(language));
//   connect(row, &ListRow::clicked, this, [this] { chooseLanguage(); });
//
// Keys of its parts: "list-row-title", "list-row-subtitle", "list-row-icon".

#include "app/widgets/kit/kit_button.h"

class QHBoxLayout;
class QLabel;

namespace ostrel {

class ListRow : public KitButton {
    Q_OBJECT
public:
    // `icon` names a Material icon; empty for none.
    explicit ListRow(const QString &key, const QString &icon, const QString &title, const QString &subtitle = {},
                     QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QString title() const;
    QString subtitle() const;
    void setTitle(const QString &title);
    // An empty subtitle hides its line.
    void setSubtitle(const QString &subtitle);
    // Puts the control at the row's end (taken over), replacing an earlier one.
    void setTrailing(QWidget *trailing);
    QWidget *trailing() const { return m_trailing; }
    // Whether the row has an action (true unless set): only then it reacts and takes focus.
    void setInteractive(bool interactive);
    bool isInteractive() const { return m_interactive; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QHBoxLayout *m_row = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_trailing = nullptr;
    bool m_interactive = true;
};

} // namespace ostrel
