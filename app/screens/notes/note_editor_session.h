#pragma once

// The note editor's state and rules, apart from its widgets: the text (a NoteTextController),
// the ink, the photos, the note it edits or has added, and whether there are unsaved changes.
//
// Saving starts from the note as stored now, as the note pane beside the reader does: the
// editor writes the text, title, spans, ink and photos onto it and keeps the rest, so verses
// linked elsewhere while the editor was open (the pane in another tab, a sync) stay linked,
// and a note deleted meanwhile is not brought back. A new note is added once; later saves
// update the note that first save added.
//
// Every save goes to the profile service without waiting: the service changes its data at
// once and writes in the background.

#include "app/models/handwriting.h"
#include "app/models/note.h"
#include "app/models/note_photo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace ostrel {

class AppCopy;
class Clock;
class NoteTextController;
class ProfileService;

class NoteEditorSession : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPhotoBytes = 120000;
    // Where new photos go, in page widths: each one 0.55 below the one before.
    static constexpr double kPhotoX = 0.08;
    static constexpr double kPhotoTop = 0.25;
    static constexpr double kPhotoStep = 0.55;
    static constexpr double kPhotoWidth = 0.7;
    static constexpr double kPhotoHeight = 0.5;

    enum class SaveOutcome {
        added,   // a new note went to the profile
        updated, // the note was updated
        empty,   // nothing to save: no text, no ink, no photo
        gone,    // the note is no longer stored (deleted elsewhere): nothing saved
    };
    enum class PhotoOutcome {
        added,
        tooLarge,
        unreadable, // missing, or not readable
        notPicture, // not an image of the formats the picker offers, or damaged
    };

    struct Passage {
        QString bookId;
        int chapter = 1;
        bool operator==(const Passage &) const = default;
    };

    // `clock` names the photos added.
    NoteEditorSession(ProfileService *profiles, Clock *clock, std::optional<Note> note, QObject *parent = nullptr);
    ~NoteEditorSession() override;

    NoteTextController *controller() const { return m_controller; }
    // Opened without a note.
    bool isNew() const { return !m_input; }
    const std::optional<Note> &inputNote() const { return m_input; }
    const std::optional<Note> &createdNote() const { return m_created; }
    // The note as last saved (or as opened): the created note, else the input note.
    std::optional<Note> currentNote() const { return m_created ? m_created : m_input; }
    // That note as the profile holds it now (links made elsewhere included), else as above.
    std::optional<Note> latestNote() const;

    // None whenever it would be empty.
    const std::optional<Handwriting> &ink() const { return m_ink; }
    const QList<NotePhoto> &photos() const { return m_photos; }
    bool isDirty() const { return m_dirty; }

    void setInk(const Handwriting &ink);
    void setPhotos(QList<NotePhoto> photos);
    void markChanged();

    // Saves what the editor holds. With `checkEmpty` off (showing the note with the Bible) an
    // empty note is saved too.
    SaveOutcome save(bool checkEmpty = true);

    // Adds the image file as a photo below the others, as it is, once it has decoded whole as
    // a picture the note page draws. The file is read only when it is at most kMaxPhotoBytes,
    // and never more than one byte past that.
    PhotoOutcome addPhotoFile(const QString &path);

    // What copying and sharing give: the trimmed text, else the handwriting word when there
    // is ink, else the notes word.
    QString sheetText(const AppCopy &copy) const;

    // Where the reader opens for the saved note: its first linked verse's chapter, else the
    // last reading position, else Genesis 1.
    Passage biblePassage(const std::optional<Note> &saved) const;

    // Deletes the input note (the service records the deletion); nothing for a new note.
    void deleteNote();

signals:
    void dirtyChanged(bool dirty);
    void photosChanged();

private:
    void setDirty(bool dirty);
    std::optional<Note> storedNote(const QString &id) const;

    QPointer<ProfileService> m_profiles;
    Clock *m_clock;
    std::optional<Note> m_input;
    std::optional<Note> m_created;
    NoteTextController *m_controller;
    std::optional<Handwriting> m_ink;
    QList<NotePhoto> m_photos;
    bool m_dirty = false;
};

} // namespace ostrel
