#pragma once

// A book in the reading chart: its name (with a check when every chapter is read), a bar of
// the read share (6 high, rounded), "3 / 50 chapters · 6%" and a chevron. A tap opens the
// book's sheet. It paints all of it itself: a chart holds 66 of them, made at once.

#include "app/widgets/kit/tappable_row.h"

namespace ostrel {

class ChartBookRow : public TappableRow {
    Q_OBJECT
public:
    explicit ChartBookRow(QWidget *parent = nullptr);

    void present(const QString &name, int read, int total, const QString &progress);

    QString name() const { return m_name; }
    QString progressText() const { return m_progress; }
    // Every chapter read: the check shows.
    bool isComplete() const { return m_total > 0 && m_read == m_total; }
    double share() const { return m_total > 0 ? double(m_read) / m_total : 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_progress;
    int m_read = 0;
    int m_total = 0;
};

} // namespace ostrel
