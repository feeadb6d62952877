/*
 * Implements the FastJson views and two parsers that share one setup: depth limited to
 * json::kMaxDepth, in-place parsing when padding allows, and errors turned into JsonSyntaxError
 * naming the source. A FastJsonReader reuses one parser, so each read invalidates earlier views. A
 * FastJsonDocument owns its parser for as long as its root is used.
 */
#include "app/core/fast_json.h"

#include "app/core/json.h"
#include "app/core/stored_data_error.h"

namespace ostrel {

namespace {

// A parser that refuses text nested deeper than every other reader takes (json.h).
void limitDepth(simdjson::dom::parser &parser)
{
    // Should this fail for want of memory, the parse that follows fails the same way.
    [[maybe_unused]] const simdjson::error_code allocated =
        parser.allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, size_t(json::kMaxDepth));
}

} // namespace

QString FastJson::text() const
{
    const std::string_view view(m_element);
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

qint64 FastJson::integer() const
{
    // A UINT64 above the int64 range becomes its two's-complement value: 2^64−1 gives −1.
    if (m_element.type() == Type::UINT64)
        return qint64(uint64_t(m_element)); // as the careful reader converts it
    return int64_t(m_element);
}

double FastJson::number() const
{
    // Integer-typed elements are converted explicitly, so a number reader accepts integers as
    // json.h does.
    switch (m_element.type()) {
    case Type::INT64:
        return double(int64_t(m_element));
    case Type::UINT64:
        return double(uint64_t(m_element));
    default:
        return double(m_element);
    }
}

size_t FastJson::size() const
{
    if (is_array())
        return simdjson::dom::array(m_element).size();
    if (is_object())
        return simdjson::dom::object(m_element).size();
    return 0;
}

std::optional<FastJson> FastJson::field(std::string_view key) const
{
    simdjson::dom::element value;
    if (simdjson::dom::object(m_element).at_key(key).get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return FastJson(value);
}

FastJson FastJson::operator[](size_t index) const
{
    // The index is not checked: at() walks the array, and value_unsafe requires the index to be in
    // range.
    return FastJson(simdjson::dom::array(m_element).at(index).value_unsafe());
}

FastJson::Iterator FastJson::begin() const
{
    return Iterator(simdjson::dom::array(m_element).begin());
}

FastJson::Iterator FastJson::end() const
{
    return Iterator(simdjson::dom::array(m_element).end());
}

FastJsonReader::FastJsonReader()
{
    limitDepth(m_parser);
}

FastJson FastJsonReader::read(const QByteArray &utf8, const QString &source)
{
    // Spare capacity counts as padding: size 100 with capacity 164 and a padding of 64 parses in
    // place; otherwise the last parse argument lets simdjson copy.
    const bool padded = utf8.capacity() - utf8.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    const simdjson::error_code error = m_parser.parse(utf8.constData(), size_t(utf8.size()), !padded).get(root);
    if (error != simdjson::SUCCESS)
        throw JsonSyntaxError(std::string("JSON syntax error: ") + simdjson::error_message(error), source.toStdString());
    return FastJson(root);
}

FastJsonDocument::FastJsonDocument(const QByteArray &utf8, const QString &source)
{
    limitDepth(m_parser);
    const bool padded = utf8.capacity() - utf8.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    // m_root points into m_parser's memory, so the document must outlive every view taken from it.
    const simdjson::error_code error =
        m_parser.parse(utf8.constData(), size_t(utf8.size()), !padded).get(m_root);
    if (error != simdjson::SUCCESS)
        throw JsonSyntaxError(std::string("JSON syntax error: ") + simdjson::error_message(error), source.toStdString());
}

} // namespace ostrel
