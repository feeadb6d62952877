#pragma once

// A note's ink and photos, read from the stored profile only when first used (deferred.h), with
// the ways of the plain types they stand for: the ink behaves as a std::optional<Handwriting>,
// the photos as a QList<NotePhoto>. Reading through a const note never changes what is stored;
// changing one through a non-const note makes it the note's own.

#include "app/models/deferred.h"
#include "app/models/handwriting.h"
#include "app/models/note_photo.h"

#include <QList>

#include <initializer_list>
#include <optional>

namespace ostrel {

class NoteInk {
public:
    using Value = std::optional<Handwriting>;

    NoteInk() = default;
    NoteInk(Value ink) : m_ink(std::move(ink)) {}                       // NOLINT: as a std::optional
    NoteInk(Handwriting ink) : m_ink(Value(std::move(ink))) {}          // NOLINT
    NoteInk(std::nullopt_t) {}                                          // NOLINT
    static NoteInk stored(Deferred<Value>::Fetch fetch, Deferred<Value>::Read read)
    {
        NoteInk out;
        out.m_ink = Deferred<Value>::stored(std::move(fetch), std::move(read), QStringLiteral("A note's ink"));
        return out;
    }

    NoteInk &operator=(Value ink)
    {
        m_ink.set(std::move(ink));
        return *this;
    }
    NoteInk &operator=(Handwriting ink) { return *this = Value(std::move(ink)); }
    NoteInk &operator=(std::nullopt_t) { return *this = Value(); }

    const Value &get() const { return m_ink.get(); }
    operator const Value &() const { return get(); } // NOLINT: reads as the plain optional

    bool has_value() const { return get().has_value(); }
    explicit operator bool() const { return has_value(); }
    const Handwriting *operator->() const { return &*get(); }
    Handwriting *operator->() { return &*m_ink.edit(); }
    const Handwriting &operator*() const { return *get(); }
    Handwriting &operator*() { return *m_ink.edit(); }
    const Handwriting &value() const { return get().value(); }
    Handwriting &value() { return m_ink.edit().value(); }
    Handwriting value_or(const Handwriting &other) const { return get().value_or(other); }
    void reset() { m_ink.set(Value()); }
    template <class... Args>
    Handwriting &emplace(Args &&...args)
    {
        return m_ink.edit().emplace(std::forward<Args>(args)...);
    }

    // Whether this ink still stands for what is stored (not read, or read and unchanged).
    bool isStored() const { return m_ink.isStored(); }
    // Whether both are the same stored or given value, without reading it.
    bool sameAs(const NoteInk &other) const { return m_ink.sameAs(other.m_ink); }

    bool operator==(const NoteInk &other) const { return m_ink == other.m_ink; }
    bool operator==(const Value &other) const { return get() == other; }
    bool operator==(const Handwriting &other) const { return get() == other; }

private:
    Deferred<Value> m_ink;
};

class NotePhotos {
public:
    using Value = QList<NotePhoto>;
    using value_type = NotePhoto;
    using const_iterator = Value::const_iterator;
    using iterator = Value::iterator;

    NotePhotos() = default;
    NotePhotos(Value photos) : m_photos(std::move(photos)) {}                          // NOLINT: as a QList
    NotePhotos(std::initializer_list<NotePhoto> photos) : m_photos(Value(photos)) {}   // NOLINT
    static NotePhotos stored(Deferred<Value>::Fetch fetch, Deferred<Value>::Read read)
    {
        NotePhotos out;
        out.m_photos = Deferred<Value>::stored(std::move(fetch), std::move(read), QStringLiteral("A note's photos"));
        return out;
    }

    NotePhotos &operator=(Value photos)
    {
        m_photos.set(std::move(photos));
        return *this;
    }
    NotePhotos &operator=(std::initializer_list<NotePhoto> photos) { return *this = Value(photos); }

    const Value &get() const { return m_photos.get(); }
    operator const Value &() const { return get(); } // NOLINT: reads as the plain list

    qsizetype size() const { return get().size(); }
    qsizetype count() const { return get().size(); }
    qsizetype length() const { return get().size(); }
    bool isEmpty() const { return get().isEmpty(); }
    bool empty() const { return get().isEmpty(); }
    const_iterator begin() const { return get().begin(); }
    const_iterator end() const { return get().end(); }
    const_iterator cbegin() const { return get().cbegin(); }
    const_iterator cend() const { return get().cend(); }
    const_iterator constBegin() const { return get().constBegin(); }
    const_iterator constEnd() const { return get().constEnd(); }
    iterator begin() { return m_photos.edit().begin(); }
    iterator end() { return m_photos.edit().end(); }
    const NotePhoto &operator[](qsizetype i) const { return get()[i]; }
    NotePhoto &operator[](qsizetype i) { return m_photos.edit()[i]; }
    const NotePhoto &at(qsizetype i) const { return get().at(i); }
    const NotePhoto &first() const { return get().first(); }
    const NotePhoto &last() const { return get().last(); }
    const NotePhoto &front() const { return get().front(); }
    const NotePhoto &back() const { return get().back(); }
    NotePhoto &first() { return m_photos.edit().first(); }
    NotePhoto &last() { return m_photos.edit().last(); }
    bool contains(const NotePhoto &photo) const { return get().contains(photo); }
    qsizetype indexOf(const NotePhoto &photo) const { return get().indexOf(photo); }

    void append(NotePhoto photo) { m_photos.edit().append(std::move(photo)); }
    void append(const Value &photos) { m_photos.edit().append(photos); }
    void push_back(NotePhoto photo) { append(std::move(photo)); }
    void prepend(NotePhoto photo) { m_photos.edit().prepend(std::move(photo)); }
    void insert(qsizetype i, NotePhoto photo) { m_photos.edit().insert(i, std::move(photo)); }
    void replace(qsizetype i, NotePhoto photo) { m_photos.edit().replace(i, std::move(photo)); }
    void removeAt(qsizetype i) { m_photos.edit().removeAt(i); }
    void removeFirst() { m_photos.edit().removeFirst(); }
    void removeLast() { m_photos.edit().removeLast(); }
    NotePhoto takeAt(qsizetype i) { return m_photos.edit().takeAt(i); }
    NotePhoto takeFirst() { return m_photos.edit().takeFirst(); }
    NotePhoto takeLast() { return m_photos.edit().takeLast(); }
    template <class Pred>
    qsizetype removeIf(Pred pred)
    {
        return m_photos.edit().removeIf(pred);
    }
    void reserve(qsizetype n) { m_photos.edit().reserve(n); }
    void clear() { m_photos.set(Value()); }

    // Whether these photos still stand for what is stored (not read, or read and unchanged).
    bool isStored() const { return m_photos.isStored(); }
    // Whether both are the same stored or given value, without reading it.
    bool sameAs(const NotePhotos &other) const { return m_photos.sameAs(other.m_photos); }

    bool operator==(const NotePhotos &other) const { return m_photos == other.m_photos; }
    bool operator==(const Value &other) const { return get() == other; }

private:
    Deferred<Value> m_photos;
};

} // namespace ostrel
