#pragma once

// Record JSON in tests: parse a text with a record's parser and write it back compactly.

#include "app/core/json.h"

#include <string>

namespace ostrel::test {

template <class T>
std::string roundTrip(const std::string &in)
{
    return json::dump(T::fromJson(Json::parse(in)).toJson()).toStdString();
}

template <class T>
void parseOnly(const std::string &in)
{
    T::fromJson(Json::parse(in));
}

// A record's text in, the text it writes back (empty: exactly what was read).
struct RoundTripCase {
    const char *what;
    std::string (*run)(const std::string &);
    std::string in;
    std::string out;
};

struct RejectCase {
    const char *what;
    void (*run)(const std::string &);
    std::string in;
};

} // namespace ostrel::test
