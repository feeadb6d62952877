#pragma once

// A simple dialog that asks for one of a few values: a title and one row per choice, each with
// a radio mark (selected for the current value) and its label. A click, or Return/Space on the
// focused row, closes the dialog with the row's value; Up and Down move between rows; closing
// it any other way answers none.
//
//   OverlayHost *host = OverlayHost::of(this);
//   std::optional<QString> chosen = co_await showRadioChoiceDialog(host, copy.uiLanguage(), rows, current);

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

class OverlayHost;

struct RadioChoice {
    QString value;
    QString label;
    QString key; // the row's objectName
};

QCoro::Task<std::optional<QString>> showRadioChoiceDialog(OverlayHost *host, QString title,
                                                          QList<RadioChoice> choices, QString current);

} // namespace ostrel
