/*
 * Pure list rules for the reader's open translations, kept as string lists with the base at index
 * 0. startingTranslations builds the first list. withBase and toggledTranslation derive the next
 * list from the current one, or return none when nothing should change. translationButtonText and
 * offeredTranslations turn ids into the button's text and the panel's choices.
 */
#include "app/screens/reader/translation_list.h"

#include <algorithm>

namespace ostrel {

namespace {

QString firstBaseCapable(const QStringList &ids, const QStringList &baseCapable)
{
    for (const QString &id : ids) {
        if (baseCapable.contains(id))
            return id;
    }
    // With no base-capable id in the list, "hlv" is the base even though the list does not contain
    // it; baseFirst then puts it in front.
    return translation::kHlv;
}

// `base` first, then every other id in order.
QStringList baseFirst(const QString &base, const QStringList &ids)
{
    QStringList out{base};
    for (const QString &id : ids) {
        if (id != base)
            out.append(id);
    }
    return out;
}

} // namespace

QStringList startingTranslations(const std::optional<QStringList> &given, const QString &current,
                                 const QStringList &baseCapable)
{
    if (given && !given->isEmpty())
        return baseFirst(firstBaseCapable(*given, baseCapable), *given);
    // An empty given list is treated the same as none.
    return {baseCapable.contains(current) ? current : translation::kHlv};
}

std::optional<QStringList> withBase(const QStringList &open, const QString &id)
{
    // An empty open list yields just [id].
    if (!open.isEmpty() && open.first() == id)
        return std::nullopt;
    QStringList out{id};
    // Starting at 1 drops the old base. For example, open [bsb, web, hlv] with id hlv gives [hlv,
    // web].
    for (qsizetype i = 1; i < open.size(); ++i) {
        if (open[i] != id)
            out.append(open[i]);
    }
    return out;
}

std::optional<QStringList> toggledTranslation(const QStringList &open, const QString &id,
                                              const QStringList &baseCapable)
{
    QStringList copy = open;
    if (copy.contains(id)) {
        if (baseCapable.contains(id)) {
            const auto baseCount = std::count_if(copy.begin(), copy.end(),
                                                 [&](const QString &other) { return baseCapable.contains(other); });
            // For example, open [hlv, krv] and toggling hlv: hlv is the only base-capable id open,
            // so the list stays as it is.
            if (baseCount <= 1)
                return std::nullopt;
        }
        copy.removeAll(id);
    } else {
        copy.append(id);
    }
    // Closing the base moves the next base-capable id to the front: [hlv, bsb] without hlv gives
    // [bsb]. Adding appends: [hlv] plus web gives [hlv, web].
    return baseFirst(firstBaseCapable(copy, baseCapable), copy);
}

QString translationButtonText(const QStringList &open, const TranslationLabel &label)
{
    QStringList parts;
    for (qsizetype i = 0; i < open.size(); ++i)
        parts.append(i == 0 ? label(open[i]) : QStringLiteral("+") + label(open[i]));
    return parts.join(QLatin1Char(' '));
}

QStringList offeredTranslations(bool isAdmin, const QStringList &shipped)
{
    QStringList out;
    for (const QString &id : readerTranslationChips(isAdmin)) {
        // "krv" passes even when it is not in the shipped list.
        if (id == translation::kKrv || shipped.contains(id))
            out.append(id);
    }
    return out;
}

} // namespace ostrel
