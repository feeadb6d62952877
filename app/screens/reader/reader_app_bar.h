#pragma once

// The reader's app bar: 48 high on the surface colour, its texts not scaled by the user's text
// size. From left to right: the back button ("reader-back") while the page can go back, the
// book list toggle ("reader-panel-toggle", marked while the books show) on wide windows, the
// translation button, the passage button ("reader-passage") taking the remaining width, home
// ("reader-home"), the note button ("reader-open-note", marked while the note pane is open)
// and the menu ("reader-menu"), whose entries are asked for each time it opens.

#include "app/widgets/kit/kit_button.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <QMenu>
class QToolButton;

namespace ostrel {

class TranslationButton;

// The passage: the book's name and the chapter, size 20, weight 600, and a drop-down arrow.
class PassageButton : public KitButton {
    Q_OBJECT
public:
    explicit PassageButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An icon button that can show itself as selected, on the primary container.
class ToggleIconButton : public KitButton {
    Q_OBJECT
public:
    ToggleIconButton(const QString &key, const QString &icon, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    bool m_selected = false;
};

class ReaderAppBar : public QWidget {
    Q_OBJECT
public:
    struct MenuEntry {
        QString value; // what the reader does: "chapter", "book", "copy-chapter", "toggle-read"
        QString text;
        QString key;
    };

    struct Actions {
        std::function<void()> back;
        std::function<void()> togglePanel;
        std::function<void()> toggleTranslations;
        std::function<void()> openPicker;
        std::function<void()> home;
        std::function<void()> openNote;
        std::function<QList<MenuEntry>()> menuEntries;
        std::function<void(const QString &value)> menuAction;
    };

    explicit ReaderAppBar(Actions actions, QWidget *parent = nullptr);

    void setCanGoBack(bool canGoBack);
    // The toggle shows on wide windows only; its look follows the book list.
    void setWide(bool wide, bool bookListHidden);
    void setPassage(const QString &text);
    void setNoteOpen(bool open);

    TranslationButton *translationButton() const { return m_translations; }
    PassageButton *passageButton() const { return m_passage; }
    // The menu while it is open (built anew each time), or nullptr.
    QMenu *menu() const { return m_menu; }
    void openMenu();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();

    Actions m_actions;
    QToolButton *m_back;
    ToggleIconButton *m_panelToggle;
    TranslationButton *m_translations;
    PassageButton *m_passage;
    QToolButton *m_home;
    ToggleIconButton *m_note;
    QToolButton *m_menuButton;
    QPointer<QMenu> m_menu;
    bool m_bookListHidden = false;
};

} // namespace ostrel
