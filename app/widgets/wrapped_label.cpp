/*
 * Creates a word-wrapping label with the given key and alignment; its text is shown as plain text,
 * so markup appears literally.
 */
#include "app/widgets/wrapped_label.h"

namespace ostrel {

QLabel *makeWrappedLabel(const QString &key, QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

} // namespace ostrel
