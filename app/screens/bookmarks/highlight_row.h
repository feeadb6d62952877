#pragma once

// One highlighted verse in an open colour group: its reference, and a bin that removes every
// highlight of the verse at once, without a question. A tap opens the verse's chapter.
//
// Keys inside: "highlight-reference", the bin "highlight-remove".

#include "app/widgets/kit/tappable_row.h"

class QLabel;
class QToolButton;

namespace ostrel {

class HighlightRow : public TappableRow {
    Q_OBJECT
public:
    explicit HighlightRow(QWidget *parent = nullptr);

    void present(const QString &reference, const QString &removeTip);
    QToolButton *removeButton() const { return m_remove; }

signals:
    void removeClicked();

private:
    QLabel *m_reference;
    QToolButton *m_remove;
};

} // namespace ostrel
