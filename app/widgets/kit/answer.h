#pragma once

// The answer of a page or an overlay: any value, or none ("closed without a button").

#include <any>
#include <optional>

namespace ostrel {

using Answer = std::optional<std::any>;

// The answer as a T; none when there is no answer or it holds another type.
template <class T>
std::optional<T> answerAs(const Answer &answer)
{
    if (!answer)
        return std::nullopt;
    if (const T *value = std::any_cast<T>(&*answer))
        return *value;
    return std::nullopt;
}

} // namespace ostrel
