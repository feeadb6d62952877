#pragma once

// Reading large stored JSON fast (a profile's data): simdjson's parser behind the same strict
// access as json.h, so a record's reader is written once for both (a template over the JSON
// type). A FastJson is a view into its FastJsonDocument and is valid while the document lives.
//
//   FastJsonDocument doc(bytes, key);     // throws JsonSyntaxError on text the parser refuses
//   ProfileData data = ProfileData::fromJson(doc.root());
//
// Like every reader, it refuses text nested deeper than json::kMaxDepth.
// The parser refuses a little that the careful reader takes (integers beyond 64 bits):
// callers that must give the careful reader's verdict fall back to it on a JsonSyntaxError.

#include "app/core/json_types.h"

#include <QByteArray>
#include <QString>

#include <simdjson.h>

#include <optional>
#include <string_view>

namespace ostrel {

class FastJson {
    using Type = simdjson::dom::element_type;

public:
    FastJson() = default;
    explicit FastJson(simdjson::dom::element element) : m_element(element) {}

    bool is_null() const { return m_element.type() == Type::NULL_VALUE; }
    bool is_object() const { return m_element.type() == Type::OBJECT; }
    bool is_array() const { return m_element.type() == Type::ARRAY; }
    bool is_string() const { return m_element.type() == Type::STRING; }
    bool is_boolean() const { return m_element.type() == Type::BOOL; }
    bool is_number_integer() const
    {
        const Type t = m_element.type();
        return t == Type::INT64 || t == Type::UINT64;
    }
    bool is_number() const { return is_number_integer() || m_element.type() == Type::DOUBLE; }

    // The values, read as the careful reader reads them; the type must have been checked.
    QString text() const;
    qint64 integer() const;
    double number() const;
    bool boolean() const { return bool(m_element); }

    // Items of an array or fields of an object.
    size_t size() const;
    // The value of an object's field; none when the key is absent.
    std::optional<FastJson> field(std::string_view key) const;
    // An array's item, found by walking the array: for short arrays.
    FastJson operator[](size_t index) const;

    class Iterator {
    public:
        explicit Iterator(simdjson::dom::array::iterator it) : m_it(it) {}
        FastJson operator*() const { return FastJson(*m_it); }
        Iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return m_it != other.m_it; }
        bool operator==(const Iterator &other) const { return !(*this != other); }

    private:
        simdjson::dom::array::iterator m_it;
    };
    // An array's items.
    Iterator begin() const;
    Iterator end() const;

private:
    simdjson::dom::element m_element;
};

// Reads many small texts one after the other with one parser, whose memory is used again.
class FastJsonReader {
public:
    FastJsonReader();
    // `utf8` must have simdjson::SIMDJSON_PADDING bytes of room after its end (reserve them).
    // Throws JsonSyntaxError naming `source` when the parser refuses it. The view is valid until
    // the next read.
    FastJson read(const QByteArray &utf8, const QString &source = {});

private:
    simdjson::dom::parser m_parser;
};

class FastJsonDocument {
public:
    // Parses the text, without a copy when it has simdjson's padding free after its end.
    // Throws JsonSyntaxError naming `source` when the parser refuses it.
    explicit FastJsonDocument(const QByteArray &utf8, const QString &source = {});
    FastJsonDocument(const FastJsonDocument &) = delete; // views point into it
    FastJsonDocument &operator=(const FastJsonDocument &) = delete;

    FastJson root() const { return FastJson(m_root); }

private:
    simdjson::dom::parser m_parser;
    simdjson::dom::element m_root;
};

} // namespace ostrel
