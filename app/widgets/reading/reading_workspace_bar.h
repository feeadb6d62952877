#pragma once

// The thin bar over the note pane: the Bible toggle, the title and the close button.
//
// Keys: "readingBibleToggle", "readingNoteClose".

#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

namespace ostrel {

class ElidedLabel;

class ReadingWorkspaceBar : public QWidget {
    Q_OBJECT
public:
    struct Labels {
        QString hideBible; // the toggle's tooltip while the Bible shows
        QString showBible; // and while it is hidden
        QString close;
        QString title;

        bool operator==(const Labels &) const = default;
    };

    ReadingWorkspaceBar(Labels labels, std::function<void()> onToggleBible, std::function<void()> onClose,
                        QWidget *parent = nullptr);

    void setLabels(const Labels &labels);
    void setBibleVisible(bool visible);
    // A hairline along the top edge, where the bar sits below the Bible pane.
    void setLineAbove(bool line);

    QString title() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *makeButton(const QString &key, std::function<void()> action);
    void refresh();

    Labels m_labels;
    bool m_bibleVisible = true;
    bool m_lineAbove = false;
    QToolButton *m_toggle;
    ElidedLabel *m_title;
    QToolButton *m_close;
};

} // namespace ostrel
