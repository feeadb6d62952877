#pragma once

// The page a failed start shows ("start-error"): an error icon, "Could not start", the
// failure's text and "Try again" ("start-error-retry"). Its two fixed texts are always the
// English ones, whatever language was chosen: the failure may lie in the settings themselves.

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace ostrel {

class StartErrorPage : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kIconColor = 0xFFF44336;

    StartErrorPage(const QString &error, std::function<void()> onRetry, QWidget *parent = nullptr);

    QPushButton *retryButton() const { return m_retry; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_retry = nullptr;
};

} // namespace ostrel
