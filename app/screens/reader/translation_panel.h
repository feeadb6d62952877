#pragma once

// The reader's translation panel ("translation-panel") and the area at the top of the Bible
// pane that holds it.
//
// Two rows on the highest surface container: "Translation" with a choice chip per translation
// that can be base ("translation-base-" + id) and the Done button ("translation-panel-done"),
// and "Compare" with a filter chip per offered translation other than the base
// ("translation-chip-" + id). Its texts follow the user's text size up to 1.2 times. The chips
// show the reader's list; what a press asks for goes to the reader, which answers with the new
// list (or the old one, when it refused).
//
// The area is empty while the panel is closed; opening and closing animate its height over
// 180 ms. It is at most 0.6 times the Bible pane's height and scrolls when the panel is taller.

#include "app/services/bible/shipped_translations.h"

#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVariantAnimation;

namespace ostrel {

class Chip;

class TranslationPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString &id)> setBase;
        std::function<void(const QString &id)> toggle;
        std::function<void()> done;
    };

    explicit TranslationPanel(Actions actions, QWidget *parent = nullptr);

    // The offered ids (in order), those of them that can be base, the open list, and what
    // the translations are called.
    void setTranslations(const QStringList &offered, const QStringList &baseCapable, const QStringList &open,
                         const ShippedTranslations &labels = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *makeRow(QLabel *&label, QScrollArea *&strip, QHBoxLayout *&chips);
    void rebuild();
    void orderTabs();
    void retranslate();

    Actions m_actions;
    QStringList m_offered;
    QStringList m_baseCapable;
    QStringList m_open;
    ShippedTranslations m_labels;
    QLabel *m_baseLabel = nullptr;
    QLabel *m_compareLabel = nullptr;
    QScrollArea *m_baseStrip = nullptr;
    QScrollArea *m_compareStrip = nullptr;
    QHBoxLayout *m_baseChips = nullptr;
    QHBoxLayout *m_compareChips = nullptr;
    QToolButton *m_done = nullptr;
    QList<Chip *> m_chips;
};

class TranslationPanelArea : public QScrollArea {
    Q_OBJECT
public:
    // Takes the panel as its child.
    TranslationPanelArea(TranslationPanel *panel, bool reducedMotion, QWidget *parent = nullptr);

    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    // The height the area takes in a Bible pane this high.
    void setPaneHeight(int height);
    TranslationPanel *panel() const { return m_panel; }

private:
    int targetHeight() const;
    void applyHeight(int height);

    TranslationPanel *m_panel;
    bool m_reducedMotion;
    bool m_open = false;
    int m_paneHeight = 0;
    QVariantAnimation *m_animation;
};

} // namespace ostrel
