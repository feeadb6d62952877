#pragma once

// The answer of a page or an overlay: any value, or none ("closed without a button").

#include "app/core/completion.h"

#include <QCoroTask>

#include <any>
#include <optional>
#include <typeinfo>

namespace ostrel {

using Answer = std::optional<std::any>;

// An answer of another type than the one awaited is a fault of the caller (an int where a
// qint64 is awaited): logged every time, fatal in debug builds.
void reportAnswerTypeMismatch(const std::type_info &given, const std::type_info &awaited);

// The answer as a T; none when there is no answer or it holds another type (reported).
template <class T>
std::optional<T> answerAs(const Answer &answer)
{
    if (!answer)
        return std::nullopt;
    if (const T *value = std::any_cast<T>(&*answer))
        return *value;
    reportAnswerTypeMismatch(answer->type(), typeid(T));
    return std::nullopt;
}

// Waits for an answer and gives it as a T (none for no answer or another type).
template <class T>
QCoro::Task<std::optional<T>> awaitAnswer(Completion<Answer> answer)
{
    Answer result = co_await answer;
    co_return answerAs<T>(result);
}

} // namespace ostrel
