/*
 * Holds one note's editable state apart from the widgets and turns it into profile service calls.
 * The constructor opens the note as a sheet in a NoteTextController and copies its ink and photos;
 * after that, each controller change, ink change and photo change sets the dirty flag. save()
 * either adds a new note once and remembers it, or applies the editor's content to the stored
 * copy, and clears the flag. addPhotoFile checks a file step by step before appending it through
 * setPhotos. Each lookup of the stored note searches the profile's current note list again.
 */
#include "app/screens/notes/note_editor_session.h"

#include "app/core/async.h"
#include "app/core/clock.h"
#include "app/l10n/app_copy.h"
#include "app/models/note_spans.h"
#include "app/models/note_text.h"
#include "app/models/note_text_controller.h"
#include "app/services/profiles/profile_service.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace ostrel {

namespace {

// Passed with every fireAndForget call, so each background save, add or delete carries this
// prefix.
const QString kLogPrefix = QStringLiteral("Note editor: ");

std::optional<Handwriting> nonEmpty(const std::optional<Handwriting> &ink)
{
    // Ink that reports itself empty becomes none, so the session never holds an empty ink.
    return ink && !ink->isEmpty() ? ink : std::nullopt;
}

// Whether the bytes are a photo the note page can draw: one of the formats the picker offers,
// told by the content (never the file name), that decodes whole. An SVG is no photo, whatever
// image plugins this machine has: the note goes to other devices too.
bool isNotePicture(const QByteArray &bytes)
{
    // Both spellings of jpeg and tiff are listed, so either name the reader reports will match.
    static const QList<QByteArray> kFormats{"png", "jpeg", "jpg", "bmp", "gif", "webp", "tiff", "tif"};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    // No file name or format is given, so the reader works out the format from the bytes.
    QImageReader reader(&buffer);
    if (!kFormats.contains(reader.format().toLower()))
        return false;
    QImage image;
    // Decoding must succeed and give a non-null image; a cut-off file that still has a valid
    // header is refused here.
    return reader.read(&image) && !image.isNull();
}

} // namespace

NoteEditorSession::NoteEditorSession(ProfileService *profiles, Clock *clock, std::optional<Note> note,
                                     QObject *parent)
    : QObject(parent), m_profiles(profiles), m_clock(clock), m_input(std::move(note))
{
    // Without a note, the editor starts on an empty sheet.
    const NoteSheet sheet = m_input ? openNoteSheet(m_input->content, m_input->spans, m_input->title) : NoteSheet{};
    m_controller = new NoteTextController(sheet.text, sheet.spans, this);
    if (m_input) {
        m_ink = nonEmpty(m_input->ink);
        m_photos = m_input->photos;
    }
    // The caret starts at the end, where writing goes on; placing it is no change of the note.
    m_controller->setSelection(TextSelection::collapsed(int(m_controller->text().size())));
    // A move of the caret alone counts as a change too.
    connect(m_controller, &NoteTextController::valueChanged, this, &NoteEditorSession::markChanged);
}

NoteEditorSession::~NoteEditorSession() = default;

void NoteEditorSession::setInk(const Handwriting &ink)
{
    m_ink = nonEmpty(ink);
    markChanged();
}

void NoteEditorSession::setPhotos(QList<NotePhoto> photos)
{
    m_photos = std::move(photos);
    markChanged();
    emit photosChanged();
}

void NoteEditorSession::markChanged()
{
    setDirty(true);
}

void NoteEditorSession::setDirty(bool dirty)
{
    // Only a real change emits, so listeners see each flip once.
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

std::optional<Note> NoteEditorSession::storedNote(const QString &id) const
{
    if (!m_profiles)
        return std::nullopt;
    // Without a profile service there is nothing stored; otherwise the notes are searched in order
    // by id, and the first match wins.
    const QList<Note> notes = m_profiles->notes();
    const auto it = std::find_if(notes.begin(), notes.end(), [&id](const Note &n) { return n.id == id; });
    return it == notes.end() ? std::nullopt : std::optional<Note>(*it);
}

std::optional<Note> NoteEditorSession::latestNote() const
{
    const std::optional<Note> current = currentNote();
    if (!current)
        return std::nullopt;
    const std::optional<Note> stored = storedNote(current->id);
    // When the note is not stored, for example a created note whose add has not landed or one
    // deleted elsewhere, the session's own copy is returned.
    return stored ? stored : current;
}

NoteEditorSession::SaveOutcome NoteEditorSession::save(bool checkEmpty)
{
    const QString text = m_controller->text();
    const QString title = firstLineTitle(text);
    const std::optional<Handwriting> ink = nonEmpty(m_ink);
    // Text counts as empty after trimming. Example: text "  " with one photo is still saved.
    if (checkEmpty && text.trimmed().isEmpty() && !ink && m_photos.isEmpty())
        return SaveOutcome::empty;
    // The spans are fitted to the text they will be stored with.
    const QList<NoteSpan> spans = normalizeSpans(text, m_controller->spans());

    const std::optional<Note> target = currentNote();
    // With neither a created nor an opened note, this is the first save of a new note; m_created
    // makes currentNote return it, so later saves take the update branch.
    if (!target) {
        Note note = Note::create(text, title, {.spans = spans, .ink = ink, .photos = m_photos});
        m_created = note;
        setDirty(false);
        // Without a profile service the note is still remembered as created and the flag cleared.
        if (m_profiles)
            fireAndForget(m_profiles->addNote(std::move(note)), kLogPrefix);
        return SaveOutcome::added;
    }
    const std::optional<Note> stored = storedNote(target->id);
    // The flag is cleared even when the note is gone, so the screen's later save paths do not try
    // again.
    setDirty(false);
    if (!stored)
        return SaveOutcome::gone;
    // The stored note's links stay: they may have grown elsewhere while the editor was open.
    Note updated = stored->copyWith(title, text, spans, std::make_optional(ink), std::nullopt, m_photos);
    // Keeps currentNote in step with the latest save of a note this session created.
    if (m_created)
        m_created = updated;
    fireAndForget(m_profiles->updateNote(std::move(updated)), kLogPrefix);
    return SaveOutcome::updated;
}

NoteEditorSession::PhotoOutcome NoteEditorSession::addPhotoFile(const QString &path)
{
    const QFileInfo info(path);
    // A missing path or a directory counts as unreadable.
    if (!info.isFile())
        return PhotoOutcome::unreadable;
    // The size on disk is checked before the file is opened.
    if (info.size() > kMaxPhotoBytes)
        return PhotoOutcome::tooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PhotoOutcome::unreadable;
    // The file may have grown since it was looked at: read one byte past the limit at most.
    const QByteArray bytes = file.read(kMaxPhotoBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return PhotoOutcome::unreadable;
    // Example: a file listed at 120000 bytes that has since grown to 150000 reads as 120001 bytes
    // and is refused as too large.
    if (bytes.size() > kMaxPhotoBytes)
        return PhotoOutcome::tooLarge;
    if (!isNotePicture(bytes))
        return PhotoOutcome::notPicture;

    NotePhoto photo;
    // The clock's current microsecond count becomes the photo's id.
    photo.id = QString::number(m_clock->nowMicros());
    photo.x = kPhotoX;
    // Each photo goes below the ones already there: with two photos, the third sits at 2 × 0.55 +
    // 0.25 = 1.35 page widths from the top.
    photo.y = double(m_photos.size()) * kPhotoStep + kPhotoTop;
    photo.width = kPhotoWidth;
    photo.height = kPhotoHeight;
    photo.dataBase64 = QString::fromLatin1(bytes.toBase64());
    QList<NotePhoto> photos = m_photos;
    photos.append(photo);
    // Going through setPhotos marks the session changed and emits photosChanged.
    setPhotos(std::move(photos));
    return PhotoOutcome::added;
}

QString NoteEditorSession::sheetText(const AppCopy &copy) const
{
    const QString trimmed = m_controller->text().trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return m_ink && !m_ink->isEmpty() ? copy.handwriting() : copy.notes();
}

NoteEditorSession::Passage NoteEditorSession::biblePassage(const std::optional<Note> &saved) const
{
    // Without a saved note, there are no links to follow.
    const QList<VerseReference> linked = saved ? saved->linkedVerses.value_or(QList<VerseReference>{})
                                               : QList<VerseReference>{};
    if (!linked.isEmpty())
        return {linked.first().bookId, linked.first().chapter};
    // The active profile's last reading position is used when the note links no verse.
    const std::shared_ptr<const ProfileData> data = m_profiles ? m_profiles->activeData() : nullptr;
    if (data && data->lastPosition)
        return {data->lastPosition->bookId, data->lastPosition->chapter};
    return {QStringLiteral("gen"), 1};
}

void NoteEditorSession::deleteNote()
{
    if (!m_input)
        return;
    // The flag is cleared before the delete, so no later save writes the note back.
    setDirty(false);
    if (m_profiles)
        fireAndForget(m_profiles->deleteNote(m_input->id), kLogPrefix);
}

} // namespace ostrel
