/*
 * Keeps the reader's selected verse numbers and a keyboard cursor, and runs the actions on the
 * selection. Every change to the numbers goes through set, which emits changed only when the list
 * differs, together with the verses whose look changed. Cursor moves go through setCursor, which
 * emits cursorMoved. Each action reads the session's chapter and profile service, starts profile
 * changes without waiting, empties the selection and emits a message built from texts fetched at
 * that moment. The session's moved signal clears both the selection and the cursor.
 */
#include "app/screens/reader/verse_selection.h"

#include "app/core/async.h"
#include "app/screens/reader/reader_session.h"
#include "app/services/profiles/profile_service.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace ostrel {

VerseSelection::VerseSelection(ReaderSession *session, Texts texts, QObject *parent)
    : QObject(parent), m_session(session), m_texts(std::move(texts))
{
    connect(session, &ReaderSession::moved, this, [this] {
        clear();
        removeCursor();
    });
}

bool VerseSelection::isBookmarked(const QString &number) const
{
    // The session is a QPointer and may be gone; with no session or no profile service, no verse
    // counts as bookmarked.
    ProfileService *profiles = m_session ? m_session->profiles() : nullptr;
    return profiles && profiles->isBookmarked(m_session->referenceOf(number));
}

bool VerseSelection::allBookmarked() const
{
    if (m_numbers.isEmpty())
        return false;
    return std::all_of(m_numbers.cbegin(), m_numbers.cend(), [this](const QString &n) { return isBookmarked(n); });
}

void VerseSelection::set(QStringList numbers, const QStringList &touched)
{
    // An equal list emits nothing, so clearing an empty selection is silent.
    if (numbers == m_numbers)
        return;
    m_numbers = std::move(numbers);
    emit changed(touched);
}

void VerseSelection::toggle(const QString &number)
{
    QStringList numbers = m_numbers;
    // removeAll returns how many entries it removed. Zero means the verse was not selected, so it
    // is appended, which keeps the selection order.
    if (!numbers.removeAll(number))
        numbers.append(number);
    set(std::move(numbers), {number});
}

void VerseSelection::clear()
{
    // Clearing also forgets where an extension started, so the next extending move begins at the
    // cursor.
    m_anchor.reset();
    // The old numbers are reported as touched, since each of them loses its selected look.
    const QStringList was = m_numbers;
    set({}, was);
}

QStringList VerseSelection::chapterNumbers() const
{
    QStringList out;
    if (m_session && m_session->chapter()) {
        for (const Verse &verse : m_session->chapter()->verses)
            out.append(verse.number);
    }
    return out;
}

void VerseSelection::setCursor(std::optional<QString> cursor)
{
    if (cursor == m_cursor)
        return;
    // exchange returns the old cursor, so the signal carries both the verse it left and the verse
    // it reached.
    const std::optional<QString> from = std::exchange(m_cursor, std::move(cursor));
    emit cursorMoved(from, m_cursor);
}

void VerseSelection::placeCursor(const QString &number)
{
    m_anchor = number;
    setCursor(number);
}

void VerseSelection::removeCursor()
{
    m_anchor.reset();
    setCursor(std::nullopt);
}

bool VerseSelection::moveCursor(int steps, bool extend)
{
    if (!m_cursor)
        return false;
    const QStringList verses = chapterNumbers();
    const qsizetype at = verses.indexOf(*m_cursor);
    // A cursor on a verse that is not in the loaded chapter cannot move.
    if (at < 0)
        return false;
    // The target is held at the chapter's ends. From index 2 of 10 verses, steps −5 gives 0 and
    // steps +20 gives 9.
    const qsizetype to = std::clamp<qsizetype>(at + steps, 0, verses.size() - 1);
    if (!extend) {
        // A plain move also resets the anchor, so a later extension starts from here.
        m_anchor = verses[to];
        setCursor(verses[to]);
        return true;
    }
    // With no anchor, the extension starts at the cursor. An anchor that is not found in the
    // chapter falls back to the first verse.
    const qsizetype anchor = m_anchor ? std::max<qsizetype>(0, verses.indexOf(*m_anchor)) : at;
    m_anchor = verses[anchor];
    // The span from the anchor to the cursor is selected; what the old span held beyond the
    // new one is let go.
    const auto span = [&verses, anchor](qsizetype end) {
        QStringList out;
        // Walks from the anchor towards end in either direction, both ends included. With anchor
        // 3, old cursor 6 and new cursor 4, the old span is 3–6 and the new one 3–4, so 5 and 6
        // are unselected and touched.
        const qsizetype step = end >= anchor ? 1 : -1;
        for (qsizetype i = anchor;; i += step) {
            out.append(verses[i]);
            if (i == end)
                break;
        }
        return out;
    };
    const QStringList before = span(at);
    const QStringList after = span(to);
    QStringList numbers = m_numbers;
    QStringList touched;
    for (const QString &number : before) {
        // Only verses that were actually removed count as touched.
        if (!after.contains(number) && numbers.removeAll(number))
            touched.append(number);
    }
    for (const QString &number : after) {
        // Verses that are already selected are left alone, so a span over them neither duplicates
        // nor re-touches them.
        if (!numbers.contains(number)) {
            numbers.append(number);
            touched.append(number);
        }
    }
    // The cursor moves before the selection changes, so cursorMoved is emitted before changed.
    setCursor(verses[to]);
    set(std::move(numbers), touched);
    return true;
}

void VerseSelection::toggleAtCursor()
{
    if (!m_cursor)
        return;
    // A toggle re-anchors at the cursor, so an extension afterwards starts from this verse.
    m_anchor = m_cursor;
    toggle(*m_cursor);
}

QString VerseSelection::block(const QList<VerseLine> &lines) const
{
    return copyVerseBlock(m_session->bookName(), m_session->chapterNumber(), lines);
}

void VerseSelection::copyVerses()
{
    if (m_numbers.isEmpty() || !m_session || !m_session->chapter())
        return;
    QList<VerseLine> lines;
    // Lines follow selection order, not chapter order; a number missing from the chapter gives an
    // empty text.
    for (const QString &number : std::as_const(m_numbers)) {
        QString text;
        for (const Verse &verse : m_session->chapter()->verses) {
            if (verse.number == number)
                text = verse.plainText(); // the last verse with the number
        }
        lines.append({number, text});
    }
    const QString copied = block(lines);
    QGuiApplication::clipboard()->setText(copied);
    clear();
    // The message names the block's last line, the part after its final newline.
    emit message(m_texts().copiedReference(copied.section(QLatin1Char('\n'), -1)));
}

void VerseSelection::bookmark()
{
    ProfileService *profiles = m_session ? m_session->profiles() : nullptr;
    if (m_numbers.isEmpty() || !profiles)
        return;
    // Decided once, before the loop. If every selected verse is bookmarked, all their bookmarks
    // are removed; otherwise only the verses without a bookmark get one.
    const bool remove = allBookmarked();
    int removed = 0;
    for (const QString &number : std::as_const(m_numbers)) {
        const VerseReference reference = m_session->referenceOf(number);
        if (remove) {
            // Every bookmark of the verse: two devices that marked it leave two.
            for (const Bookmark &bookmark : profiles->bookmarksOf(reference)) {
                fireAndForget(profiles->removeBookmark(bookmark.id), QStringLiteral("Bookmark not removed: "));
                ++removed;
            }
        } else if (!profiles->getBookmark(reference)) {
            fireAndForget(profiles->addBookmark(reference), QStringLiteral("Bookmark not saved: "));
        }
    }
    // The count is taken before clear empties the selection. When removing, the message reports
    // the number of bookmarks removed, which can exceed the number of verses.
    const int selected = count();
    clear();
    const AppCopy copy = m_texts();
    emit message(remove ? copy.bookmarksRemoved(removed) : copy.bookmarked(selected));
}

void VerseSelection::applyColor(HighlightColor color)
{
    if (m_numbers.isEmpty() || !m_session)
        return;
    // With no profile service nothing is saved, yet the selection still empties and the message is
    // still sent.
    if (ProfileService *profiles = m_session->profiles()) {
        for (const QString &number : std::as_const(m_numbers))
            fireAndForget(profiles->addUnderline(m_session->referenceOf(number), color), QStringLiteral("Colour not saved: "));
    }
    const int selected = count();
    clear();
    emit message(m_texts().colored(selected));
}

void VerseSelection::removeColors()
{
    // Unlike the other actions, this also runs with an empty selection; it then saves nothing and
    // emits no message.
    if (!m_session)
        return;
    if (ProfileService *profiles = m_session->profiles()) {
        for (const QString &number : std::as_const(m_numbers))
            fireAndForget(profiles->removeUnderline(m_session->referenceOf(number)), QStringLiteral("Colour not removed: "));
    }
    clear();
}

std::optional<VerseSelection::NoteBlock> VerseSelection::takeForNote()
{
    if (!m_session || !m_session->chapter() || m_numbers.isEmpty())
        return std::nullopt;
    QStringList sorted = m_numbers;
    // The stable sort by verseSortKey picks the earliest selected verse for the reference; equal
    // keys keep their selection order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return verseSortKey(a) < verseSortKey(b); });
    const VerseReference reference = m_session->referenceOf(sorted.first());
    QList<VerseLine> lines;
    // Lines are gathered by walking the chapter, so they come in chapter order whatever order the
    // verses were selected in.
    for (const Verse &verse : m_session->chapter()->verses) {
        if (m_numbers.contains(verse.number))
            lines.append({verse.number, verse.plainText()});
    }
    NoteBlock out{block(lines), reference};
    clear();
    return out;
}

} // namespace ostrel
