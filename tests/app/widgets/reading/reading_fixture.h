#pragma once

// A shown window with the English texts, the shipped Bible index (for the book names), and a
// profile service with an active profile on a temporary folder; the clock is a manual one, so
// the note pane's one-second timer runs when the test moves it.

#include "app/core/asset_source.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/note_text_controller.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/note/note_text_field.h"
#include "app/widgets/reading/note_companion.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/manual_clock.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace ostrel::test {

inline const VerseReference kGen1_1{"gen", 1, "1"};
inline const VerseReference kGen1_3{"gen", 1, "3"};
inline const VerseReference kJhn3_16{"jhn", 3, "16"};
inline const NotePassage kGenesis1{"gen", 1, "Genesis 1"};

class ReadingTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        runTask(bible.loadIndex());
        runTask(profiles.initialize());
        const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
        runTask(profiles.selectProfile(made.id));
        settle();
        window->resize(600, 600);
        (new QVBoxLayout(window))->setContentsMargins(0, 0, 0, 0);
        noteSaves = std::make_unique<QSignalSpy>(&profiles, &ProfileService::partsChanged);
    }

    void TearDown() override
    {
        delete pane;
        settle();
        KitTest::TearDown();
    }

    // A note pane for the passage, made and shown in the window.
    NoteCompanion *openPane(std::optional<Note> note = std::nullopt, NotePassage passage = kGenesis1)
    {
        delete pane;
        opened.clear();
        NoteCompanion::Inputs inputs;
        inputs.profiles = &profiles;
        inputs.passage = std::move(passage);
        inputs.note = std::move(note);
        inputs.onOpenReference = [this](const VerseReference &reference) { opened.append(reference); };
        inputs.bible = &bible;
        inputs.clock = &clock;
        pane = new NoteCompanion(std::move(inputs), window);
        window->layout()->addWidget(pane);
        pane->show();
        drainEvents();
        settle();
        noteSaves->clear();
        return pane;
    }

    NoteTextField *field() const { return pane->findChild<NoteTextField *>("note-body"); }

    // Types at the end of the note's text as a user would, the clock moving `gap` after each key.
    void type(const QString &text, std::chrono::milliseconds gap = std::chrono::milliseconds(0))
    {
        field()->setFocus();
        QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
        for (const QChar c : text) {
            if (c == u'\n')
                QTest::keyClick(field(), Qt::Key_Return);
            else
                QTest::keyClicks(field(), QString(c));
            if (gap.count() > 0)
                clock.advance(gap);
        }
    }

    // One mouse stroke on the note page through the points (in its text field's viewport), as
    // a user draws with the pen.
    void draw(const QList<QPointF> &points)
    {
        QWidget *viewport = field()->viewport();
        auto send = [viewport](QEvent::Type type, QPointF at) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, viewport->mapTo(viewport->window(), at.toPoint()), viewport->mapToGlobal(at),
                              button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            send(QEvent::MouseMove, points[i]);
        send(QEvent::MouseButtonRelease, points.last());
    }

    void drawStroke(QPointF from, QPointF to)
    {
        QList<QPointF> points;
        for (int i = 0; i <= 8; ++i)
            points.append(from + (to - from) * (i / 8.0));
        draw(points);
    }

    void click(const QString &key)
    {
        auto *button = pane->findChild<QAbstractButton *>(key);
        ASSERT_TRUE(button) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Lets the profile's saves reach the disk and tell their listeners.
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return profiles.saveState().status != SaveState::Status::saving; }));
        drainEvents();
    }

    // How many saves of notes the profile has told of since the pane opened.
    int savedNotes()
    {
        settle();
        int count = 0;
        for (const QList<QVariant> &args : std::as_const(*noteSaves))
            count += args.at(0).value<ProfileService::Changes>().testFlag(ProfileService::Change::notes);
        return count;
    }

    std::optional<Note> storedNote(const QString &id) const
    {
        for (const Note &note : profiles.notes()) {
            if (note.id == id)
                return note;
        }
        return std::nullopt;
    }

    ManualClock clock;
    QTemporaryDir dir;
    FileAssetSource assets{QStringLiteral(OSTREL_SOURCE_DIR)};
    BibleService bible{&assets};
    ProfileService profiles{dir.path(), &bible};
    std::unique_ptr<QSignalSpy> noteSaves;
    NoteCompanion *pane = nullptr;
    QList<VerseReference> opened;
};

} // namespace ostrel::test
