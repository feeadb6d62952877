#pragma once

// The bar of actions on the selected verses ("verse-actions"), over the chapter bar while
// verses are selected: the count and a clear button, then four actions of equal width: copy
// ("verse-copy"), bookmark or remove the bookmarks ("verse-bookmark"), colour
// ("verse-color") and add to the note ("verse-add-note"). Its texts follow the user's text
// size up to 1.3 times.

#include "app/widgets/kit/kit_button.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace ostrel {

// One action: an icon in the primary colour over a one-line label, cut with an ellipsis.
class VerseActionButton : public KitButton {
    Q_OBJECT
public:
    VerseActionButton(const QString &key, const QString &icon, QWidget *parent = nullptr);

    void setIconName(const QString &icon);
    QString iconName() const { return m_icon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
};

class VerseActionBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> clear;
        std::function<void()> copy;
        std::function<void()> bookmark;
        std::function<void()> color;
        std::function<void()> addToNote;
    };

    explicit VerseActionBar(Actions actions, QWidget *parent = nullptr);

    // The count, and whether the bookmark action removes (all selected are bookmarked).
    void setState(int count, bool allBookmarked);

    QLabel *countLabel() const { return m_count; }
    VerseActionButton *bookmarkButton() const { return m_bookmark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();

    QLabel *m_count;
    QToolButton *m_clear;
    VerseActionButton *m_copy;
    VerseActionButton *m_bookmark;
    VerseActionButton *m_color;
    VerseActionButton *m_addToNote;
    int m_selected = 0;
    bool m_allBookmarked = false;
};

} // namespace ostrel
