#pragma once

// The verses selected in a reader's base translation, and the actions on them: copy the
// verses, bookmark them (or remove their bookmarks), colour them (or remove the colour), and
// take them for the note. Each action empties the selection, then says what it did
// (message()). Profile changes are started without waiting; the service saves, then notifies.
//
// The numbers are kept in the order they were selected. The selection empties whenever the
// session moves to another chapter or passage; a change of translations keeps it.
//
// A verse cursor serves the keyboard: placed on a verse, moved up and down the chapter's
// verses, it selects or unselects the verse it stands on, or (extending) every verse from
// where the extension began to where it stands now.

#include "app/l10n/app_copy.h"
#include "app/models/highlight_color.h"
#include "app/models/verse_block.h"
#include "app/models/verse_reference.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace ostrel {

class ReaderSession;

class VerseSelection : public QObject {
    Q_OBJECT
public:
    // The texts of the messages, in the current language, asked for at each message.
    using Texts = std::function<AppCopy()>;

    VerseSelection(ReaderSession *session, Texts texts, QObject *parent = nullptr);

    const QStringList &numbers() const { return m_numbers; }
    bool isEmpty() const { return m_numbers.isEmpty(); }
    int count() const { return int(m_numbers.size()); }
    bool contains(const QString &number) const { return m_numbers.contains(number); }

    bool isBookmarked(const QString &number) const;
    // Whether every selected verse is bookmarked (no when none is selected): the bookmark
    // action then removes.
    bool allBookmarked() const;

    void toggle(const QString &number);
    void clear();

    // The keyboard's verse cursor: none until placed.
    const std::optional<QString> &cursor() const { return m_cursor; }
    void placeCursor(const QString &number);
    // Moves the cursor by `steps` verses (held at the chapter's ends); extending selects the
    // verses from the extension's start to the cursor, and unselects those it passed back
    // over. False when there is no cursor.
    bool moveCursor(int steps, bool extend);
    // Selects or unselects the verse under the cursor.
    void toggleAtCursor();
    void removeCursor();

    // The actions. Nothing happens while nothing is selected or no chapter is loaded.
    void copyVerses();
    void bookmark();
    void applyColor(HighlightColor color);
    void removeColors();
    struct NoteBlock {
        QString block;           // the verses as copied, in chapter order
        VerseReference reference; // the first of them, to link
    };
    // The selected verses for the note; the selection empties.
    std::optional<NoteBlock> takeForNote();

signals:
    // The selection changed; `numbers` are the verses whose look changed.
    void changed(const QStringList &numbers);
    // The cursor moved, came or went; the verses it left and reached.
    void cursorMoved(const std::optional<QString> &from, const std::optional<QString> &to);
    // What an action did, for a message.
    void message(const QString &text);

private:
    QStringList chapterNumbers() const;
    void set(QStringList numbers, const QStringList &touched);
    void setCursor(std::optional<QString> cursor);
    QString block(const QList<VerseLine> &lines) const;

    QPointer<ReaderSession> m_session;
    Texts m_texts;
    QStringList m_numbers;
    std::optional<QString> m_cursor;
    std::optional<QString> m_anchor; // where an extension starts
};

} // namespace ostrel
