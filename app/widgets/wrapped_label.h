#pragma once

// A label of plain text that wraps, keyed `key`: the usual text block of a card or a form.

#include <QLabel>

namespace ostrel {

QLabel *makeWrappedLabel(const QString &key, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft);

} // namespace ostrel
